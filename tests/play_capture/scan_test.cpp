// The capture scan on small drawn fields: what is taken, what stays line, the score and the share.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "play/visible_sprite.h"

namespace {

struct ScanCase {
  const char* name;
  Picture before;
  Picture after;
  int score;
  int held;         // held cells of the whole field afterwards
  int farCell = 0;  // the value of cell (100, 100), far from the picture
  IntPoint origin{1, 1};
};

// A held box with a new line closing a 3 x 2 pocket on its right.
const Picture kPocket = {
    "............",  //
    "............",  //
    "..----......",  //
    "..-##-++++..",  //
    "..-##-...+..",  //
    "..-##-...+..",  //
    "..----++++..",  //
    "............",
};
const Picture kPocketTaken = {
    "............",  //
    "............",  //
    "..----......",  //
    "..-##-----..",  //
    "..-######-..",  //
    "..-######-..",  //
    "..--------..",  //
    "............",
};
const Picture kPocketLeft = {
    "............",  //
    "............",  //
    "..----......",  //
    "..-##-----..",  //
    "..-##-...-..",  //
    "..-##-...-..",  //
    "..--------..",  //
    "............",
};

Picture with(Picture p, int x, int y, char c) {  // x, y within the picture, 1-based from lower left
  p[p.size() - static_cast<std::size_t>(y)][static_cast<std::size_t>(x - 1)] = c;
  return p;
}

const ScanCase kScanCases[] = {
    {"no boss: the enclosed pocket is taken", kPocket, kPocketTaken, 3, 36},
    {"boss in a region touching the edge: the pocket is taken", with(kPocket, 12, 8, 'B'), kPocketTaken, 3,
     36},
    {"boss in the pocket: it stays empty and the ground along the edge is taken",
     with(kPocket, 8, 3, 'B'),
     {
         "-###########",  //
         "-###########",  //
         "-###########",  //
         "-####-----##",  //
         "-####-...-##",  //
         "-####-...-##",  //
         "-####-----##",  //
         "------------",
     },
     27499,
     34394,
     mapHeldArea},
    {"a line between two boxes closes nothing: only its own cells",
     {
         "................",  //
         ".......B........",  //
         ".----.....----..",  //
         ".-##-.....-##-..",  //
         ".-##-+++++-##-..",  //
         ".-##-.....-##-..",  //
         ".----.....----..",  //
         "................",
     },
     {
         "................",  //
         "................",  //
         ".----.....----..",  //
         ".-##-.....-##-..",  //
         ".-##-------##-..",  //
         ".-##-.....-##-..",  //
         ".----.....----..",  //
         "................",
     },
     1,
     45},
    {"a buried line becomes area; a diagonal touch of empty ground keeps it line",
     {
         ".........",  //
         ".........",  //
         "..----...",  //
         "..-----..",  //
         "..-----..",  //
         "..-----..",  //
         "..-----..",  //
         ".........",  //
         ".........",
     },
     {
         ".........",  //
         ".........",  //
         "..----...",  //
         "..-##--..",  //
         "..-###-..",  //
         "..-###-..",  //
         "..-----..",  //
         ".........",  //
         ".........",
     },
     0,
     24},
    {"held cells on the bottom row and left column end as line",
     {
         ".....",  //
         "####.",  //
         "#--#.",  //
         "#--#.",  //
         "####.",
     },
     {
         ".....",  //
         "-###.",  //
         "-###.",  //
         "-###.",  //
         "----.",
     },
     0,
     16},
    {"held cells on the top row and right column end as line",
     {
         "####",  //
         "####",  //
         "####",  //
         "####",  //
         "....",
     },
     {
         "----",  //
         "###-",  //
         "###-",  //
         "###-",  //
         "....",
     },
     0,
     16,
     mapEmpty,
     IntPoint(157, 211)},
    // A boss tracked on a held or line cell grows its region from the empty cells around it.
    {"boss on the box's wall: the wall keeps its cell and the pocket is taken", with(kPocket, 3, 4, 'h'),
     kPocketTaken, 3, 36},
    {"boss inside held ground: no region of its own, the pocket is taken", with(kPocket, 4, 4, 'a'),
     kPocketTaken, 3, 36},
    {"boss on the closing line: both sides hold it, only the line is taken", with(kPocket, 10, 4, 'b'),
     kPocketLeft, 2, 30},
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

class ScanTest : public CaptureTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTest, TakesWhatTheLineEncloses) {
  const ScanCase& c = GetParam();
  makeScanner();
  paint(c.before, c.origin);
  data().communication("MS_scanMap");

  int width = static_cast<int>(c.before[0].size());
  int height = static_cast<int>(c.before.size());
  EXPECT_EQ(dump(c.origin, width, height), joined(c.after));
  EXPECT_EQ(hud->scores, std::vector<int>{c.score});
  EXPECT_EQ(heldCells(), c.held);
  ASSERT_EQ(hud->shares.size(), 1u);
  EXPECT_FLOAT_EQ(hud->shares[0] * 34400.0f, static_cast<float>(c.held));
  EXPECT_EQ(cell(100, 100), c.farCell);
  EXPECT_EQ(coverageFaults(), "");
}

INSTANTIATE_TEST_SUITE_P(Fields, ScanTest, ::testing::ValuesIn(kScanCases), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.name; *p && *p != ':'; ++p)
    n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n + "_" + std::to_string(info.index);
});

// A boss cell off the play area (none is (-1,-1)) counts as no boss and nothing outside is touched.
class OffFieldBossTest : public CaptureTest, public ::testing::WithParamInterface<IntPoint> {};

TEST_P(OffFieldBossTest, ScansAsWithoutBoss) {
  makeScanner();
  paint(kPocket);
  setBoss(GetParam().x, GetParam().y);
  scanner->scanMap();
  EXPECT_EQ(dump(IntPoint(1, 1), 12, 8), joined(kPocketTaken));
  EXPECT_EQ(hud->scores, std::vector<int>{3});
  int ring = 0;
  for (int x = 0; x < GameData::kMapWidth; ++x)
    for (int y = 0; y < GameData::kMapHeight; ++y)
      if (x == 0 || y == 0 || x == GameData::kMapWidth - 1 || y == GameData::kMapHeight - 1)
        ring += cell(x, y) == mapOutline;
  EXPECT_EQ(ring, 2 * (162 + 217) - 4);
}

INSTANTIATE_TEST_SUITE_P(Cells, OffFieldBossTest,
                         ::testing::Values(IntPoint(-1, -1), IntPoint(0, 4), IntPoint(161, 100),
                                           IntPoint(5, 216), IntPoint(-7, 300)),
                         [](const auto& info) { return "cell" + std::to_string(info.index); });

// The rate steps with the count of new cells; each boundary from both sides.
struct RateCase {
  int count;
  int score;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.count << " cells";
}

class ScoreRateTest : public CaptureTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ScoreRateTest, ScoresTheCount) {
  makeScanner();
  fill(mapHeldArea);
  // An enclosed pocket of exactly `count` cells, column by column inside the border.
  for (int i = 0; i < GetParam().count; ++i) cell(2 + i / 213, 2 + i % 213) = mapEmpty;
  scanner->scanMap();
  EXPECT_EQ(hud->scores, std::vector<int>{GetParam().score});
  EXPECT_EQ(heldCells(), 34400);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ScoreRateTest,
                         ::testing::Values(RateCase{0, 0}, RateCase{99, 19}, RateCase{100, 30},
                                           RateCase{499, 149}, RateCase{500, 200}, RateCase{999, 399},
                                           RateCase{1000, 500}, RateCase{2999, 1499}, RateCase{3000, 1800},
                                           RateCase{4999, 2999}, RateCase{5000, 4000}),
                         [](const auto& info) { return "count" + std::to_string(info.param.count); });

// The play's first scan settles the start shape: nothing is taken while the boss stands on the
// empty ground, and the share is the shape's own.
class StartShapeTest : public CaptureTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartShapeTest, FirstScanTakesNothing) {
  srand48(GetParam() * 17);
  makeScanner();
  data().setStartMap(GetParam());
  int held = heldCells();
  ASSERT_GT(held, 0);
  // The boss on the empty cell nearest the field's middle, searching outwards along a column.
  for (int d = 0; d < 108 && data().getMainCumberPoint().x < 0; ++d)
    for (int y : {108 + d, 108 - d})
      if (data().getMainCumberPoint().x < 0 && cell(80, y) == mapEmpty) setBoss(80, y);
  ASSERT_GE(data().getMainCumberPoint().x, 1);
  scanner->scanMap();
  EXPECT_EQ(hud->scores, std::vector<int>{0});
  EXPECT_EQ(heldCells(), held);
  ASSERT_EQ(hud->shares.size(), 1u);
  EXPECT_FLOAT_EQ(hud->shares[0] * 34400.0f, static_cast<float>(held));
  EXPECT_EQ(coverageFaults(), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartShapeTest, ::testing::Range(1, 9),
                         [](const auto& info) { return "shape" + std::to_string(info.param); });

// Without a boss the bordered shape encloses the whole inner field, and the scan takes all of it.
TEST_F(CaptureTest, BorderShapeWithoutBossTakesTheField) {
  makeScanner();
  data().setStartMap(setMapBorder);
  scanner->scanMap();
  EXPECT_EQ(heldCells(), 34400);
  ASSERT_EQ(hud->scores.size(), 1u);
  EXPECT_GT(hud->scores[0], 20000);
  EXPECT_EQ(boxesOf(scanner->visibleSprite()->rects()), (std::vector<Box>{{0, 0, 320, 430}}));
}

// The first scan of a stage takes nothing from a bordered start shape while the boss stands inside.
TEST_F(CaptureTest, BorderShapeWithBossInsideTakesNothing) {
  makeScanner();
  for (int x = 1; x <= 160; ++x) cell(x, 1) = cell(x, 215) = mapHeldLine;
  for (int y = 1; y <= 215; ++y) cell(1, y) = cell(160, y) = mapHeldLine;
  setBoss(80, 100);
  scanner->scanMap();
  EXPECT_EQ(hud->scores, std::vector<int>{0});
  EXPECT_EQ(heldCells(), 2 * 160 + 2 * 213);
  EXPECT_EQ(cell(80, 100), mapEmpty);
}

}  // namespace
