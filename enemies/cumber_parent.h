// The enemy container of a play (z 4 of the play scene), receiver of the "CP_" messages. It builds,
// at z 0 in this order, the boss, the minions, the attack dispatcher and the map fragments, and
// installs the HUD's warning banner.
//
// Game over ("CP_setGameover", acting once) stops the dispatcher's automatic attacker and sets the
// container's and the boss's flags: from then on nothing restarts the boss's walk. The death
// animation (once) shrinks the boss in eight knock-backs over 180 frames with nine bursts.
// After the end of the play the hub's knock-back, shield hit and resume are ignored.
//
// Not built yet here: minions, the emotion container and the boss's modes (fury, ticking,
// invisibility, shields, silence, slow); their messages reach no handler.
// Rendering thread only.
#pragma once

#include "platform/base/containers.h"
#include "platform/scene/node.h"
#include "play/int_geometry.h"

class GameData;
class MainCumber;
class MissileParent;
class MapFragmentParent;

class CumberParent : public pf::Node {
 public:
  static CumberParent* create();
  ~CumberParent() override;
  bool myInit();

  // The play scene's calls: the walk at GO, and its stop-all (the walking boss stops; a boss that
  // stands pauses the dispatcher's own schedules and actions, not its attacks').
  void startEnemies();
  void allStop();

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

  MainCumber* mainCumber() const { return boss_; }
  MissileParent* missileParent() const { return missileParent_; }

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
  pf::Ref<pf::Array> minions_;
};
