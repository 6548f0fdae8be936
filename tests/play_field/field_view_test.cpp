// Tests play/field_view.h: the play area, the reader off the grid, the held test, the steps and
// side neighbours, and cell and point by truncation and by rounding.
#include "play/field_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>
#include <type_traits>

#include "platform/testing/test_platform.h"
#include "play/game_data.h"

namespace field {
// Must stay in the namespace of Cell, since GoogleTest finds it by argument-dependent lookup;
// otherwise a failure would print raw bytes.
void PrintTo(Cell c, std::ostream* os) {
  *os << "(" << c.x << "," << c.y << ")";
}
void PrintTo(Step s, std::ostream* os) {
  *os << "(" << s.dx << "," << s.dy << ")";
}
}  // namespace field

namespace {

// Hot code copies cells by the thousand: they must stay plain values without a vtable.
static_assert(std::is_trivially_copyable_v<field::Cell>);
static_assert(std::is_trivially_copyable_v<field::Step>);
static_assert(!std::is_polymorphic_v<field::Cell>);
// Rules out padding and hidden members, so a cell costs two ints to copy.
static_assert(sizeof(field::Cell) == 2 * sizeof(int));

// GoogleTest accepts only letters, digits and underscores in parameter names, so "the layer's
// origin" becomes "the_layer_s_origin". Descriptions must still differ after this, as names within
// a suite must be unique. The cast matters because isalnum() is undefined for negative char
// values.
std::string name(const std::string& s) {
  std::string out;
  for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// The play area is 160 by 215 = 34400 cells; a ring one cell wide makes the grid 162 by 217. Both
// constants for the play cells have to agree.
TEST(FieldBounds, GridAndPlayAreaSizes) {
  EXPECT_EQ(field::kGridWidth, 162);
  EXPECT_EQ(field::kGridHeight, 217);
  EXPECT_EQ(field::kPlayCells, 34400);
  EXPECT_EQ(GameData::kPlayCells, 34400);
  EXPECT_EQ(sizeof(field::Grid), sizeof(int) * 162 * 217);
}

// The two flags differ on the ring, which is on the grid but not in play.
struct AreaCase {
  const char* name;
  field::Cell cell;
  bool inPlay;
  bool onGrid;
};

// In play means x from 1 to 160 and y from 1 to 215. The ring is at x 0 and 161, y 0 and 216, and
// 162 and 217 are the first values off the grid.
const AreaCase kAreaCases[] = {
    {"lower left play cell", {1, 1}, true, true},  {"upper right play cell", {160, 215}, true, true},
    {"left ring", {0, 100}, false, true},          {"right ring", {161, 100}, false, true},
    {"bottom ring", {80, 0}, false, true},         {"top ring", {80, 216}, false, true},
    {"no cell", {-1, -1}, false, false},           {"past the right ring", {162, 5}, false, false},
    {"past the top ring", {5, 217}, false, false},
};

class FieldArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(FieldArea, PlayAreaAndGrid) {
  const AreaCase& c = GetParam();
  EXPECT_EQ(field::inPlayArea(c.cell), c.inPlay);
  EXPECT_EQ(field::onGrid(c.cell.x, c.cell.y), c.onGrid);
  // The older cell type has its own test for the play area, which must give the same answer.
  EXPECT_EQ(IntPoint(c.cell.x, c.cell.y).isInnerMap(), c.inPlay);
}

INSTANTIATE_TEST_SUITE_P(Cells, FieldArea, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) { return name(info.param.name); });

// The map lives in a shared object, so it is reset on both sides of each test to keep marks from
// leaking into the next. The platform is a member and therefore exists before SetUp() and until
// after TearDown().
class FieldReader : public ::testing::Test {
 protected:
  void SetUp() override { GameData::sharedGameData()->resetGameData(); }
  void TearDown() override { GameData::sharedGameData()->resetGameData(); }
  pf::TestPlatform platform;
};

TEST_F(FieldReader, OffTheGridReadsOutlineAndWritesNothing) {
  field::View view = field::View::shared();
  EXPECT_EQ(view.at(-1, -1), mapOutline);
  EXPECT_EQ(view.at(162, 10), mapOutline);
  EXPECT_EQ(view.at(10, 217), mapOutline);
  EXPECT_EQ(view.at(0, 10), mapOutline);  // the ring itself
  EXPECT_EQ(view.at(10, 10), mapEmpty);
  // Writes off the grid are dropped, whether below zero or far beyond. The write at (4, 5) is then
  // read from the raw array, which shows that the view works on the shared map and indexes it as
  // [x][y].
  view.set({-1, 3}, mapHeldLine);
  view.set({200, 300}, mapHeldLine);
  view.set({4, 5}, mapHeldArea);
  EXPECT_EQ(GameData::sharedGameData()->mapState[4][5], mapHeldArea);
  EXPECT_EQ(view.at({4, 5}), mapHeldArea);
}

TEST_F(FieldReader, HeldIsLineOrAreaInsideThePlayArea) {
  field::View view = field::View::shared();
  // A reference to the array itself, so these writes bypass the view and can reach the ring.
  int(&g)[162][217] = GameData::sharedGameData()->mapState;
  g[1][1] = mapHeldLine;
  g[2][1] = mapHeldArea;
  g[3][1] = mapNewLine;
  g[0][1] = mapHeldLine;  // a ring cell written by mistake is still no held ground
  EXPECT_TRUE(view.heldAt({1, 1}));
  EXPECT_TRUE(view.heldAt({2, 1}));
  EXPECT_FALSE(view.heldAt({3, 1}));
  EXPECT_FALSE(view.heldAt({4, 1}));
  EXPECT_FALSE(view.heldAt({0, 1}));
  EXPECT_FALSE(view.heldAt({-1, -1}));
  // These eight states must not count as held, even though new lines and areas are also drawn by
  // play.
  for (int v :
       {mapBossMark, mapEdgeMark, mapOutline, mapEmpty, mapNewLine, mapNewArea, mapRectLine, mapRectArea})
    EXPECT_FALSE(field::isHeld(v)) << v;
}

// Directions 0 and 9 both stand still. The table is also held against
// IntVector::directionVector(), so the two sources of steps cannot drift apart.
TEST(FieldSteps, EightDirectionsAndNone) {
  // (dx, dy) of directions 0..9, y up, 1 left-up and anticlockwise.
  const std::array<field::Step, 10> expected = {
      {{0, 0}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}};
  for (int d = 0; d <= 9; ++d) {
    EXPECT_EQ(field::step(d), expected[static_cast<std::size_t>(d)]) << d;
    IntVector v = IntVector::directionVector(d);
    EXPECT_EQ((field::Step{v.dx, v.dy}), expected[static_cast<std::size_t>(d)]) << d;
  }
  // A direction below the range gives the zero step as well.
  EXPECT_EQ(field::step(-1), field::Step{});
  EXPECT_EQ(field::neighbour({10, 10}, directionRightUp, 3), field::Cell(13, 13));
}

// The order is part of the contract: left, down, right, up for the sides. The list of eight starts
// at left-up and runs anticlockwise like directions 1 to 8, so the sides are its entries 1, 3, 5
// and 7.
TEST(FieldSteps, SideNeighboursInTheFloodsOrder) {
  const std::array<field::Cell, 4> expected = {{{4, 7}, {5, 6}, {6, 7}, {5, 8}}};
  EXPECT_EQ(field::sideNeighbours({5, 7}), expected);
  const std::array<field::Cell, 8> all = {{{4, 8}, {4, 7}, {4, 6}, {5, 6}, {6, 6}, {6, 7}, {6, 8}, {5, 8}}};
  EXPECT_EQ(field::neighbours({5, 7}), all);
  // The flat side steps land on the same cells.
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(field::flatIndex(5, 7) + field::kFlatSideSteps[k],
              field::flatIndex(expected[k].x, expected[k].y));
}

struct PointCase {
  const char* name;
  pf::Point point;
  field::Cell truncated;
  field::Cell rounded;
};

const PointCase kPointCases[] = {
    {"centre of the first cell", {1, 1}, {1, 1}, {1, 1}},
    {"just short of the second cell's centre", {2.9f, 2.9f}, {1, 1}, {2, 2}},
    {"centre of the second cell", {3, 3}, {2, 2}, {2, 2}},
    {"the layer's origin", {0, 0}, {0, 0}, {1, 1}},
    {"below the origin", {-1, -1}, {0, 0}, {0, 0}},
    {"centre of the last cell", {319, 429}, {160, 215}, {160, 215}},
    {"the field's far corner", {320, 430}, {160, 215}, {161, 216}},
    {"mixed halves", {6, 8.5f}, {3, 4}, {4, 5}},
};

class FieldPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(FieldPoints, CellByTruncationAndByRounding) {
  const PointCase& c = GetParam();
  EXPECT_EQ(field::cellOf(c.point), c.truncated);
  EXPECT_EQ(field::roundedCellOf(c.point), c.rounded);
}

INSTANTIATE_TEST_SUITE_P(Points, FieldPoints, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) { return name(info.param.name); });

// Cells are two points apart and the first centre is at 1, so the centre is 2 * cell - 1: cell (7,
// 3) lies at (13, 5).
TEST(FieldPoints, CentreOfACell) {
  EXPECT_EQ(field::pointOf({1, 1}), pf::Point(1, 1));
  EXPECT_EQ(field::pointOf({160, 215}), pf::Point(319, 429));
  EXPECT_EQ(field::pointOf({7, 3}), pf::Point(13, 5));
}

// A default cell is (-1, -1), which is off the grid and so cannot be mistaken for a real one.
TEST(FieldCells, EngineCellConvertsBothWays) {
  IntPoint p(12, 34);
  field::Cell c(p);
  EXPECT_EQ(c, field::Cell(12, 34));
  EXPECT_EQ(c.intPoint(), p);
  EXPECT_EQ(field::Cell(), field::Cell(-1, -1));
}

}  // namespace
