// Tests enemies/laser_patterns.h: the targeted lasers' marks, shots and blasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/laser_patterns.h"
#include "status_fixture.h"
#include "tests/support/launched.h"
#include "tests/support/node_children.h"

namespace {

class LaserTest : public StatusTest {
 protected:
  AP_Missile10* start() {
    putCursor(IntPoint(60, 60));
    mp->actionAP<10>();
    auto* lasers = dynamic_cast<AP_Missile10*>(mp->ingPattern);
    EXPECT_NE(lasers, nullptr);
    keep = lasers;  // looked at after it may have gone
    return lasers;
  }
  pf::Ref<AP_Missile10> keep;
};

TEST_F(LaserTest, TenMarksEveryTwelveFramesThenTenShotsEverySixAndTheBossGoesOnOnce) {
  AP_Missile10* lasers = start();
  ASSERT_NE(lasers, nullptr);
  std::vector<int> markFrames, shotFrames;
  int marks = 0, shots = 0;
  for (int f = 1; f <= 180; ++f) {
    if (f % 24 == 0) putCursor(IntPoint(60 + f, 60));  // away from the marks before each blast
    platform.step();
    int m = static_cast<int>(lasers->markers.size()), s = countChildren<TG_Shoot>(lasers);
    if (m > marks) markFrames.push_back(f);
    if (s > shots) shotFrames.push_back(f);
    marks = m;
    shots = s;
  }
  EXPECT_EQ(markFrames, (std::vector<int>{12, 24, 36, 48, 60, 72, 84, 96, 108, 120}));
  EXPECT_EQ(shotFrames, (std::vector<int>{126, 132, 138, 144, 150, 156, 162, 168, 174, 180}));
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_EQ(mp->ingPattern, nullptr);
  EXPECT_TRUE(platform.stepUntil([&] { return launched(mp) == 0; }, 200));
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 0);
  EXPECT_EQ(rec->resumes, 1);
}

struct BlastCase {
  const char* name;
  int cellsAway;  // along x, from the marked cell
  int state;
  bool kills;
};

void PrintTo(const BlastCase& c, std::ostream* os) {
  *os << c.name;
}

class BlastTest : public LaserTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, ABlastKillsWithinTwoCellsOfItsMarkWhateverTheCursorStandsOn) {
  AP_Missile10* lasers = start();
  ASSERT_NE(lasers, nullptr);
  data().currentZephState = GetParam().state;
  platform.step(12);  // the first mark, on (60, 60)
  putCursor(IntPoint(60 + GetParam().cellsAway, 150));
  platform.step(114);  // frame 126: the first shot
  putCursor(IntPoint(60 + GetParam().cellsAway, 60));
  platform.step(40);  // its blast's frames are over
  EXPECT_EQ(rec->count("CP_zephCrashDie"), GetParam().kills ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, BlastTest,
                         ::testing::Values(BlastCase{"OnTheMarkOnHeldGround", 0, 0, true},
                                           BlastCase{"OneCellAwayDrawing", 1, 1, true},
                                           BlastCase{"ThreeCellsAway", 3, 1, false}),
                         [](const ::testing::TestParamInfo<BlastCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(LaserTest, AHitWhileFiringLetsShotsInFlightStrikeAndRemovesTheOtherMarks) {
  AP_Missile10* lasers = start();
  ASSERT_NE(lasers, nullptr);
  platform.step(132);  // two shots fired, eight marks left
  ASSERT_EQ(lasers->markers.size(), 8u);
  data().communication("MP_bombCumber", static_cast<pf::Object*>(rec->boss.get()));
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_EQ(countChildren<Targeting>(lasers), 2);  // the two marks the shots fly to
  EXPECT_EQ(countChildren<TG_Shoot>(lasers), 2);
  platform.step(30);  // the shots fired before the hit have exploded on the cursor's marks
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 1);
  EXPECT_EQ(countChildren<Targeting>(lasers), 0);
  EXPECT_TRUE(platform.stepUntil([&] { return launched(mp) == 0; }, 200));
  EXPECT_EQ(rec->resumes, 1);
}

}  // namespace
