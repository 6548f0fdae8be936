// The beams: 6 the sweeping beam, 7 the death scene.
//
//  6 `AP_Missile6`: a red beam from the fire point turns from 10 degrees clockwise of the cursor's
//    direction to 10 degrees counter-clockwise of it, 2 degrees a frame, and kills a cursor that is
//    off held ground when it passes over it. The sweep is taken modulo 360, so it also finds a
//    cursor across the +-180 degree edge. Interruptible; its end frees the slot and the boss.
//  7 `AP_Missile7`: built with its 300-frame charge, its two pictures fade in over the charge
//    (myClock). At full charge (startCutting) it sends "Main_allStopSchedule" and strikes ten
//    `DeathSwing` slashes at the cursor, 0.2 s apart; the tenth kills it (selfDie: the death
//    scene's kill, which the play's own stop does not prevent). A hit on the boss during the charge
//    (cancel) removes the pictures at once.
// Rendering thread only.
#pragma once

#include "enemies/attack_pattern.h"
#include "platform/scene/sprite.h"

class AP_Missile6 : public AttackPattern {
 public:
  static AP_Missile6* create(pf::Point origin);
  void myAction(float dt);
  void stopMyAction() override;

  int beamKind = 1;
  pf::Sprite* beamSprite = nullptr;
  float startAngle = 0;
  pf::Point origin;

 private:
  bool struck_ = false;
};

class DeathSwing : public pf::Node {
 public:
  static DeathSwing* create(pf::Point point, float angle);
  bool myInit(pf::Point point, float angle);
  void startAnimation();
  void selfRemove();
  pf::Sprite* slashSprite = nullptr;
};

class AP_Missile7 : public AttackPattern {
 public:
  static constexpr int kChargeFrames = 300;
  static AP_Missile7* create();
  void myClock();
  void startCutting();
  void cuting(float dt);
  void selfDie();
  void cancel();

  pf::Sprite* backgroundSprite = nullptr;
  pf::Sprite* sideSprite = nullptr;
  int chargeFrames = kChargeFrames;
  int chargeClock = 0;
  int cutCount = 10;
  int cutCounter = 0;

 private:
  void removePictures();
};
