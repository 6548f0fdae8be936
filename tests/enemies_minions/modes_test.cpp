// Tests enemies/cumber.h's modes and the enemy-side codes of enemies/missile_parent.h: fury and
// ticking by accepted steps, the codes 13, 19, 20, 29, 30 and 31, shields and slow.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "enemies/charge_node.h"
#include "enemies/cumber_stamps.h"
#include "enemies/missile_parent.h"
#include "minion_fixture.h"
#include "play/zeph_effects.h"

namespace {

// The tallies live at file level because countMarker is a free function with no fixture to write
// to. SetUp zeroes them, so each ModeTest counts from 0.
int fastMarkers = 0, slowMarkers = 0;
pf::Node* countMarker(bool fast) {
  // The conditional yields the chosen counter itself, not a copy, so the increment lands in that
  // variable.
  ++(fast ? fastMarkers : slowMarkers);
  return pf::Node::create();
}

class ModeTest : public MinionTest {
 protected:
  void SetUp() override {
    MinionTest::SetUp();
    fastMarkers = slowMarkers = 0;
    // The maker table outlives a single test, so TearDown has to clear this hook again; otherwise
    // later tests would still count markers here.
    zephEffectMakers().speedMarker = &countMarker;
  }
  void TearDown() override {
    zephEffectMakers().speedMarker = nullptr;
    MinionTest::TearDown();
  }
  // The boss walking on an empty field: every frame is one accepted step.
  MainCumber* walkingBoss() {
    MainCumber* boss = cp->mainCumber();
    placeBoss(boss, IntPoint(80, 108));
    boss->startMoving();
    return boss;
  }
};

struct Disc {
  const char* name;
  std::span<const int> halfHeights;
  int cells;
};

void PrintTo(const Disc& c, std::ostream* os) {
  *os << c.name;
}

class DiscTest : public ::testing::TestWithParam<Disc> {};

TEST_P(DiscTest, TheDiscCoversItsCellsOnceEach) {
  std::set<std::pair<int, int>> seen;
  int calls = 0;
  // Counting calls apart from distinct cells exposes repeats: a cell visited twice would raise
  // calls but not the size of the set. Only when both equal the expected number is each cell
  // covered once.
  enemy::forEachDiscCell(GetParam().halfHeights, IntPoint(100, 100), [&](IntPoint c) {
    ++calls;
    seen.insert({c.x, c.y});
  });
  EXPECT_EQ(calls, GetParam().cells);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(GetParam().cells));
}

INSTANTIATE_TEST_SUITE_P(Stamps, DiscTest,
                         ::testing::Values(Disc{"FuryDiscOf241", enemy::kFuryDisc, 241},
                                           Disc{"SelfBombDiscOf665", enemy::kSelfBombDisc, 665}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ModeTest, FuryLastsThreeHundredAcceptedStepsAndARepeatOnlyRenewsThem) {
  build();
  MainCumber* boss = walkingBoss();
  data().communication("CP_furyModeOn");
  EXPECT_TRUE(boss->isFury);
  EXPECT_NE(boss->furyTrail, nullptr);
  // The repeat comes half way through the first 300 steps. The fury then has to last 299 more
  // steps, 449 in all, which it could not do if the second code were ignored. It ends on the 300th
  // step after the repeat.
  platform.step(150);
  data().communication("CP_furyModeOn");
  // Renewing does not start the crash action again, so one start is later matched by one stop.
  EXPECT_EQ(vrec->count("EP_startCrashAction"), 1);
  platform.step(299);
  EXPECT_TRUE(boss->isFury);
  platform.step();
  EXPECT_FALSE(boss->isFury);
  EXPECT_EQ(boss->furyTrail, nullptr);
  EXPECT_EQ(vrec->count("EP_stopCrashAction"), 1);
  // The order matters here as well as the counts: the crash action is stopped first and the
  // rectangles are reset after it.
  EXPECT_TRUE(vrec->before("EP_stopCrashAction", "MS_resetRects"));
}

TEST_F(ModeTest, AKnockBackEndsFuryAtOnce) {
  build();
  walkingBoss();
  data().communication("CP_furyModeOn");
  // Three steps leave nearly all of the 300 unused, so the fury can only have ended through the
  // knock-back.
  platform.step(3);
  data().communication("CP_startSpringMainCumber", 0.0f);
  EXPECT_FALSE(cp->mainCumber()->isFury);
  EXPECT_EQ(vrec->count("EP_stopCrashAction"), 1);
  EXPECT_EQ(vrec->count("MS_resetRects"), 1);
}

// Held ground beside the boss's path: the fury cuts it once the boss has gone 8 points.
TEST_F(ModeTest, FuryCutsHeldGroundAsTheBossWalks) {
  build();
  fill(mapHeldArea);
  // This clears a corridor 81 cells wide and 17 high around the boss's cell (80, 108), with 8
  // empty rows above and below it. Everything outside stays held, ready to be cut.
  for (int x = 40; x <= 120; ++x)
    for (int y = 100; y <= 116; ++y) cell(x, y) = mapEmpty;
  MainCumber* boss = walkingBoss();
  // The baseline is taken after the corridor is cleared and before the fury starts, so any growth
  // in empty cells comes from the walk that follows.
  const int before = count({mapEmpty});
  data().communication("CP_furyModeOn");
  ASSERT_TRUE(platform.stepUntil([&] { return count({mapEmpty}) > before; }, 300));
  // Either message is enough, since their counts are added: a fragment at (80,99) or a crash
  // report.
  EXPECT_GT(vrec->count("MFP_createNewFragment (80,99)") + vrec->count("EP_crashed"), 0);
  EXPECT_TRUE(boss->isFury);
}

TEST_F(ModeTest, TickingLastsThreeHundredAcceptedStepsAndLeavesBombsWhereTheBossBumps) {
  build();
  MainCumber* boss = walkingBoss();
  data().communication("CP_tickingOn");
  ASSERT_NE(boss->tickingSprite, nullptr);
  platform.step(299);
  EXPECT_TRUE(boss->isTicking);
  platform.step();
  EXPECT_FALSE(boss->isTicking);
  EXPECT_EQ(boss->tickingSprite, nullptr);

  // The rows cover x 78 to 82 and y 107 to 109. Only (79, 108) to (81, 108) are empty, so the boss
  // has one free cell on each side and soon bumps into the line.
  paintRows({"-----", "-...-", "-----"}, IntPoint(78, 107));  // a one-row pocket around the boss
  placeBoss(boss, IntPoint(80, 108));
  data().communication("CP_tickingOn");
  ASSERT_TRUE(platform.stepUntil(
      [&] {
        for (const std::string& s : vrec->log)
          if (s.rfind("MP_createTickingTimeBomb ", 0) == 0) return true;
        return false;
      },
      60));
}

TEST_F(ModeTest, TheFuryAndTickingCodesSwitchTheModesWhenTheirChargesEnd) {
  build();
  walkingBoss();
  // Calling the action directly stands for the end of the charge, so no frames need to pass before
  // the mode is on.
  cp->missileParent()->actionAP<13>();
  EXPECT_TRUE(cp->mainCumber()->isFury);
  cp->missileParent()->actionAP<19>();
  EXPECT_TRUE(cp->mainCumber()->isTicking);
}

TEST_F(ModeTest, TheShieldCodeShieldsEveryEnemyAndTheBossWalksOn) {
  build();
  SubCumber* a = spawn(IntPoint(30, 30));
  SubCumber* b = spawn(IntPoint(60, 60));
  ASSERT_TRUE(a && b);
  // The boss is stopped first so that the check on its moving schedule can pass only if code 29
  // sets it walking again.
  cp->mainCumber()->stopMoving();
  cp->missileParent()->actionAP<29>();
  EXPECT_TRUE(cp->mainCumber()->shielded);
  EXPECT_EQ(data().getCommunication("CP_getMainCumberSheild"), 1);
  EXPECT_TRUE(a->shielded && b->shielded);
  EXPECT_TRUE(cp->mainCumber()->isScheduled(pf::sel(&MainCumber::moving)));
  // One hit spends the boss's shield: the hub's answer falls from 1 to 0.
  data().communication("CP_decreaseLifeForSubCumber", static_cast<pf::Object*>(cp->mainCumber()), 10.0f,
                       0.0f);
  EXPECT_EQ(data().getCommunication("CP_getMainCumberSheild"), 0);
}

TEST_F(ModeTest, TheNewMinionCodeAddsAWalkingMinionOnTheBossesCell) {
  build();
  // The test never calls startMoving itself, so the walking of both boss and minion checked below
  // does not come from a direct order here.
  placeBoss(cp->mainCumber(), IntPoint(70, 90));
  cp->missileParent()->actionAP<30>();
  ASSERT_EQ(minions(), 1);
  EXPECT_EQ(cp->minion(0)->cell, IntPoint(70, 90));
  EXPECT_TRUE(cp->minion(0)->isScheduled(pf::sel(&SubCumber::moving)));
  EXPECT_TRUE(cp->mainCumber()->isScheduled(pf::sel(&MainCumber::moving)));
}

TEST_F(ModeTest, TheReplicationAndSelfBombCodesReachEveryMinion) {
  build();
  ASSERT_NE(spawn(IntPoint(30, 30)), nullptr);
  ASSERT_NE(spawn(IntPoint(60, 60)), nullptr);
  // Each of the two minions gains one copy, giving four. Code 20 is sent after that, so it has to
  // reach the copies as well as the first pair.
  cp->missileParent()->actionAP<31>();
  EXPECT_EQ(minions(), 4);
  cp->missileParent()->actionAP<20>();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(cp->minion(i)->isBombing) << i;
}

TEST_F(ModeTest, AfterTheEndOfThePlayTheCodesCommandNothing) {
  build();
  // The play ends before the codes are sent, as when a charge outlasts the play. Neither a minion
  // nor the fury may result.
  data().endPlay();
  cp->missileParent()->actionAP<30>();
  cp->missileParent()->actionAP<13>();
  EXPECT_EQ(minions(), 0);
  EXPECT_FALSE(cp->mainCumber()->isFury);
}

TEST_F(ModeTest, SlowHalvesEveryEnemyOnceAndItsEndShowsTheFastMarkerOnce) {
  build();
  SubCumber* m = spawn(IntPoint(30, 30));
  ASSERT_NE(m, nullptr);
  data().communication("CP_slowItem", true);
  EXPECT_TRUE(cp->mainCumber()->slowed);
  EXPECT_TRUE(m->slowed);
  // Two markers are one for the boss and one for the minion. A second slow while both are already
  // slowed adds none, and the same holds for ending it twice.
  EXPECT_EQ(slowMarkers, 2);
  data().communication("CP_slowItem", true);
  EXPECT_EQ(slowMarkers, 2);
  data().communication("CP_slowItem", false);
  data().communication("CP_slowItem", false);
  EXPECT_FALSE(m->slowed);
  EXPECT_EQ(fastMarkers, 2);
}

TEST_F(ModeTest, ASlowedMinionTakesHalfLengthSteps) {
  build();
  SubCumber* m = spawn(IntPoint(80, 100));
  ASSERT_NE(m, nullptr);
  data().communication("CP_slowItem", true);
  // The position is read after the slow is set, so the measured step is wholly a slowed one: half
  // of 0.7 is 0.35.
  const pf::Point from = m->position();
  platform.step();
  EXPECT_NEAR(pf::distance(from, m->position()), 0.35f, 0.001f);  // chapter 2: 0.7 a frame
}

TEST_F(ModeTest, AfterTheEndOfThePlaySlowsEndStartsNoMarker) {
  build();
  data().communication("CP_slowItem", true);
  data().endPlay();
  // The flag is still cleared after the end of the play; only the marker is left out.
  data().communication("CP_slowItem", false);
  EXPECT_FALSE(cp->mainCumber()->slowed);
  EXPECT_EQ(fastMarkers, 0);
}

}  // namespace

namespace {

TEST_F(ModeTest, InvisibilityFadesOutInFiftyOneFramesThenFlickersUpTo21AndBack) {
  build();
  MainCumber* boss = cp->mainCumber();
  data().communication("CP_mainCumberInvisibleOn");
  // Opacity falls by 5 a frame, from 255 to 250 in the first, and 51 such frames bring it to
  // exactly 0.
  platform.step();
  EXPECT_EQ(boss->body->opacity(), 250);
  platform.step(50);  // frame 51
  EXPECT_EQ(boss->body->opacity(), 0);
  platform.step(41);  // 41 frames of rest
  EXPECT_EQ(boss->body->opacity(), 0);
  // After the rest the opacity climbs by 1 a frame: 1 here, 21 after 20 more. It then falls at the
  // same rate, so 21 frames bring it back to 0 and the rest begins again.
  platform.step();
  EXPECT_EQ(boss->body->opacity(), 1);
  platform.step(20);
  EXPECT_EQ(boss->body->opacity(), 21);
  platform.step();
  EXPECT_EQ(boss->body->opacity(), 20);
  platform.step(20);
  EXPECT_EQ(boss->body->opacity(), 0);
  platform.step(41);
  EXPECT_EQ(boss->body->opacity(), 0);
  platform.step();
  EXPECT_EQ(boss->body->opacity(), 1);
  // Switching off does not fade back in: one frame later the body is fully opaque.
  data().communication("CP_mainCumberInvisibleOff");
  platform.step();
  EXPECT_EQ(boss->body->opacity(), 255);
}

}  // namespace

namespace {

// A callback target that only counts, so a test can tell one call from none or two.
class Caller : public pf::Object {
 public:
  int calls = 0;
  void back() { ++calls; }
};

TEST_F(ModeTest, TheDeferredMinionComesAfterItsChargeOnTheRoundedCell) {
  build();
  pf::Ref<Caller> caller(new Caller);
  // The object starts with one reference from new and the Ref adds its own. Releasing the first
  // leaves the Ref as sole owner.
  caller->release();
  MissileParent* mp = cp->missileParent();
  mp->createSubCumberReplication({100, 60}, caller.get(), pf::sel(&Caller::back));  // cell (50.5, 30.5)
  ASSERT_EQ(mp->chargeArray->count(), 1u);
  // With the wait below, this brackets the arrival between frames 171 and 190 instead of fixing
  // one frame.
  platform.step(170);
  EXPECT_EQ(minions(), 0);
  ASSERT_TRUE(platform.stepUntil([&] { return minions() == 1; }, 20));
  // Both halves round up: 50.5 gives 51 and 30.5 gives 31.
  EXPECT_EQ(cp->minion(0)->cell, IntPoint(51, 31));
  EXPECT_EQ(caller->calls, 1);
}

TEST_F(ModeTest, ACancelledDeferredMinionNeverComesButTheCallerHearsOfIt) {
  build();
  pf::Ref<Caller> caller(new Caller);
  caller->release();
  MissileParent* mp = cp->missileParent();
  mp->createSubCumberReplication({100, 60}, caller.get(), pf::sel(&Caller::back));
  platform.step(10);
  auto* charge = dynamic_cast<ChargeParent*>(mp->chargeArray->at(0));
  ASSERT_NE(charge, nullptr);
  charge->cancelCharge();
  // This runs well past frame 190, the latest arrival allowed for an uncancelled charge, so a late
  // minion would be seen. The caller is still called back exactly once.
  platform.step(200);
  EXPECT_EQ(minions(), 0);
  EXPECT_EQ(caller->calls, 1);
}

}  // namespace
