// Tests enemies/hazard_patterns.h: the oil drop, the poison drop and its cells, the prison spiral.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/hazard_patterns.h"
#include "status_fixture.h"
#include "tests/support/launched.h"
#include "tests/support/node_children.h"

namespace {

const std::vector<std::string> kKill = {"CP_zephCrashDie", "Main_allStopSchedule", "Zeph_startDieEffect"};

using HazardTest = StatusTest;

TEST_F(HazardTest, OilLandsOnTheCursorsPointInTwentyFramesFadesTo106AndGoesInFrame320) {
  putCursor(IntPoint(31, 51));  // the point (61, 101)
  AP_Missile21* oil = AP_Missile21::create({101, 301});
  pf::Ref<AP_Missile21> keep(oil);  // looked at after it has gone
  mp->addChild(oil);
  BlindDrop* drop = childrenOf<BlindDrop>(oil).at(0);
  platform.step(19);
  EXPECT_NE(drop->position(), pf::Point(61, 101));
  // Landing swaps the pictures: the falling drop is gone and the oil is there in the same frame.
  platform.step();
  EXPECT_NEAR(drop->position().x, 61, 1e-3);
  EXPECT_NEAR(drop->position().y, 101, 1e-3);
  ASSERT_NE(drop->oilSprite, nullptr);
  EXPECT_EQ(drop->dropSprite, nullptr);
  // The fade takes 1 from the opacity each frame after this one: 149 frames, 171 to 319, turn 255
  // into 106.
  platform.step(150);  // frame 170: not faded yet
  EXPECT_EQ(drop->oilSprite->opacity(), 255);
  platform.step(149);  // frame 319
  EXPECT_EQ(drop->oilSprite->opacity(), 106);
  EXPECT_EQ(oil->childCount(), 1u);
  platform.step();  // frame 320
  EXPECT_EQ(oil->childCount(), 0u);
  // The emptied pattern takes one more frame to leave its parent.
  platform.step();
  EXPECT_EQ(launched(mp), 0u);
}

// A held line along y 50 from x 30 to 70, held area below it, empty ground above.
class PoisonTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    // The first string is the upper row: the line at y 50, with the held area at y 49 under it.
    paintRows({std::string(41, '-'), std::string(41, '#')}, IntPoint(30, 49));
  }
  // A drop thrown at the cursor on (50, 50), the cursor moved to `after` before it lands.
  void throwAndLand(IntPoint after) {
    // The drop aims at the cursor as it stands at creation, the point (99, 99). Moving the cursor
    // afterwards decides only who is near when it lands.
    putCursor(IntPoint(50, 50));
    poison = AP_Missile22::create({99, 339});  // two points a frame straight down
    keep = poison;
    mp->addChild(poison);
    putCursor(after);
    // The fall is 339 - 99 = 240 points, which takes 120 frames at two points a frame.
    platform.step(120);
  }
  std::vector<PoisonLine*> cells() { return childrenOf<PoisonLine>(poison); }
  AP_Missile22* poison = nullptr;
  pf::Ref<AP_Missile22> keep;
};

TEST_F(PoisonTest, EveryHeldLineCellWithinTenCellsTurnsToPoison) {
  throwAndLand(IntPoint(100, 150));
  // The line reaches from x 30 to 70, so the ends at 40 and 60 come from the reach of ten cells
  // and not from the line running out.
  ASSERT_EQ(cells().size(), 21u);  // x 40 to 60
  for (PoisonLine* l : cells()) {
    EXPECT_EQ(l->poisonCell.y, 50);
    EXPECT_GE(l->poisonCell.x, 40);
    EXPECT_LE(l->poisonCell.x, 60);
  }
  EXPECT_TRUE(rec->log.empty());
}

TEST_F(PoisonTest, ThePoisonKillsTheCursorStandingOnItsHeldLineCell) {
  throwAndLand(IntPoint(50, 50));
  platform.step();
  EXPECT_EQ(rec->log, kKill);
  EXPECT_EQ(cells().size(), 20u);  // the cell under the cursor went with the kill
}

TEST_F(PoisonTest, ACellClosedInVanishesInItsNextFrameAndOneWithEmptyGroundAboveStays) {
  throwAndLand(IntPoint(100, 150));
  // With empty ground above, all 21 cells survive these frames, so the losses after the painting
  // come from being closed in.
  platform.step(5);
  ASSERT_EQ(cells().size(), 21u);
  // Twenty held cells on each side leave only (50, 51) empty. Cells (49, 50) and (51, 50) touch it
  // just at a corner and still vanish, so a diagonal neighbour does not keep a cell.
  paintRows({std::string(20, '#') + "." + std::string(20, '#')}, IntPoint(30, 51));  // (50, 51) empty
  platform.step();
  ASSERT_EQ(cells().size(), 1u);
  EXPECT_EQ(cells()[0]->poisonCell, IntPoint(50, 50));
}

TEST_F(PoisonTest, TheCursorOnACellInItsThreeHundredthFrameStillDiesAndUntouchedCellsGoThen) {
  throwAndLand(IntPoint(100, 150));
  // The wait stops one frame short of the limit. In the next frame the cell under the cursor has
  // to kill before it expires with the others. The check for an empty list comes first because the
  // count is read from its first cell.
  ASSERT_TRUE(platform.stepUntil([&] { return !cells().empty() && cells()[0]->poisonCount == 299; }, 400));
  putCursor(cells()[0]->poisonCell);
  platform.step();
  EXPECT_EQ(rec->log, kKill);
  EXPECT_TRUE(cells().empty());
  // One second is 60 frames; the rest is margin for the burst's removal.
  platform.step(70);  // the drop's 1.0 s burst is over
  EXPECT_EQ(launched(mp), 0u);
}

// ---- the prison

struct PrisonCase {
  const char* name;
  int value;
  int interval;
  int rings;
};

void PrintTo(const PrisonCase& c, std::ostream* os) {
  *os << c.name;
}

class PrisonTest : public HazardTest, public ::testing::WithParamInterface<PrisonCase> {};

TEST_P(PrisonTest, RingsOfFourPillarsUpToFrameSixty) {
  const PrisonCase& c = GetParam();
  putCursor(IntPoint(80, 100));  // the point (159, 199)
  // The pillars gather round the cursor's point at this moment and not round the (0, 0) passed in,
  // as the distances measured below show.
  AP_Missile28* prison = AP_Missile28::create({0, 0}, 1, 70, c.value);
  ASSERT_NE(prison, nullptr);
  EXPECT_EQ(prison->spawnInterval, c.interval);
  mp->addChild(prison);
  // A pillar kills a cursor that is close to it, so the cursor is moved off to keep the log empty.
  putCursor(IntPoint(10, 10));  // away from the pillars
  std::vector<int> spawnFrames;
  std::size_t seen = 0;
  // Ten frames past the limit show that spawning really stops: an interval of 8 would otherwise
  // give another ring in frame 64.
  for (int f = 1; f <= 70; ++f) {
    platform.step();
    if (prison->childCount() != seen) {
      // The number of children must grow by exactly four at a time, which also means that no
      // pillar has gone within these 70 frames.
      EXPECT_EQ(prison->childCount() - seen, 4u) << "frame " << f;
      seen = prison->childCount();
      spawnFrames.push_back(f);
    }
  }
  // The rings are the whole intervals that fit in 60 frames: 60 / 8 gives 7, 60 / 10 gives 6 and
  // 60 / 12 gives 5.
  EXPECT_EQ(static_cast<int>(spawnFrames.size()), c.rings);
  EXPECT_EQ(spawnFrames.front(), c.interval);
  for (PrisonObject* o : childrenOf<PrisonObject>(prison))
    EXPECT_NEAR(pf::distance(o->position(), {159, 199}), 70, 1e-3);
  EXPECT_TRUE(rec->log.empty());
  EXPECT_TRUE(platform.stepUntil([&] { return launched(mp) == 0; }, 400));
}

INSTANTIATE_TEST_SUITE_P(
    PillarCounts, PrisonTest,
    ::testing::Values(PrisonCase{"Thirty", 30, 8, 7}, PrisonCase{"TwentyFive", 25, 10, 6},
                      PrisonCase{"TwentyThree", 23, 12, 5}, PrisonCase{"Twenty", 20, 12, 5}),
    [](const ::testing::TestParamInfo<PrisonCase>& i) { return std::string(i.param.name); });

struct ReachCase {
  const char* name;
  float dx;
  bool kills;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
  *os << c.name;
}

class PillarReachTest : public HazardTest, public ::testing::WithParamInterface<ReachCase> {};

// The limit itself is outside: 9.9 points kill and 10.0 do not.
TEST_P(PillarReachTest, APillarKillsOnlyWithinTenPoints) {
  putCursor(IntPoint(80, 100));  // the point (159, 199)
  PrisonObject* pillar = PrisonObject::create(2);
  ASSERT_NE(pillar, nullptr);
  // The pillar is shifted along x alone, so dx is the full distance to the cursor.
  pillar->setPosition(159 + GetParam().dx, 199);
  mp->addChild(pillar);
  platform.step(3);
  EXPECT_EQ(rec->log, GetParam().kills ? kKill : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Distances, PillarReachTest,
                         ::testing::Values(ReachCase{"NineNine", 9.9f, true}, ReachCase{"Ten", 10.0f, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
