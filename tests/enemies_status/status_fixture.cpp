/*
 * Puts one recorder in the place of the Main, Zeph and CP blocks, so that what the patterns send
 * lands in a single log in order of arrival. SetUp makes the recorder, shares it with the base
 * fixture's rec, and gives it the dispatcher before attachStatus registers it, since its handlers
 * read the dispatcher's slots.
 */
#include "status_fixture.h"

void StatusRecorder::attachStatus() {
  GameData* g = GameData::sharedGameData();
  using B = HubBlock;
  ASSERT_TRUE(g->regBlock(B::Main, this, slotsFor(B::Main, mainSlots())));
  ASSERT_TRUE(g->regBlock(
      B::Zeph, this,
      slotsFor(B::Zeph, joined(zephSlots(), {{"Zeph_createStunHammer", pf::sel(&StatusRecorder::stun)},
                                             {"Zeph_createFog", pf::sel(&StatusRecorder::fog)},
                                             {"Zeph_createSleep", pf::sel(&StatusRecorder::sleep)},
                                             {"Zeph_createChaos", pf::sel(&StatusRecorder::chaos)},
                                             {"Zeph_reverseOff", pf::sel(&StatusRecorder::reverseOff)}}))));
  ASSERT_TRUE(g->regCP(
      this,
      slotsFor(B::CP, joined(bossSlots(),
                             {{"CP_mainCumberInvisibleOn", pf::sel(&StatusRecorder::invisibleOn)},
                              {"CP_mainCumberInvisibleOff", pf::sel(&StatusRecorder::invisibleOff)}}))));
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

// The count covers the whole log, not just what arrives after the call, and one frame is stepped
// before the first look, so the result is never 0.
int StatusTest::framesUntil(const char* message, int times, int limit) {
  for (int f = 1; f <= limit; ++f) {
    platform.step();
    if (srec->count(message) >= times) return f;
  }
  return -1;
}
