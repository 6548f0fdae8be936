// The reveal rectangles: their exact shapes for a few fields, and exact cover on random ones.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "play/visible_sprite.h"

namespace {

// Cells count from 1 and measure 2 points, so cell (50, 60) begins at ((50 - 1) * 2, (60 - 1) * 2)
// = (98, 118). The rects are in points, while held counts cells.
struct RectCase {
  const char* name;
  Picture picture;  // empty: the whole play area held
  IntPoint origin;
  std::vector<Box> rects;
  int held;
};

// The order of the rects is part of the expectation. In the last case the empty cell (3, 3) keeps
// the first rectangle 2 cells wide, yet it rises through all 5 rows: 4 by 10 points. The 2 cells
// left at x 3 form the second, giving 10 + 2 = 12 held.
const RectCase kRectCases[] = {
    {"an L gives its upright, then the rest of its foot",
     kHeldL,
     IntPoint(1, 1),
     {{0, 0, 6, 20}, {6, 0, 14, 6}},
     51},
    {"a single cell", {"#"}, IntPoint(50, 60), {{98, 118, 2, 2}}, 1},
    {"the whole play area", {}, IntPoint(1, 1), {{0, 0, 320, 430}}, 34400},
    {"a missing corner stops the growth to the right and lets it go on upwards",
     {
         "--.",  //
         "--.",  //
         "--.",  //
         "---",  //
         "---",
     },
     IntPoint(1, 1),
     {{0, 0, 4, 10}, {4, 0, 2, 4}},
     12},
};

void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.name;
}

class RectTest : public CaptureTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTest, CoversTheHeldCells) {
  const RectCase& c = GetParam();
  makeScanner();
  if (c.picture.empty())
    fill(mapHeldArea);
  else
    paint(c.picture, c.origin);
  data().communication("MS_resetRects");
  EXPECT_EQ(boxesOf(scanner->visibleSprite()->rects()), c.rects);
  // One reset sends one share and no score. The share is a fraction of the 160 * 215 = 34400
  // cells, so multiplying by that gives back the cell count.
  ASSERT_EQ(hud->shares.size(), 1u);
  EXPECT_FLOAT_EQ(hud->shares[0] * 34400.0f, static_cast<float>(c.held));
  EXPECT_TRUE(hud->scores.empty());
}

// Test names may not contain spaces, so the index is used here and PrintTo supplies the readable
// name.
INSTANTIATE_TEST_SUITE_P(Shapes, RectTest, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return "shape" + std::to_string(info.index); });

// Crashed held cells drop out of the rectangles and each takes one cell off the share.
TEST_F(CaptureTest, CrashedCellsLeaveTheRectangles) {
  makeScanner();
  fill(mapHeldArea);
  scanner->scanMap();
  // Two opposite corners of the field and a touching pair inside it. scanMap has already sent the
  // full share, so the reset adds the second one: 34400 - 4 = 34396 cells.
  const IntPoint crashed[] = {IntPoint(1, 1), IntPoint(80, 100), IntPoint(80, 101), IntPoint(160, 215)};
  for (const IntPoint& p : crashed) cell(p.x, p.y) = mapEmpty;
  data().communication("MS_resetRects");
  ASSERT_EQ(hud->shares.size(), 2u);
  EXPECT_FLOAT_EQ(hud->shares[0], 1.0f);
  EXPECT_FLOAT_EQ(hud->shares[1] * 34400.0f, 34396.0f);
  EXPECT_EQ(coverageFaults(), "");
}

// Random fields of noise, blocks and stripes: the rectangles never overlap, cover every held
// cell and nothing else, and leave the grid as it was.
TEST_F(CaptureTest, RandomFieldsAreCoveredExactly) {
  makeScanner();
  // The extra row and column let the indexes start at 1 like the cells.
  static int before[161][216];
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    // Restarting the generator for each field makes its random draws independent of earlier
    // rounds, so a reported seed is enough to draw that field again.
    std::mt19937 rng(seed);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int pattern = static_cast<int>(seed % 3);
    int density = 5 + below(90);
    fill(mapEmpty);
    if (pattern == 0) {
      for (int x = 1; x <= 160; ++x)
        for (int y = 1; y <= 215; ++y)
          if (below(100) < density) cell(x, y) = 1 + below(2);
    } else {
      // Pattern 1 draws up to 40 blocks of at most 60 by 60 cells, pattern 2 up to 8 stripes at
      // most 6 cells high. They may overlap and are clipped at the field's edge; density only
      // decides between area and line.
      int blocks = 1 + below(pattern == 1 ? 40 : 8);
      for (int b = 0; b < blocks; ++b) {
        int x0 = 1 + below(160), y0 = 1 + below(215);
        int w = 1 + below(pattern == 1 ? 60 : 160), h = 1 + below(pattern == 1 ? 60 : 6);
        for (int x = x0; x < x0 + w && x <= 160; ++x)
          for (int y = y0; y < y0 + h && y <= 215; ++y)
            cell(x, y) = below(100) < density ? mapHeldArea : mapHeldLine;
      }
      for (int holes = below(200); holes > 0; --holes) cell(1 + below(160), 1 + below(215)) = mapEmpty;
    }
    for (int x = 1; x <= 160; ++x)
      for (int y = 1; y <= 215; ++y) before[x][y] = cell(x, y);

    scanner->resetRects();

    std::string faults = coverageFaults();
    ASSERT_EQ(faults, "") << "seed " << seed;
    int changed = 0;
    for (int x = 1; x <= 160; ++x)
      for (int y = 1; y <= 215; ++y) changed += before[x][y] != cell(x, y);
    ASSERT_EQ(changed, 0) << "seed " << seed;
    // Adding 0.5 before the cast rounds to the nearest cell, since the float product can land just
    // below the whole number.
    ASSERT_EQ(static_cast<int>(hud->shares.back() * 34400.0f + 0.5f), heldCells()) << "seed " << seed;
  }
  EXPECT_EQ(hud->shares.size(), 1000u);
}

}  // namespace
