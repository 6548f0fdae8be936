// The enemy container of a play (z 4 of the play scene), receiver of the "CP_" messages. It builds,
// at z 0 in this order, the boss, the minions, the attack dispatcher and the map fragments, and
// installs the HUD's warning banner.
//
// Game over ("CP_setGameover", acting once) stops the dispatcher's automatic attacker and sets the
// container's and the boss's flags: from then on nothing restarts the boss's walk. The death
// animation (once) shrinks the boss in eight knock-backs over 180 frames with nine bursts.
// After the end of the play the hub's knock-back, shield hit and resume are ignored.
//
// The minions live in the minion list (a minion leaves it before it leaves the field); the emotion
// container follows the boss.
// Rendering thread only.
#pragma once

#include "platform/base/containers.h"
#include "platform/scene/node.h"
#include "play/int_geometry.h"
#include "play/play_parts.h"

class GameData;
class MainCumber;
class MissileParent;
class MapFragmentParent;
class EmotionParent;
class Maingame;
class SubCumber;

class CumberParent : public PlayEnemies {
 public:
  static CumberParent* create();
  // The enemies of a play scene; null when it has none.
  static CumberParent* of(const Maingame* play);
  ~CumberParent() override;
  bool myInit();

  // The play scene's calls: the walk at GO, and its stop-all (the walking boss stops; a boss that
  // stands pauses the dispatcher's own schedules and actions, not its attacks').
  void startEnemies() override;
  void allStop() override;
  // The emotion container's.
  void setAttackCallbacks(pf::Object* target, pf::SelVoid start, pf::SelVoid end) override;

  // Hub block "CP".
  void movingMainCumber();
  void removeSubCumber(pf::Object* minion);
  int getSubCumberCount();
  void setMainCumberState(int state);
  pf::Node* getMainCumberPointer();
  pf::Array* getSubCumberArrayPointer();
  void decreaseLifeForSubCumber(pf::Object* target, float damage, float angle);
  void startSpringMainCumber(float angle);
  void setGameover();
  void startTeleport();
  int getMainCumberSheild();
  void setMovingShoot(bool on);
  void setCasting(bool on);
  void stopMovingMainCumber();
  void zephCrashDie();
  void mainCumberShowEmotion(int type);
  void startDieAnimation();
  void dieAnimation(float dt);
  // The minions and the modes.
  void initSubCumber();
  void createSubCumber(IntPoint cell);
  void subCumberReplication();
  void subCumberBomb();
  void createAllCumberSheild();
  void furyModeOn();
  void tickingOn();
  void slowItem(bool on);
  void mainCumberInvisibleOn();
  void mainCumberInvisibleOff();
  void silenceItem(bool on);

  MainCumber* mainCumber() const { return boss_; }
  MissileParent* missileParent() const { return missileParent_; }
  EmotionParent* emotionParent() const { return emotions_; }
  SubCumber* minion(std::size_t i) const;  // null past the end

  bool isDieAnimation = false;
  int dieCount = 0;
  int dieSize = 40;
  bool isGameover = false;

 private:
  void dieBurst();
  GameData* gameData_ = nullptr;
  MissileParent* missileParent_ = nullptr;  // children
  MapFragmentParent* fragments_ = nullptr;
  MainCumber* boss_ = nullptr;
  EmotionParent* emotions_ = nullptr;  // a child
  void addMinion(SubCumber* minion, bool moving);
  void hitMinion(pf::Object* target, float damage, float angle);
  pf::Ref<pf::Array> minions_;
};
