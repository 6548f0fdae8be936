// The pets: one chosen before the stage follows the cursor and acts on a fixed frame count.
//
// Movement: idle (2) near the cursor, wandering now and then (one chance in 180 a frame) to a
// point 20..radius-11 from it; following (1) once the cursor is `radius` or more away, speeding
// up by 1.2 a frame up to `maxSpeed` and braking so as to stop at the cursor. Timing: the action
// `actionPeriod` frames after the start or the last end, its end `actionDuration` frames later.
// After the end of the play a pet only moves: it acts no more and ends nothing, so it can neither
// hurt, pay, silence, slow nor change a speed once the play is over.
//
// Rendering thread only.
#pragma once

#include <string>

#include "platform/scene/node.h"

class GameData;
namespace pf {
class Sprite;
}

enum t_PetCode {
  kPetEmptyLadybug = 0,
  kPetAttackGenie,
  kPetSilencePierrot,
  kPetFastFairy,
  kPetSlowMud,
  kPetGoldBird,
};

class PetBase : public pf::Node {
 public:
  virtual void startAI() = 0;
  virtual void mainAI(float dt) = 0;
};

class PetFree : public PetBase {
 public:
  // The pet of a code (0..5), created; null for any other code.
  static PetFree* createForCode(int code);

  void startAI() override;
  void mainAI(float dt) override;
  virtual void baseSetting() = 0;
  virtual void actionFunc() = 0;
  virtual void endFunc() = 0;
  bool petFreeInit();

  pf::Sprite* petSprite = nullptr;
  int moveMode = 2;
  float speed = 0;
  float maxSpeed = 0;
  float playerDistance = 0;
  int radius = 0;
  bool isMoving = false;
  float heading = 0;
  pf::Point wanderPoint;
  GameData* gameData = nullptr;
  float brakeDistance = 0;
  int actionPeriod = 0;
  int actionDuration = 0;
  int frameCount = 0;
  std::string imageFile;
  pf::Size frameSize;

 protected:
  template <class T>
  static T* build();
  // The action's burst behind the pet: the star or the circle picture, tinted.
  void burst(bool star, pf::Color4F colour);

 private:
  void follow(pf::Point cursor);
  void idle(pf::Point cursor);
  void face();
};

class PetEmptyLadybug : public PetFree {
 public:
  static PetEmptyLadybug* create();
  void baseSetting() override;
  void actionFunc() override {}
  void endFunc() override {}
};

class PetAttackGenie : public PetFree {
 public:
  static PetAttackGenie* create();
  void baseSetting() override;
  void actionFunc() override;
  void endFunc() override {}
};

class PetSilencePierrot : public PetFree {
 public:
  static PetSilencePierrot* create();
  void baseSetting() override;
  void actionFunc() override;
  void endFunc() override;
};

class PetFastFairy : public PetFree {
 public:
  static constexpr float kBoost = 1.5f;
  static PetFastFairy* create();
  void baseSetting() override;
  void actionFunc() override;
  void endFunc() override;
};

class PetSlowMud : public PetFree {
 public:
  static PetSlowMud* create();
  void baseSetting() override;
  void actionFunc() override;
  void endFunc() override;
};

class PetGoldBird : public PetFree {
 public:
  static PetGoldBird* create();
  void baseSetting() override;
  void actionFunc() override;
  void endFunc() override {}
  // The gold of one burst at a stage's gold rate.
  static int burstGold(float goldRate);
};
