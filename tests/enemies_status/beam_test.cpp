// Tests enemies/beam_patterns.h: the sweeping beam and the death scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/beam_patterns.h"
#include "enemies/cumber_parent.h"
#include "field_fixture.h"
#include "platform/app/director.h"
#include "play/maingame.h"
#include "play/zeph.h"
#include "status_fixture.h"
#include "tests/support/launched.h"

namespace {

// Tests compare the whole log with this list, so an extra, missing or reordered message fails
// them.
const std::vector<std::string> kKill = {"CP_zephCrashDie", "Main_allStopSchedule", "Zeph_startDieEffect"};
// A cell's point is twice the cell less one, so this is the point of cell (81, 101). Cell (101,
// 101) lies at (201, 201), 40 points straight to the right.
constexpr pf::Point kOrigin{161, 201};

struct SweepCase {
  const char* name;
  IntPoint aimedAt;   // the cursor when the beam is built
  IntPoint standsOn;  // the cursor while it sweeps
  // State 0 is the one in the table that prevents a hit: the same aim and cell are hit in the
  // fifth frame in states 1 and 2.
  int state;          // the cursor's state
  int hitFrame;       // 0: never hit
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.name;
}

// Cells whose points lie at a known angle from (161, 201): (101, 101) at 0 degrees, (61, 101) at
// 180, (41, 98) at -175.7 (80 left, 6 down), (41, 104) at 175.7, (121, 109) at 11.3 (80 right, 16 up).
const SweepCase kSweeps[] = {
    {"StraightOnIsHitInTheFifthFrame", {101, 101}, {101, 101}, 1, 5},
    {"ElevenDegreesOffIsMissed", {101, 101}, {121, 109}, 1, 0},
    {"OnHeldLineIsNeverHit", {101, 101}, {101, 101}, 0, 0},
    {"BackTrackingIsHit", {101, 101}, {101, 101}, 2, 5},
    {"BelowThePlus180EdgeIsHit", {61, 101}, {41, 104}, 1, 3},
    {"AcrossTheMinus180EdgeIsHit", {61, 101}, {41, 98}, 1, 8},
};

class SweepTest : public StatusTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, TheBeamTurnsTwentyDegreesAcrossTheCursorsDirection) {
  const SweepCase& c = GetParam();
  // The beam takes its aim from the cursor when it is created. The cursor must therefore be on the
  // aimed cell before create and on the standing cell only after it.
  putCursor(c.aimedAt);
  data().currentZephState = c.state;
  AP_Missile6* beam = AP_Missile6::create(kOrigin);
  mp->addChild(beam);
  // The pattern is entered in the parent by hand, as a running action would be, so that its end is
  // handled there and the boss is resumed.
  mp->ingPattern = beam;
  mp->isIngAction = true;
  putCursor(c.standsOn);
  int hit = 0;
  // The loop stops at the first kill, so hit keeps that frame's number. Aimed at 180 degrees, a
  // cursor at 175.7 is hit in frame 3 and one at -175.7, which is 184.3, in frame 8. The angles
  // must therefore be compared across the wrap. At 11.3 degrees off, the cursor lies beyond the
  // ten degrees on either side.
  for (int f = 1; f <= 12 && !hit; ++f) {
    platform.step();
    if (rec->count("CP_zephCrashDie")) hit = f;
  }
  EXPECT_EQ(hit, c.hitFrame);
  if (c.hitFrame) {
    EXPECT_EQ(rec->log, kKill);
    // A kill leaves the boss stopped; only a sweep that misses sets it going again.
    EXPECT_EQ(rec->resumes, 0);
  } else {
    EXPECT_EQ(rec->resumes, 1);
    EXPECT_EQ(mp->ingPattern, nullptr);
    EXPECT_EQ(rec->count("MP_endIngActionAP"), 0);  // the real dispatcher took it
    platform.step();
    EXPECT_EQ(launched(mp), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SweepTest, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<SweepCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(StatusTest, AHitOnTheBossStopsTheSweepAndFreesTheBoss) {
  putCursor(IntPoint(101, 101));
  data().currentZephState = 1;
  mp->actionAP<6>();
  ASSERT_NE(mp->ingPattern, nullptr);
  // Two frames stop short of the fifth, in which a straight-on cursor dies. The 20 frames further
  // down would have covered the whole sweep.
  platform.step(2);
  data().communication("MP_bombCumber", static_cast<pf::Object*>(rec->boss.get()));
  EXPECT_EQ(rec->resumes, 1);
  platform.step(20);
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 0);
  EXPECT_EQ(launched(mp), 0u);
}

TEST_F(StatusTest, AHitDuringTheDeathScenesChargeRemovesItsPicturesAtOnce) {
  mp->dispatch(7, {100, 100});
  auto* scene = dynamic_cast<AP_Missile7*>(mp->deathPattern);
  ASSERT_NE(scene, nullptr);
  // Half of the 300-frame charge gives half of 255, about 127.
  platform.step(150);
  ASSERT_NE(scene->backgroundSprite, nullptr);
  EXPECT_NEAR(scene->backgroundSprite->opacity(), 127, 1);  // half way through the fade
  data().communication("MP_bombCumber", static_cast<pf::Object*>(rec->boss.get()));
  // No frame is stepped between the hit and these checks, so the pictures must go within the call
  // itself.
  EXPECT_EQ(scene->backgroundSprite, nullptr);
  EXPECT_EQ(scene->sideSprite, nullptr);
  EXPECT_EQ(mp->deathPattern, nullptr);
  EXPECT_EQ(rec->resumes, 1);
  // This outlasts the rest of the charge and the slashes after it, so a kill still pending would
  // show.
  platform.step(400);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 0);
  EXPECT_EQ(launched(mp), 0u);
}

// ---- the death scene in a running play

pf::Scene* madeResult = nullptr;

// The scene is remembered as it is handed over, so the test can check that the running scene is
// this very one.
pf::Scene* theResult() {
  return madeResult = pf::Scene::create();
}

class DeathSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    madeResult = nullptr;
    Maingame::resultMaker() = &theResult;
  }
  void TearDown() override {
    // The maker is shared by all plays in the process, so it is cleared before the base fixture
    // tears the scene down.
    Maingame::resultMaker() = nullptr;
    SceneTest::TearDown();
  }
};

TEST_F(DeathSceneTest, AfterTheStopTheSlashesRunTheCursorDiesTouchStaysOffAndThePlayEndsInTheResult) {
  startOnBox();
  MissileParent* mp = CumberParent::of(game)->missileParent();
  ASSERT_NE(mp, nullptr);
  mp->dispatch(7, {200, 300});
  auto* scene = dynamic_cast<AP_Missile7*>(mp->deathPattern);
  ASSERT_NE(scene, nullptr);
  // The extra reference keeps cutCounter readable even if the pattern leaves the stage during the
  // loop.
  pf::Ref<AP_Missile7> hold(scene);
  platform.step(301);  // the full charge: "Main_allStopSchedule"
  EXPECT_TRUE(data().isPlayOver);
  EXPECT_FALSE(game->isTouchEnabled());
  EXPECT_FALSE(zeph->isDying);
  int slashes = 0, seen = 0;
  for (int f = 0; f < 130 && !zeph->isDying; ++f) {
    platform.step();
    // A slash is counted when the counter differs from the last frame's value, so ten means ten
    // separate frames with a cut.
    if (scene->cutCounter != seen) {
      seen = scene->cutCounter;
      ++slashes;
    }
  }
  EXPECT_TRUE(zeph->isDying);
  EXPECT_EQ(slashes, 10);
  EXPECT_FALSE(game->isTouchEnabled());
  data().communication("Main_touchOn");  // a late end of an effect gives no touch back
  EXPECT_FALSE(game->isTouchEnabled());
  pf::Scene* play = platform.director().runningScene();
  ASSERT_TRUE(platform.stepUntil([&] { return platform.director().runningScene() != play; }, 200));
  ASSERT_NE(madeResult, nullptr);
  EXPECT_EQ(platform.director().runningScene(), madeResult);
}

}  // namespace
