// The enemies' speech bubbles (Emotion) and the boss's emotion controller (EmotionParent).
//
// A bubble plays its frame strip (45 x 30 frames, 0.1 s each), fades out and removes itself,
// calling its owner's end callback on the way; an owner that goes first cuts the link
// (forgetOwner), so a bubble never calls an owner that is gone.
//
// The controller counts the cells crashed while crash actions run (they nest: it reacts once, when
// the outermost ends: fun from 700 cells, sorry for none), brackets the player's attacks in flight
// (the HUD's callbacks at the first start and the last end) and yawns (bored) after 21 s without an
// attack. Game over stops the clock. Rendering thread only.
#pragma once

#include "platform/scene/sprite.h"

class GameData;

enum EmotionType {
  kEmotionAngry = 1,
  kEmotionSad = 2,
  kEmotionHuh = 3,
  kEmotionSorry = 4,
  kEmotionJoy = 5,
  kEmotionFun = 6,
  kEmotionBored = 7,
};

class Emotion : public pf::Sprite {
 public:
  // Null for a type outside 1..7.
  static Emotion* create(int type, pf::Object* owner, pf::SelVoid end);
  ~Emotion() override;
  bool myInit(int type, pf::Object* owner, pf::SelVoid end);
  void selfRemove();
  void forgetOwner() { ownerEnd_ = {}; }

  int type = 0;
  float lifeSeconds() const;  // the strip and its fade-out

 private:
  pf::Callback<> ownerEnd_;
};

class EmotionParent : public pf::Node {
 public:
  static constexpr int kFunCells = 700;
  static constexpr int kBoredSeconds = 20;  // more than this: bored

  static EmotionParent* create(pf::Object* target, void (pf::Object::*member)(int));
  ~EmotionParent() override;
  bool myInit(pf::Object* target, void (pf::Object::*member)(int));
  // The play scene's HUD callbacks for the first and the last attack in flight.
  void setAttackCallbacks(pf::Object* target, pf::SelVoid start, pf::SelVoid end);

  // Hub block "EP".
  void startCrashAction();
  void crashed();
  void stopCrashAction();
  void addZephAttack();
  void subZephAttack();

  void boredChecking(float dt);
  void setGameover();

  int crashCount = 0;
  bool isCrashed = false;
  int crashDepth = 0;
  bool isGameover = false;
  int attackDepth = 0;
  int boredCount = 0;

 private:
  void startBored();
  pf::Callback<int> emotion_;
  pf::Callback<> attackStart_, attackEnd_;
  GameData* gameData_ = nullptr;
};
