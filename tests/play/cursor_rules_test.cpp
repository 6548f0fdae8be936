// Tests play/zeph.h and the swipe reading of play/maingame.h at the edges of their rules: the turn
// order at a bend, the four-cell window for leaving the line, a repeated swipe, the angle table's
// edges, the field's top edge for touches, and what starts the search for the nearest line.
#include <gtest/gtest.h>

#include <string>

#include "field_fixture.h"
#include "play/maingame.h"
#include "play/zeph.h"

namespace {

using CursorRuleTest = FieldTest;

// A bare line (no held ground on either side, so no held side is known) running right into the
// middle of an upright line: both turns lead on along the line, and the clockwise one is taken.
TEST_F(CursorRuleTest, AtABendWithLineBothWaysTheClockwiseTurnComesFirst) {
  for (int x = 20; x <= 30; ++x) cell(x, 20) = mapHeldLine;
  for (int y = 12; y <= 28; ++y) cell(30, y) = mapHeldLine;
  makeCursor(IntPoint(21, 20));
  zeph->changeDirection(directionRight, directionUp);
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell().x == 30 && zephCell().y != 20; }, 80));
  EXPECT_EQ(zephCell(), IntPoint(30, 19));  // down: the clockwise turn of right
  EXPECT_EQ(zeph->direction, directionDown);
  EXPECT_EQ(count({mapNewLine}), 0);
}

// Running right along the box's bottom edge toward its corner at x = 30: the cursor leaves the line
// into the empty ground past the corner only when it reaches the corner within three cells of the
// swipe (the corner is the swipe's fourth cell or later: it follows the line).
struct WindowCase {
  const char* name;
  int startX;
  bool leaves;
};

class CursorWindowTest : public FieldTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CursorWindowTest, TheLineIsLeftAtItsEndOnlyWithinThreeCellsOfTheSwipe) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint(GetParam().startX, 20));
  zeph->changeDirection(directionRight, directionUp);
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell().x == 30; }, 40));
  platform.step(4);
  if (GetParam().leaves) {
    EXPECT_EQ(cell(31, 20), mapNewLine);
    EXPECT_EQ(zeph->state, zephStateDrawing);
  } else {
    EXPECT_EQ(zephCell().x, 30);
    EXPECT_GT(zephCell().y, 20);
    EXPECT_EQ(count({mapNewLine}), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Window, CursorWindowTest,
                         ::testing::Values(WindowCase{"CornerIsTheThirdCell", 27, true},
                                           WindowCase{"CornerIsTheFourthCell", 26, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same swipe again while running starts the window anew: swiped again three cells before the
// corner, the cursor leaves the line there; with one swipe it follows the line round the corner.
class CursorRepeatTest : public FieldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CursorRepeatTest, ARepeatedSwipeLooksForEmptyGroundAgain) {
  const bool repeat = GetParam();
  box(20, 20, 40, 30);
  makeCursor(IntPoint(22, 20));
  zeph->changeDirection(directionRight, directionUp);
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell() == IntPoint(37, 20); }, 80));
  if (repeat) zeph->changeDirection(directionRight, directionUp);
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell().x == 40; }, 20));
  platform.step(4);
  EXPECT_EQ(cell(41, 20) == mapNewLine, repeat);
  EXPECT_EQ(zeph->state == zephStateDrawing, repeat);
}

INSTANTIATE_TEST_SUITE_P(Swipes, CursorRepeatTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "SwipedAgain" : "OneSwipe");
});

// A swipe from a cell with no line beside it (inside held ground after a capture) first takes the
// cursor to the nearest held line, and the swipe then acts from there.
TEST_F(CursorRuleTest, ASwipeFromInsideHeldGroundStartsFromTheNearestLine) {
  box(25, 20, 40, 40);
  makeCursor(IntPoint(30, 30));
  zeph->targetPoint = IntPoint(30, 30);
  zeph->changeDirection(directionLeft, directionUp);
  EXPECT_EQ(zeph->moveStartPoint, IntPoint(25, 35));
  EXPECT_EQ(zeph->state, zephStateDrawing);
  platform.step(2);
  EXPECT_EQ(zephCell(), IntPoint(24, 35));
  EXPECT_EQ(cell(24, 35), mapNewLine);
}

struct AngleCase {
  const char* name;
  float degrees;
  IntPoint cell;
  int main, side;
};

class SwipeAngleEdgeTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SwipeAngleEdgeTest, EachRangeStartsAtItsLowerEdge) {
  Maingame::SwipeDirections d = Maingame::swipeDirections(GetParam().degrees, GetParam().cell);
  EXPECT_EQ(d.main, GetParam().main);
  EXPECT_EQ(d.side, GetParam().side);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SwipeAngleEdgeTest,
    ::testing::Values(AngleCase{"MinusNinety", -90.0f, {50, 50}, directionDown, directionRight},
                      AngleCase{"JustBelowMinusNinety", -90.1f, {50, 50}, directionDown, directionLeft},
                      AngleCase{
                          "MinusNinetyAtTheRightColumn", -90.0f, {160, 50}, directionDown, directionLeft},
                      AngleCase{"MinusFortyFive", -45.0f, {50, 50}, directionRight, directionDown},
                      AngleCase{"JustBelowMinusFortyFive", -45.1f, {50, 50}, directionDown, directionRight},
                      AngleCase{"FortyFive", 45.0f, {50, 50}, directionUp, directionRight},
                      AngleCase{"JustBelowFortyFive", 44.9f, {50, 50}, directionRight, directionUp},
                      AngleCase{"Ninety", 90.0f, {50, 50}, directionUp, directionLeft},
                      AngleCase{"JustBelowNinety", 89.9f, {50, 50}, directionUp, directionRight}),
    [](const auto& info) { return std::string(info.param.name); });

// The field ends at y 430; a touch that begins in the band above it is not tracked.
struct BandCase {
  const char* name;
  float y;
  bool tracked;
};

class SwipeBandTest : public SceneTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SwipeBandTest, OnlyATouchBeginningInsideTheFieldSteers) {
  startPlay();
  box(20, 20, 40, 40);
  putCursor(IntPoint(25, 20));
  swipe({100, GetParam().y}, {60, 0});
  EXPECT_EQ(zeph->direction, GetParam().tracked ? directionRight : directionStop);
}

INSTANTIATE_TEST_SUITE_P(Band, SwipeBandTest,
                         ::testing::Values(BandCase{"JustInside", 429.5f, true},
                                           BandCase{"AtTheEdge", 430.0f, false},
                                           BandCase{"InTheBand", 455.0f, false},
                                           BandCase{"AtTheTop", 479.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
