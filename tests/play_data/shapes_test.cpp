// Start shapes drawn into the fresh grid, and the stage's gold rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/game_data.h"
#include "play_fixture.h"

namespace {

constexpr long kSeed = 42;

// The grid from row `top` down to row `bottom`, columns left..right: '#' ring, '.' empty,
// '1' held line, '2' held area.
std::vector<std::string> window(const GameData* g, int left, int right, int top, int bottom) {
  std::vector<std::string> rows;
  for (int y = top; y >= bottom; --y) {
    std::string line;
    for (int x = left; x <= right; ++x) {
      int v = g->mapState[x][y];
      line += v == mapOutline ? '#' : v == mapEmpty ? '.' : static_cast<char>('0' + v);
    }
    rows.push_back(line);
  }
  return rows;
}

// The play area in blocks of 10 x 10 cells, the top row first: '#' a block holding held area,
// '+' held line only, '.' empty.
std::vector<std::string> overview(const GameData* g) {
  std::vector<std::string> rows;
  for (int by = 21; by >= 0; --by) {
    std::string line;
    for (int bx = 0; bx < 16; ++bx) {
      bool area = false, held = false;
      for (int x = 1 + bx * 10; x <= 10 + bx * 10; ++x)
        for (int y = 1 + by * 10; y <= std::min(215, 10 + by * 10); ++y) {
          area |= g->mapState[x][y] == mapHeldArea;
          held |= g->mapState[x][y] == mapHeldLine;
        }
      line += area ? '#' : held ? '+' : '.';
    }
    rows.push_back(line);
  }
  return rows;
}

struct Counts {
  int line = 0, area = 0, other = 0;
  int minX = 999, maxX = -1, minY = 999, maxY = -1;  // of held cells
};

Counts count(const GameData* g) {
  Counts c;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) {
      int v = g->mapState[x][y];
      if (v == mapEmpty) continue;
      if (v == mapHeldLine)
        ++c.line;
      else if (v == mapHeldArea)
        ++c.area;
      else
        ++c.other;
      c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
    }
  return c;
}

class ShapesTest : public PlayDataTest {
 protected:
  void SetUp() override {
    PlayDataTest::SetUp();
    g = GameData::sharedGameData();
    g->resetGameData();  // shapes are drawn into a fresh grid; an earlier case leaves its own
  }
  GameData* g = nullptr;
};

TEST_F(ShapesTest, InitRectDrawsBorderAsLineAndInsideAsArea) {
  struct Case {
    IntPoint origin;
    IntSize size;
    std::vector<std::string> grid;  // columns 1..6, rows 5 down to 1
  };
  const Case cases[] = {
      {{1, 1}, {4, 3}, {"......", ".1111.", ".1221.", ".1111.", "......"}},
      {{0, 0}, {1, 1}, {"......", "......", "......", "......", "1....."}},
      {{2, 0}, {2, 3}, {"......", "......", "..11..", "..11..", "..11.."}},
      {{0, 0}, {6, 5}, {"111111", "122221", "122221", "122221", "111111"}},
      {{1, 1}, {0, 4}, {"......", "......", "......", "......", "......"}},
      {{1, 1}, {3, 0}, {"......", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    g->resetGameData();
    g->setInitRect(c.origin, c.size);
    EXPECT_EQ(window(g, 1, 6, 5, 1), c.grid) << c.size.width << "x" << c.size.height;
  }
}

struct ShapeFixture {
  int shape;
  std::vector<std::string> overview;
};

// Drawn under srand48(42); the random rectangle is then 27 x 44 at setInitRect origin (76, 128)
// (30 x 40 maximum: 25 x 22 at (106, 23)).
const ShapeFixture kShapes[] = {
    {1, {"++++++++++++++++", "+..............+", "+..............+", "+..............+", "+......####....+",
         "+......####....+", "+......####....+", "+......####....+", "+......####....+", "+......####....+",
         "+..............+", "+..............+", "+..............+", "+..............+", "+..............+",
         "+..............+", "+..............+", "+..............+", "+..............+", "+..............+",
         "+..............+", "++++++++++++++++"}},
    {2, {"................", "................", "...##......###..", "...##......###..", "...........###..",
         "......###.......", "......###.......", "......###.......", "................", "................",
         ".##..........##.", ".##..........##.", ".##.............", "................", "................",
         ".......##.......", ".......##.......", "............##..", "..##........##..", "..##........##..",
         "................", "................"}},
    {3, {".++.++.++.++.++.", "+..............+", "+..............+", "................", "+......####....+",
         "+......####....+", ".......####.....", "+......####....+", "+......####....+", ".......####.....",
         "+..............+", "+..............+", "................", "+..............+", "+..............+",
         "................", "+..............+", "+..............+", "................", "+..............+",
         "+..............+", ".++.++.++.++.++."}},
    {4, {"##.....##.....##", "##.....##.....##", "##.....##.....##", "................", "................",
         "................", "................", "................", "................", "................",
         "##.....##.....##", "##.....##.....##", "##.....##.....##", "................", "................",
         "................", "................", "................", "................", "................",
         "##.....##.....##", "##.....##.....##"}},
    {5, {"+..............+", "+..............+", "+..............+", "+..............+", "+......####....+",
         "+......####....+", "+......####....+", "+......####....+", "+......####....+", "+......####....+",
         "+..............+", "+..............+", "+..............+", "+..............+", "+..............+",
         "+..............+", "+..............+", "+..............+", "+..............+", "+..............+",
         "+..............+", "+..............+"}},
    {6, {"++++++++++++++++", "................", "................", "................", ".......####.....",
         ".......####.....", ".......####.....", ".......####.....", ".......####.....", ".......####.....",
         "................", "................", "................", "................", "................",
         "................", "................", "................", "................", "................",
         "................", "++++++++++++++++"}},
    {7, {".......+........", ".......+........", ".......+........", ".......+........", ".......+........",
         ".......+........", ".......+........", "................", "................", "................",
         "................", "++++.......+++++", "................", "................", "................",
         "................", ".......+........", ".......+..###+..", ".......+..###+..", ".......+..###+..",
         ".......+........", ".......+........"}},
    {8, {"................", "................", "................", "................", ".......####.....",
         ".......####.....", ".......####.....", ".......####.....", ".......####.....", ".......####.....",
         "................", "................", "................", "................", "................",
         "................", "................", "................", "................", "................",
         "................", "................"}},
};

TEST_F(ShapesTest, EachShapeUnderAFixedSeed) {
  for (const ShapeFixture& f : kShapes) {
    g->resetGameData();
    srand48(kSeed);
    g->setStartMap(f.shape);
    EXPECT_EQ(overview(g), f.overview) << "shape " << f.shape;
    EXPECT_EQ(count(g).other, 0) << "shape " << f.shape;
  }
}

struct ShapeCount {
  int shape, line, area;
};

// Exact cell counts under srand48(42), worked out from the shape rules.
const ShapeCount kCounts[] = {
    {1, 884, 1050}, {2, 608, 2592}, {3, 498, 1050}, {4, 684, 2916},
    {5, 568, 1050}, {6, 458, 1050}, {7, 281, 460},  {8, 138, 1050},
};

TEST_F(ShapesTest, ShapeCellCountsUnderAFixedSeed) {
  for (const ShapeCount& s : kCounts) {
    g->resetGameData();
    srand48(kSeed);
    g->setStartMap(s.shape);
    Counts c = count(g);
    EXPECT_EQ(c.line, s.line) << "shape " << s.shape;
    EXPECT_EQ(c.area, s.area) << "shape " << s.shape;
  }
}

TEST_F(ShapesTest, TheSeededRectangleSitsWhereItsFourDrawsPutIt) {
  g->resetGameData();
  srand48(kSeed);
  g->setStartMap(setMapRect);
  Counts c = count(g);
  EXPECT_EQ(c.minX, 77);
  EXPECT_EQ(c.maxX, 103);
  EXPECT_EQ(c.minY, 129);
  EXPECT_EQ(c.maxY, 172);
}

struct RectSeed {
  long seed;
  int minX, maxX, minY, maxY;
  const char* what;
};

// Seeds whose first draws give the extreme cases of the random rectangle.
TEST_F(ShapesTest, RandomRectangleLimits) {
  const RectSeed cases[] = {
      {2487, 57, 76, 128, 147, "r1 = r2 = 0 mod 31: 20 x 20"},
      {597, 104, 153, 126, 175, "r1 = r2 = 30 mod 31: 50 x 50"},
      {7518, 1, 33, 1, 24, "r3 = r4 = 0: starts at cell (1, 1)"},
  };
  for (const RectSeed& r : cases) {
    g->resetGameData();
    srand48(r.seed);
    g->setStartMap(setMapRect);
    Counts c = count(g);
    EXPECT_EQ(c.minX, r.minX) << r.what;
    EXPECT_EQ(c.maxX, r.maxX) << r.what;
    EXPECT_EQ(c.minY, r.minY) << r.what;
    EXPECT_EQ(c.maxY, r.maxY) << r.what;
  }
}

TEST_F(ShapesTest, NineSquaresLeaveTheCentreSquareWhole) {
  g->setStartMap(setMapNine);
  const std::vector<std::string> centre = {
      // columns 69..92, rows 119 down to 96
      "........................", "........................", "..11111111111111111111..",
      "..12222222222222222221..", "..12222222222222222221..", "..12222222222222222221..",
      "..12222222222222222221..", "..12222222222222222221..", "..12222222222222222221..",
      "..12222222222222222221..", "..12222222222222222221..", "..12222222222222222221..",
      "..12222222222222222221..", "..12222222222222222221..", "..12222222222222222221..",
      "..12222222222222222221..", "..12222222222222222221..", "..12222222222222222221..",
      "..12222222222222222221..", "..12222222222222222221..", "..12222222222222222221..",
      "..11111111111111111111..", "........................", "........................",
  };
  EXPECT_EQ(window(g, 69, 92, 119, 96), centre);
}

TEST_F(ShapesTest, DashedBorderRunsFifteenOnFifteenOff) {
  srand48(kSeed);
  g->setStartMap(setMapDashed);
  const std::string dashes = "...............111111111111111...............111111111111111.";
  std::string bottom, left;
  for (int i = 1; i <= 61; ++i) {
    bottom += g->mapState[i][1] == mapHeldLine ? '1' : '.';
    left += g->mapState[1][i] == mapHeldLine ? '1' : '.';
  }
  EXPECT_EQ(bottom, dashes);
  EXPECT_EQ(left, dashes);
}

TEST_F(ShapesTest, AShapeOutsideOneToEightDrawsNothingAndKeepsTheRate) {
  DataStorageHub::sharedInstance()->goldRate = 3.5f;
  for (int shape : {0, 9, -1}) {
    g->setStartMap(shape);
    Counts c = count(g);
    EXPECT_EQ(c.line + c.area + c.other, 0) << shape;
  }
  EXPECT_FLOAT_EQ(DataStorageHub::sharedInstance()->goldRate, 3.5f);
}

struct StageCase {
  int chapter, stage, shape;
  float goldRate;
};

// The shape tells itself apart by its cell counts under the seed (kCounts).
TEST_F(ShapesTest, StageShapeAndGoldRate) {
  const StageCase cases[] = {
      {1, 1, 1, 0.8333f}, {1, 5, 8, 1.6667f},  {2, 2, 7, 2.6667f},  {4, 4, 7, 5.3333f},
      {6, 1, 7, 8.0f},    {10, 5, 8, 16.667f}, {11, 1, 1, 1.6667f}, {12, 4, 6, 4.6667f},
      {13, 2, 4, 6.0f},   {15, 3, 3, 13.333f}, {17, 4, 2, 16.333f}, {18, 3, 8, 26.667f},
      {19, 2, 2, 21.0f},  {20, 5, 8, 33.333f}, {8, 1, 5, 8.0f},     {3, 4, 2, 3.5f},
  };
  SelectedMapData* selection = SelectedMapData::sharedInstance();
  for (const StageCase& c : cases) {
    g->resetGameData();
    selection->selectedChapter = c.chapter;
    selection->selectedStage = c.stage;
    srand48(kSeed);
    g->initStartRect();
    Counts got = count(g);
    const ShapeCount& want = kCounts[c.shape - 1];
    EXPECT_EQ(got.line, want.line) << c.chapter << "-" << c.stage;
    EXPECT_EQ(got.area, want.area) << c.chapter << "-" << c.stage;
    EXPECT_NEAR(DataStorageHub::sharedInstance()->goldRate, c.goldRate, 1e-3) << c.chapter << "-" << c.stage;
  }
}

}  // namespace
