// Tests enemies/crash_sky.h, enemies/crash_ball.h and enemies/crash_throw.h: the meteor's landing
// and its stop at a kill, the ball's contacts and its volley when a capture walls it in, the
// bomb's count down and its defusing, the beam's lag and the laser's band.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/data_storage_hub.h"
#include "enemies/crash_ball.h"
#include "enemies/crash_sky.h"
#include "enemies/crash_throw.h"
#include "enemies/missile_parent.h"
#include "enemy_fixture.h"
#include "play/map_scanner.h"
#include "tests/support/hub_slots.h"

namespace {

// Stands in for the dispatcher's volley and slot release.
class VolleyRecorder : public pf::Object {
 public:
  void zephMissile(int element, int count, float factor) { volleys.emplace_back(element, count, factor); }
  void endIng() { ++released; }
  std::vector<std::tuple<int, int, float>> volleys;
  int released = 0;
};

class CrashObjectTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    rec->attachAround();
    rec->attachContainer();
    volleys = pf::Ref<VolleyRecorder>(new VolleyRecorder);
    volleys->release();
    ASSERT_TRUE(
        data().regMP(volleys.get(),
                     slotsFor(HubBlock::MP, {{"MP_createZephMissile", pf::sel(&VolleyRecorder::zephMissile)},
                                             {"MP_endIngActionAP", pf::sel(&VolleyRecorder::endIng)}})));
    putCursor(IntPoint(150, 210));
    *data().mainCumberPoint = IntPoint(140, 200);
    holder = pf::Node::create();
    run(holder.get());
  }
  void box(int x0, int y0, int x1, int y1, int value) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) cell(x, y) = value;
  }
  int broken() { return count({mapEmpty}); }
  pf::Ref<VolleyRecorder> volleys;
  pf::Ref<pf::Node> holder;
};

// ---- meteor

// Landing on cell (51, 51): the 16 x 16 block behind it and the fringe on its left and bottom
// sides, out of a held window x 32..51, y 32..51.
const Picture kMeteorLanding = {
    "###-................",  //
    "###-................",  //
    "##--................",  //
    "##-.................",  //
    "#--.................",  //
    "#-..................",  //
    "#-..................",  //
    "--..................",  //
    "-...................",  //
    "--..................",  //
    "#-..................",  //
    "#-..................",  //
    "#--.................",  //
    "##-.................",  //
    "##--................",  //
    "###-................",  //
    "###---...........---",  //
    "#####---.......---##",  //
    "#######----.----####",  //
    "##########---#######",
};

TEST_F(CrashObjectTest, AMeteorLandsWithItsBlockAndFringeThenExplodes) {
  box(32, 32, 51, 51, mapHeldArea);
  pf::Ref<FallMeteor> m(FallMeteor::create({102, 102}, "meteor_stone_test.png"));
  ASSERT_TRUE(m);
  holder->addChild(m.get());
  platform.step(59);
  EXPECT_TRUE(m->isFalling());
  platform.step(1);
  EXPECT_FALSE(m->isFalling());
  EXPECT_EQ(dump(IntPoint(32, 32), 20, 20), joined(kMeteorLanding));
  EXPECT_EQ(broken() - (34400 - 400), 256 + 38);  // the block and the fringe's 38 cells
  EXPECT_EQ(m->meteorImg, nullptr);
  ASSERT_TRUE(platform.stepUntil([&] { return m->parent() == nullptr; }, 40));
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 0);
}

TEST_F(CrashObjectTest, AMeteorStopsAtItsFirstKill) {
  fill(mapHeldArea);
  cell(60, 60) = mapNewLine;  // first met at frame 51, the first cell of that frame's block
  pf::Ref<FallMeteor> m(FallMeteor::create({102, 102}, "meteor_stone_test.png"));
  ASSERT_TRUE(m);
  holder->addChild(m.get());
  platform.step(50);
  ASSERT_TRUE(m->isFalling());
  EXPECT_EQ(cell(63, 63), mapEmpty);  // frame 50's block, x and y 63..78, is broken
  platform.step(1);
  EXPECT_FALSE(m->isFalling());
  EXPECT_EQ(m->frameCount, 51);
  EXPECT_EQ(rec->count("UI_showLineDiePosition (60,60)"), 1);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 1);
  // The kill came first in that pass: the rest of the block is untouched.
  EXPECT_EQ(cell(60, 61), mapHeldArea);
  EXPECT_EQ(cell(61, 61), mapHeldArea);
  platform.step(20);
  EXPECT_EQ(m->frameCount, 51);  // no later frame ran
  EXPECT_EQ(cell(51, 51), mapHeldArea);
}

// ---- ball

TEST_F(CrashObjectTest, ABallWithOneContactLeftExplodesAtTheFirstWall) {
  box(90, 1, 90, 215, mapHeldLine);
  pf::Ref<ThreeCushion> ball(ThreeCushion::create({159, 199}, 2, 1, false));  // cell (80, 100)
  ASSERT_TRUE(ball);
  ball->moveAngle = 10;
  holder->addChild(ball.get());
  ASSERT_TRUE(platform.stepUntil([&] { return ball->hasExploded(); }, 20));
  EXPECT_GT(rec->count("EP_crashed"), 0);
  EXPECT_EQ(cell(90, 100), mapEmpty);
  EXPECT_EQ(cell(90, 150), mapHeldLine);
  ASSERT_TRUE(platform.stepUntil([&] { return ball->parent() == nullptr; }, 40));
  EXPECT_TRUE(volleys->volleys.empty());
}

TEST_F(CrashObjectTest, ABallOfFiveShowsFourThreeTwoOneThenExplodes) {
  // A held frame around empty ground x 61..99, y 81..119.
  box(60, 80, 100, 120, mapHeldLine);
  box(61, 81, 99, 119, mapEmpty);
  pf::Ref<ThreeCushion> ball(ThreeCushion::create({159, 199}, 2, 5, false));
  ASSERT_TRUE(ball);
  holder->addChild(ball.get());
  std::vector<std::string> shown{ball->numberLabel->string()};
  for (int i = 0; i < 2000 && !ball->hasExploded(); ++i) {
    platform.step();
    if (ball->numberLabel && ball->numberLabel->string() != shown.back())
      shown.push_back(ball->numberLabel->string());
  }
  ASSERT_TRUE(ball->hasExploded());
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_EQ(ball->cushionCount, 0);
}

TEST_F(CrashObjectTest, ABallThatACaptureWallsInGivesThePlayerTwoMissiles) {
  DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_lastSelectedElement, 3);
  MapScanner* scanner = MapScanner::create();
  ASSERT_NE(scanner, nullptr);
  holder->addChild(scanner);
  // Held ground x 1..40 with its border at x 40, and a closed line round x 41..59, y 91..109.
  box(1, 1, 39, 215, mapHeldArea);
  box(40, 1, 40, 215, mapHeldLine);
  box(40, 90, 60, 110, mapNewLine);
  box(41, 91, 59, 109, mapEmpty);
  cell(40, 90) = cell(40, 110) = mapHeldLine;
  for (int y = 91; y <= 109; ++y) cell(40, y) = mapHeldLine;
  pf::Ref<ThreeCushion> ball(ThreeCushion::create({99, 199}, 0.5f, 3, false));  // cell (50, 100)
  ASSERT_TRUE(ball);
  holder->addChild(ball.get());
  platform.step(2);
  ASSERT_TRUE(volleys->volleys.empty());
  data().communication("MS_scanMap");
  ASSERT_EQ(cell(50, 100), mapHeldArea);
  platform.step(1);
  EXPECT_EQ(volleys->volleys, (std::vector<std::tuple<int, int, float>>{{3, 2, 0.8f}}));
  EXPECT_EQ(ball->parent(), nullptr);
  EXPECT_FALSE(ball->hasExploded());
  EXPECT_EQ(rec->count("EP_crashed"), 0);
}

TEST_F(CrashObjectTest, ABallBouncesOffTheLineWithoutBreakingIt) {
  box(90, 1, 90, 215, mapNewLine);
  pf::Ref<ThreeCushion> ball(ThreeCushion::create({159, 199}, 2, 3, false));
  ASSERT_TRUE(ball);
  ball->moveAngle = 10;
  holder->addChild(ball.get());
  ASSERT_TRUE(platform.stepUntil([&] { return ball->cushionCount == 2; }, 20));
  EXPECT_EQ(ball->moveAngle, 170);  // the horizontal motion reversed
  EXPECT_EQ(count({mapNewLine}), 215);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 0);
  EXPECT_FALSE(ball->hasExploded());
}

TEST_F(CrashObjectTest, ABallInAOneCellCorridorTurnsStraightBackWhenBothReflectionsAreBlocked) {
  fill(mapHeldArea);
  box(60, 100, 85, 100, mapEmpty);  // the corridor ends at the held cell (86, 100)
  // At cell (85, 100), just below the corridor's upper side, heading 2 degrees up to the right:
  // the end wall blocks -2 degrees and the upper side 178.
  pf::Ref<ThreeCushion> ball(ThreeCushion::create({169.5f, 199.95f}, 2, 3, false));
  ASSERT_TRUE(ball);
  ball->moveAngle = 2;
  holder->addChild(ball.get());
  platform.step(1);
  EXPECT_EQ(ball->cushionCount, 2);
  EXPECT_EQ(ball->moveAngle, -178);
  EXPECT_EQ(ball->numberLabel->string(), "2");
}

// ---- bomb

TEST_F(CrashObjectTest, ABombCountsDownFromNineAndBreaksItsDiscOnFrame540) {
  MissileParent* mp = MissileParent::create();
  ASSERT_NE(mp, nullptr);
  holder->addChild(mp);
  rec->attachContainer();
  box(85, 100, 90, 105, mapHeldArea);  // inside the disc
  data().communication("MP_createTickingTimeBomb", IntPoint(80, 100));
  ASSERT_EQ(mp->tickingBombArray->count(), 1u);
  auto* bomb = mp->tickingBombArray->atAs<TickingTimeBomb>(0);
  ASSERT_NE(bomb, nullptr);
  pf::Ref<TickingTimeBomb> keep(bomb);
  struct Shown {
    int frame;
    const char* text;
  };
  const Shown kShown[] = {{1, "9"}, {59, "9"}, {60, "8"}, {120, "7"}, {479, "2"}, {480, "1"}, {539, "1"}};
  int at = 0;
  for (const Shown& s : kShown) {
    platform.step(s.frame - at);
    at = s.frame;
    ASSERT_NE(bomb->numberLabel, nullptr);
    EXPECT_EQ(bomb->numberLabel->string(), s.text) << "frame " << s.frame;
  }
  EXPECT_EQ(cell(85, 100), mapHeldArea);
  platform.step(1);  // frame 540
  EXPECT_EQ(bomb->numberLabel, nullptr);
  for (int x = 85; x <= 90; ++x)
    for (int y = 100; y <= 105; ++y) EXPECT_EQ(cell(x, y), mapEmpty) << x << "," << y;
  EXPECT_EQ(mp->tickingBombArray->count(), 1u);  // until it has gone
  ASSERT_TRUE(platform.stepUntil([&] { return bomb->parent() == nullptr; }, 40));
  EXPECT_EQ(mp->tickingBombArray->count(), 0u);
}

TEST_F(CrashObjectTest, ABombWalledInIsDefusedAndItsCellTakesANewOne) {
  MissileParent* mp = MissileParent::create();
  ASSERT_NE(mp, nullptr);
  holder->addChild(mp);
  rec->attachContainer();
  box(70, 90, 90, 110, mapHeldArea);
  box(80, 100, 80, 101, mapEmpty);  // the bomb's cell and the one above it
  data().communication("MP_createTickingTimeBomb", IntPoint(80, 100));
  data().communication("MP_createTickingTimeBomb", IntPoint(80, 100));
  ASSERT_EQ(mp->tickingBombArray->count(), 1u);
  pf::Ref<TickingTimeBomb> bomb(mp->tickingBombArray->atAs<TickingTimeBomb>(0));
  platform.step(100);
  ASSERT_EQ(bomb->parent(), mp);
  cell(80, 101) = mapHeldArea;  // a capture takes its last empty side
  platform.step(1);
  EXPECT_EQ(bomb->parent(), nullptr);
  EXPECT_EQ(mp->tickingBombArray->count(), 0u);
  EXPECT_EQ(rec->count("EP_crashed"), 0);
  data().communication("MP_createTickingTimeBomb", IntPoint(80, 100));
  EXPECT_EQ(mp->tickingBombArray->count(), 1u);
}

TEST_F(CrashObjectTest, ABombAtTheFieldsEdgeCountsOnlyPlayCells) {
  MissileParent* mp = MissileParent::create();
  ASSERT_NE(mp, nullptr);
  holder->addChild(mp);
  cell(2, 100) = cell(1, 99) = cell(1, 101) = mapHeldLine;  // the outline at (0, 100) is no way out
  data().communication("MP_createTickingTimeBomb", IntPoint(1, 100));
  ASSERT_EQ(mp->tickingBombArray->count(), 1u);
  platform.step(1);
  EXPECT_EQ(mp->tickingBombArray->count(), 0u);
}

// ---- satellite beam and laser

TEST_F(CrashObjectTest, TheSatelliteBeamReachesAStandingCursor120FramesLate) {
  putCursor(IntPoint(80, 100));
  pf::Ref<AP_Missile12> p(AP_Missile12::create());
  ASSERT_TRUE(p);
  holder->addChild(p.get());
  platform.step(120);
  EXPECT_NE(p->beam, nullptr);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 0);
  platform.step(1);
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 1);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 1);
}

TEST_F(CrashObjectTest, TheSatelliteBeamKillsThroughALineStillOpenWhereTheCursorWas) {
  box(60, 100, 80, 100, mapNewLine);
  putCursor(IntPoint(60, 100));
  pf::Ref<AP_Missile12> p(AP_Missile12::create());
  ASSERT_TRUE(p);
  holder->addChild(p.get());
  platform.step(1);
  putCursor(IntPoint(150, 210));  // gone on; the line it drew stays open
  platform.step(119);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 0);
  platform.step(1);  // the beam over frame 1's spot: its ellipse's row y 100 runs x 40..80
  EXPECT_EQ(rec->count("UI_showLineDiePosition (60,100)"), 1);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 1);
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 1);
}

TEST_F(CrashObjectTest, TheSatelliteBeamInterruptedBeforeFrame120LeavesNothing) {
  fill(mapHeldArea);
  putCursor(IntPoint(80, 100));
  pf::Ref<AP_Missile12> p(AP_Missile12::create());
  ASSERT_TRUE(p);
  holder->addChild(p.get());
  platform.step(50);
  p->stopMyAction();
  EXPECT_EQ(p->beam, nullptr);
  EXPECT_EQ(p->targetingImg, nullptr);
  EXPECT_EQ(p->wifiImg, nullptr);
  platform.step(2);
  EXPECT_EQ(p->parent(), nullptr);
  EXPECT_EQ(broken(), 0);
  EXPECT_EQ(rec->stops, 1);
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_EQ(volleys->released, 1);
  EXPECT_TRUE(rec->before("EP_stopCrashAction", "MS_resetRects"));
}

class LaserTest : public CrashObjectTest {
 protected:
  // A laser from the boss's cell (20, 100), turned to fire straight along +x.
  AP_Missile17* laser() {
    *data().mainCumberPoint = IntPoint(20, 100);
    AP_Missile17* p = AP_Missile17::create();
    p->beamAngle = 0;
    p->direction = {1, 0};
    holder->addChild(p);
    return p;
  }
};

TEST_F(LaserTest, TheBeamCutsTheCellsInsideItsBandAtFrame120) {
  fill(mapHeldArea);
  putCursor(IntPoint(150, 200));
  pf::Ref<AP_Missile17> p(laser());
  platform.step(120);
  EXPECT_EQ(broken(), 0);
  platform.step(1);
  // From 30 points out, 460 long, 20 either side: centres x 69..529, y 179..219, so cells x 35..160
  // and y 90..110.
  EXPECT_EQ(broken(), 126 * 21);
  EXPECT_EQ(cell(35, 90), mapEmpty);
  EXPECT_EQ(cell(160, 110), mapEmpty);
  EXPECT_EQ(cell(34, 100), mapHeldLine);
  EXPECT_EQ(cell(35, 89), mapHeldLine);
  EXPECT_EQ(cell(35, 111), mapHeldLine);
}

TEST_F(LaserTest, ACursorBehindTheBossIsSafeAndOneThatStepsInDies) {
  putCursor(IntPoint(10, 100));  // 20 points behind the boss's centre
  pf::Ref<AP_Missile17> p(laser());
  platform.step(200);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 0);
  putCursor(IntPoint(60, 100));
  platform.step(1);
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 1);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 1);
  EXPECT_NE(p->mainImg, nullptr);  // a kill leaves the beam's pictures
}

TEST_F(LaserTest, AnInterruptBeforeFrame120CutsNothing) {
  fill(mapHeldArea);
  pf::Ref<AP_Missile17> p(laser());
  platform.step(60);
  p->stopMyAction();
  platform.step(200);
  EXPECT_EQ(broken(), 0);
  EXPECT_EQ(rec->stops, 1);
  EXPECT_EQ(rec->resumes, 1);
}

}  // namespace
