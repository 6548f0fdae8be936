// Tests play/map_scanner.h: regions that wind back and forth across the whole field, turning at
// either end 105 times, are found whole.
#include <string>
#include <vector>

#include "capture_fixture.h"

namespace {

// The winding region: corridors on rows 3, 5, ..., 213, from x 2 to 159, one above the other,
// joined by a one-cell gap in the held line between them, at x 2 and x 159 in turn. Held line
// everywhere else, the border included.
constexpr int kCorridors = 106;
constexpr int kWindingCells = kCorridors * 158 + (kCorridors - 1);  // 16,853

struct WindingCase {
  const char* name;
  int bossX, bossY;  // (-1, -1): no boss
  bool openEnd;      // the last corridor opens onto the border at (160, 213)
  int emptyAfter;    // empty play cells after the scan
  int score;
};

// Taking all 16,853 cells scores them at 0.8: 13,482.
const WindingCase kWindingCases[] = {
    {"EnclosedWithoutBossIsTaken", -1, -1, false, 0, 13482},
    {"BossAtTheFarEndKeepsItAll", 159, 213, false, kWindingCells, 0},
    {"OpenAtTheFarEndStaysEmpty", -1, -1, true, kWindingCells + 1, 0},
};

class WindingRegionTest : public CaptureTest, public ::testing::WithParamInterface<WindingCase> {
 protected:
  void drawWinding(bool openEnd) {
    fill(mapHeldLine);
    for (int k = 0; k < kCorridors; ++k) {
      int y = 3 + 2 * k;
      for (int x = 2; x <= 159; ++x) cell(x, y) = mapEmpty;
      if (k + 1 < kCorridors) cell(k % 2 == 0 ? 159 : 2, y + 1) = mapEmpty;
    }
    if (openEnd) cell(160, 213) = mapEmpty;
  }
};

TEST_P(WindingRegionTest, IsFoundWhole) {
  const WindingCase& c = GetParam();
  makeScanner();
  drawWinding(c.openEnd);
  ASSERT_EQ(count({mapEmpty}), c.openEnd ? kWindingCells + 1 : kWindingCells);
  setBoss(c.bossX, c.bossY);
  scanner->scanMap();
  EXPECT_EQ(count({mapEmpty}), c.emptyAfter);
  EXPECT_EQ(hud->scores, std::vector<int>{c.score});
  EXPECT_EQ(coverageFaults(), "");
}

INSTANTIATE_TEST_SUITE_P(Fields, WindingRegionTest, ::testing::ValuesIn(kWindingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
