// Tests enemies/crash_map_object.h: the crash of one cell with its hooks, and the stamps of the
// ball, the big ball, the bomb and the satellite beam broken out of held ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/crash_ball.h"
#include "enemies/crash_throw.h"
#include "enemy_fixture.h"

namespace {

// A crasher that keeps which of its hooks ran.
class ProbeCrasher : public CrashMapObject {
 public:
  void zephDie() override { hooks.push_back("zephDie"); }
  void lineDie(IntPoint c) override {
    hooks.push_back("lineDie (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")");
    showLineDeath(c);
  }
  std::vector<std::string> hooks;
};

struct CrashCase {
  const char* name;
  Picture before;  // 3 x 3 around the crashed cell (2, 2); '@' is a held line under the cursor
  IntPoint cell;   // relative to the picture's lower-left cell (1, 1)
  IntPoint cursor;
  Picture after;
  std::vector<std::string> log;
  std::vector<std::string> hooks;
};

void PrintTo(const CrashCase& c, std::ostream* os) {
  *os << c.name;
}

const CrashCase kCases[] = {
    {"AnEmptyCellStaysAsItIs", {"...", "...", "..."}, {2, 2}, {9, 9}, {"...", "...", "..."}, {}, {}},
    {"TheOutlineStaysAsItIs", {"...", "...", "..."}, {0, 2}, {9, 9}, {"...", "...", "..."}, {}, {}},
    {"ALineCellStaysButKillsAndIsReported",
     {"...", ".+.", "..."},
     {2, 2},
     {9, 9},
     {"...", ".+.", "..."},
     {"CP_zephCrashDie", "Main_allStopSchedule", "Zeph_startDieEffect", "UI_showLineDiePosition (2,2)"},
     {"lineDie (2,2)"}},
    {"AHeldLineInsideHeldAreaLeavesARingOfHeldLine",
     {"###", "#-#", "###"},
     {2, 2},
     {9, 9},
     {"---", "-.-", "---"},
     {"EP_crashed", "MFP_createNewFragment (2,2)", "VS_divideRect (2,2)"},
     {}},
    {"HeldAreaNextToHeldLineOnlyTurnsTheArea",
     {"-#.", "###", ".-#"},
     {2, 2},
     {9, 9},
     {"--.", "-.-", ".--"},
     {"EP_crashed", "MFP_createNewFragment (2,2)", "VS_divideRect (2,2)"},
     {}},
    {"TheCursorsOwnHeldCellBreaksAndKills",
     {"---", "-#-", "---"},
     {2, 2},
     {2, 2},
     {"---", "-.-", "---"},
     {"EP_crashed", "MFP_createNewFragment (2,2)", "VS_divideRect (2,2)", "CP_zephCrashDie",
      "Main_allStopSchedule", "Zeph_startDieEffect"},
     {"zephDie"}},
    {"ACellOfTheCursorAndTheLineKillsOnce",
     {"...", ".+.", "..."},
     {2, 2},
     {2, 2},
     {"...", ".+.", "..."},
     {"CP_zephCrashDie", "Main_allStopSchedule", "Zeph_startDieEffect"},
     {"zephDie"}},
};

class CrashRuleTest : public EnemyTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashRuleTest, OneCell) {
  const CrashCase& c = GetParam();
  rec->attachAround();
  rec->attachContainer();
  paintRows(c.before, IntPoint(1, 1));
  putCursor(c.cursor);
  pf::Ref<ProbeCrasher> probe(new ProbeCrasher);
  probe->release();
  probe->crashMapForIntPoint(c.cell);
  EXPECT_EQ(dump(IntPoint(1, 1), 3, 3), joined(c.after));
  EXPECT_EQ(rec->log, c.log);
  EXPECT_EQ(probe->hooks, c.hooks);
}

INSTANTIATE_TEST_SUITE_P(CrashRule, CrashRuleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& i) {
                           return std::string(i.param.name);
                         });

// ---- stamps

class StampTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    rec->attachAround();
    rec->attachContainer();
    putCursor(IntPoint(150, 210));  // far from every stamp
    fill(mapHeldArea);
    holder = pf::Node::create();
    run(holder.get());
  }
  int broken() { return count({mapEmpty}); }
  // Broken cells of column x.
  int brokenInColumn(int x) {
    int n = 0;
    for (int y = 1; y <= 215; ++y) n += cell(x, y) == mapEmpty;
    return n;
  }
  pf::Ref<pf::Node> holder;
};

// The ball's disc of radius 8 around (80, 100), with the ring of held line it leaves.
const Picture kSmallDisc = {
    "#####---------#####",  //
    "###---.......---###",  //
    "##--...........--##",  //
    "#--.............--#",  //
    "#-...............-#",  //
    "--...............--",  //
    "-.................-",  //
    "-.................-",  //
    "-.................-",  //
    "-.................-",  //
    "-.................-",  //
    "-.................-",  //
    "-.................-",  //
    "--...............--",  //
    "#-...............-#",  //
    "#--.............--#",  //
    "##--...........--##",  //
    "###---.......---###",  //
    "#####---------#####",
};

TEST_F(StampTest, TheBallBreaksADiscOf241Cells) {
  ThreeCushion* ball = ThreeCushion::create({159, 199}, 1, 1, false);  // cell (80, 100)
  ASSERT_NE(ball, nullptr);
  holder->addChild(ball);
  ball->crashMap();
  EXPECT_EQ(broken(), 241);
  EXPECT_EQ(dump(IntPoint(71, 91), 19, 19), joined(kSmallDisc));
  EXPECT_EQ(rec->count("EP_crashed"), 241);
}

TEST_F(StampTest, TheBigBallBreaksADiscOf665Cells) {
  ThreeCushion* ball = ThreeCushion::create({159, 199}, 1, 1, true);
  ASSERT_NE(ball, nullptr);
  holder->addChild(ball);
  ball->crashMap();
  EXPECT_EQ(broken(), 665);
  // Column heights from the centre outwards: 2w + 1 for w = 14, 14, 14, 14, 13, 13, 13, 12, 12, 11,
  // 10, 9, 8, 6, 3.
  const int heights[] = {29, 29, 29, 29, 27, 27, 27, 25, 25, 23, 21, 19, 17, 13, 7};
  for (int d = 0; d <= 14; ++d) {
    EXPECT_EQ(brokenInColumn(80 + d), heights[d]) << "column 80 + " << d;
    EXPECT_EQ(brokenInColumn(80 - d), heights[d]) << "column 80 - " << d;
  }
  EXPECT_EQ(brokenInColumn(80 + 15), 0);
}

TEST_F(StampTest, TheBombBreaksADiscOf1329Cells) {
  pf::Ref<pf::Array> bombs(pf::Array::create());
  TickingTimeBomb* bomb = TickingTimeBomb::create(IntPoint(80, 100), bombs.get());
  ASSERT_NE(bomb, nullptr);
  holder->addChild(bomb);
  bomb->crashMap();
  EXPECT_EQ(broken(), 1329);
  // h = 20 (0-4), 19 (5-8), 18, 17, 17, 16, 15, 15, 14, 12, 11, 9, 8, 4.
  const int heights[] = {41, 41, 41, 41, 41, 39, 39, 39, 39, 37, 35, 35, 33, 31, 31, 29, 25, 23, 19, 17, 9};
  for (int d = 0; d <= 20; ++d) {
    EXPECT_EQ(brokenInColumn(80 + d), heights[d]) << "column 80 + " << d;
    EXPECT_EQ(brokenInColumn(80 - d), heights[d]) << "column 80 - " << d;
  }
}

// The beam's ellipse, 41 wide and 21 high, around (80, 100).
const Picture kEllipse = {
    "##############---------------##############",  //
    "#########------.............------#########",  //
    "#######---.......................---#######",  //
    "#####---...........................---#####",  //
    "###---...............................---###",  //
    "##--...................................--##",  //
    "#--.....................................--#",  //
    "#-.......................................-#",  //
    "--.......................................--",  //
    "-.........................................-",  //
    "-.........................................-",  //
    "-.........................................-",  //
    "-.........................................-",  //
    "-.........................................-",  //
    "--.......................................--",  //
    "#-.......................................-#",  //
    "#--.....................................--#",  //
    "##--...................................--##",  //
    "###---...............................---###",  //
    "#####---...........................---#####",  //
    "#######---.......................---#######",  //
    "#########------.............------#########",  //
    "##############---------------##############",
};

TEST_F(StampTest, TheSatelliteBeamBreaksAnEllipseOf693Cells) {
  SatelliteBeam* beam = SatelliteBeam::create({159, 199}, 1);
  ASSERT_NE(beam, nullptr);
  holder->addChild(beam);
  beam->beamSetPosition({159, 199});
  EXPECT_EQ(broken(), 693);
  EXPECT_EQ(dump(IntPoint(59, 89), 43, 23), joined(kEllipse));
  beam->beamSetPosition({159, 199});  // the same spot again: nothing more to break
  EXPECT_EQ(rec->count("EP_crashed"), 693);
}

TEST_F(StampTest, AStampAtTheFieldsCornerBreaksOnlyPlayCells) {
  ThreeCushion* ball = ThreeCushion::create({1, 1}, 1, 1, false);  // cell (1, 1)
  ASSERT_NE(ball, nullptr);
  holder->addChild(ball);
  ball->crashMap();
  // The quarter x, y >= 1 of the disc: columns 0..8 hold 9, 9, 9, 9, 8, 8, 7, 6, 4 cells.
  EXPECT_EQ(broken(), 9 + 9 + 9 + 9 + 8 + 8 + 7 + 6 + 4);
  EXPECT_EQ(cell(0, 1), mapOutline);
  EXPECT_EQ(cell(1, 0), mapOutline);
}

// The bomb's disc walks x outer, y inner: with the line at (75, 100), every held cell of columns
// 60..74 is broken, the kill ends the play there, and nothing after it in the pass changes.
TEST_F(StampTest, AKillInMidPassLeavesTheRestOfThePassUnbroken) {
  cell(75, 100) = mapNewLine;
  pf::Ref<pf::Array> bombs(pf::Array::create());
  TickingTimeBomb* bomb = TickingTimeBomb::create(IntPoint(80, 100), bombs.get());
  ASSERT_NE(bomb, nullptr);
  holder->addChild(bomb);
  bomb->crashMap();
  EXPECT_TRUE(data().isPlayOver);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 1);
  EXPECT_EQ(rec->count("UI_showLineDiePosition (75,100)"), 1);
  // Columns 60..74 (h 4, 8, 9, 11, 12, 14, 15, 15, 16, 17, 17, 18, 19, 19, 19) and column 75 below
  // the line (y 81..99).
  int before = 9 + 17 + 19 + 23 + 25 + 29 + 31 + 31 + 33 + 35 + 35 + 37 + 39 + 39 + 39 + 19;
  EXPECT_EQ(broken(), before);
  EXPECT_EQ(cell(75, 101), mapHeldLine);  // next to a broken cell, not broken
  EXPECT_EQ(cell(76, 100), mapHeldLine);
  EXPECT_EQ(cell(80, 100), mapHeldArea);
}

}  // namespace
