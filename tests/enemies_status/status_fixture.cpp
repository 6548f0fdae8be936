#include "status_fixture.h"

#include "tests/support/hub_slots.h"

void StatusRecorder::attachStatus() {
  GameData* g = GameData::sharedGameData();
  using B = HubBlock;
  ASSERT_TRUE(g->regBlock(B::Main, this,
                          slotsFor(B::Main, {{"Main_allStopSchedule", pf::sel(&EnemyRecorder::allStop)},
                                             {"Main_gameover", pf::sel(&EnemyRecorder::gameover)},
                                             {"Main_touchOn", pf::sel(&EnemyRecorder::touchOn)}})));
  ASSERT_TRUE(g->regBlock(B::Zeph, this,
                          slotsFor(B::Zeph, {{"Zeph_startDieEffect", pf::sel(&EnemyRecorder::dieEffect)},
                                             {"Zeph_showMB", pf::sel(&EnemyRecorder::showMB)},
                                             {"Zeph_createStunHammer", pf::sel(&StatusRecorder::stun)},
                                             {"Zeph_createFog", pf::sel(&StatusRecorder::fog)},
                                             {"Zeph_createSleep", pf::sel(&StatusRecorder::sleep)},
                                             {"Zeph_createChaos", pf::sel(&StatusRecorder::chaos)},
                                             {"Zeph_reverseOff", pf::sel(&StatusRecorder::reverseOff)}})));
  ASSERT_TRUE(g->regCP(
      this, slotsFor(HubBlock::CP, {{"CP_movingMainCumber", pf::sel(&EnemyRecorder::moving)},
                                    {"CP_getSubCumberCount", pf::sel(&EnemyRecorder::subCount)},
                                    {"CP_getMainCumberSheild", pf::sel(&EnemyRecorder::sheild)},
                                    {"CP_getMainCumberPointer", pf::sel(&EnemyRecorder::mainCumber)},
                                    {"CP_setMainCumberState", pf::sel(&EnemyRecorder::setState)},
                                    {"CP_zephCrashDie", pf::sel(&EnemyRecorder::zephCrashDie)},
                                    {"CP_startTeleport", pf::sel(&EnemyRecorder::teleport)},
                                    {"CP_mainCumberInvisibleOn", pf::sel(&StatusRecorder::invisibleOn)},
                                    {"CP_mainCumberInvisibleOff", pf::sel(&StatusRecorder::invisibleOff)}})));
}

void StatusTest::SetUp() {
  EnemyTest::SetUp();
  srec = pf::Ref<StatusRecorder>(new StatusRecorder);
  srec->release();  // the Ref keeps the one reference
  rec = pf::Ref<EnemyRecorder>(srec.get());
  putCursor(IntPoint(40, 40));
  mp = buildDispatcher();
  ASSERT_NE(mp, nullptr);
  srec->mp = mp;
  srec->attachStatus();
}

int StatusTest::framesUntil(const char* message, int times, int limit) {
  for (int f = 1; f <= limit; ++f) {
    platform.step();
    if (srec->count(message) >= times) return f;
  }
  return -1;
}
