// The enemies' fixture with the cursor's, the play scene's and the boss's messages of the timed
// states recorded as well.
#pragma once

#include "enemies/missile_parent.h"
#include "enemy_fixture.h"

class StatusRecorder : public EnemyRecorder {
 public:
  MissileParent* mp = nullptr;
  bool keepSetAtInvisibleOff = false;

  void stun() { note("Zeph_createStunHammer"); }
  void fog() { note("Zeph_createFog"); }
  void sleep() { note("Zeph_createSleep"); }
  void chaos() { note("Zeph_createChaos"); }
  void reverseOff() { note("Zeph_reverseOff"); }
  void invisibleOn() { note("CP_mainCumberInvisibleOn"); }
  void invisibleOff() {
    keepSetAtInvisibleOff = mp && mp->keep[6] != nullptr;
    note("CP_mainCumberInvisibleOff");
  }
  // Main, Zeph and CP blocks with the timed states' messages (after attachAround/attachContainer).
  void attachStatus();
};

class StatusTest : public EnemyTest {
 protected:
  void SetUp() override;
  StatusRecorder& log() { return *srec; }
  // Steps frames until `message` has arrived `times` times; the frames it took, or -1.
  int framesUntil(const char* message, int times, int limit);

  pf::Ref<StatusRecorder> srec;
  MissileParent* mp = nullptr;
};
