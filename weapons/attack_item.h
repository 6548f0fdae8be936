// The element item of the selected element: it waits 600 frames, shows on a random empty cell for
// up to 1200 frames and, when the player holds its four neighbours (cells off the field count as
// held), sets off its storm and hits the boss and every minion on fixed storm frames out of a
// budget T = damage(L) x (L + 4). The frame its storm has left no child, the rest of T lands in a
// last hit and the wait starts again; storms never overlap.
//
// After the end of the play a hit only explodes: it hurts nobody and cannot turn a lost play into
// a clear. A placement whose 3000 draws find no empty ground opens one dialog (its own entry, under
// a tag of its own) and waits for the next cast. The item preloads its storm's pictures and, when
// it is destroyed with the play scene, empties the texture cache.
//
// Rendering thread only.
#pragma once

#include "platform/scene/node.h"
#include "play/int_geometry.h"

class DataStorageHub;
class GameData;
class Tornado;
class LightningStorm;
namespace pf {
class Sprite;
}

class AttackItem : public pf::Node {
 public:
  static constexpr int kPlacementDraws = 3000;
  static constexpr int kDialogTag = 21;

  // The item of an element (1..6), created; null for any other element.
  static AttackItem* createForElement(int element);
  ~AttackItem() override;

  virtual void showItem();
  void startCast();
  void casting(float dt);
  void checkItemSide(float dt);
  void resetChecking(float dt);
  // One hit of `damage` on the boss and every minion; whether the boss was unshielded.
  bool attack(float damage);
  void alertAction(int tag, int button) {}

  // The budget of one storm at a level.
  static float budgetFor(int element, int level);

  DataStorageHub* storageHub = nullptr;
  int shownFrame = 0;
  int castWait = 600;
  int showTime = 1200;
  int castFrame = 0;
  GameData* gameData = nullptr;
  IntPoint itemCell{-1, -1};
  pf::Sprite* itemSprite = nullptr;
  int stormFrame = 0;
  float damageBudget = 0;
  float damageDealt = 0;
  int element = 0;
  int failedPlacements = 0;

  bool myInit(int element);

 protected:
  // What the take builds.
  virtual void startStorm() = 0;
  // The tick of a storm frame: T is divided by this (0 for no tick).
  virtual int tickShare(int frame) const = 0;
  // Wind and lightning count only what reached the boss.
  virtual bool countsOnlyHits() const { return false; }
  virtual void stormStep(int frame) {}
};

class LifeItem : public AttackItem {
 public:
  static LifeItem* create();

 protected:
  void startStorm() override;
  int tickShare(int frame) const override;
};

class FireItem : public AttackItem {
 public:
  static FireItem* create();

 protected:
  void startStorm() override;
  int tickShare(int frame) const override;
};

class IceItem : public AttackItem {
 public:
  static IceItem* create();

 protected:
  void startStorm() override;
  int tickShare(int frame) const override;
};

class PlasmaItem : public AttackItem {
 public:
  static PlasmaItem* create();

 protected:
  void startStorm() override;
  int tickShare(int frame) const override;
};

// The item's fog zoom, shared by wind and lightning.
class FoggedItem : public AttackItem {
 public:
  void fogZoom(float dt);

  int fogFrame = 0;
  pf::Sprite* fogSprite = nullptr;

 protected:
  bool countsOnlyHits() const override { return true; }
  void startFog();
  virtual void fogPeak() {}
};

class WindItem : public FoggedItem {
 public:
  static WindItem* create();

  Tornado* tornado1 = nullptr;
  Tornado* tornado2 = nullptr;
  Tornado* tornado3 = nullptr;

 protected:
  void startStorm() override;
  int tickShare(int frame) const override;
  void stormStep(int frame) override;
};

class LightningItem : public FoggedItem {
 public:
  static LightningItem* create();
  void removeBomb();

  LightningStorm* storm = nullptr;
  pf::Sprite* bombSprite = nullptr;

 protected:
  void startStorm() override;
  int tickShare(int frame) const override;
  void stormStep(int frame) override;
  void fogPeak() override;
};
