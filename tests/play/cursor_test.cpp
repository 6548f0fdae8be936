// The cursor on small drawn fields: drawing from rest, bends and junctions, turning aside into its
// own line, the border, closing a line, the escape search, reversed controls, stopping and speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "data/selected_map_data.h"
#include "field_fixture.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/path_manager.h"
#include "play/zeph.h"

using CursorTest = FieldTest;

// The box's top edge is y = 30, so the cursor starts on held line with empty ground above it. At
// normal speed a cell takes two half steps, and the swipe itself makes the first of them.
TEST_F(CursorTest, ASwipeFromRestIntoEmptyGroundDrawsOneLineCellPerStep) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint(25, 30));
  zeph->changeDirection(directionUp, directionRight);
  EXPECT_EQ(zeph->state, zephStateDrawing);  // the first half step already draws
  platform.step(8);                          // four cells reached, the fifth under way
  // Given in the middle of a cell, so the cursor still finishes the fifth, y = 35, before it
  // stands.
  zeph->changeDirection(directionStop, directionStop);
  platform.step(4);

  EXPECT_EQ(zephCell(), IntPoint(25, 35));
  EXPECT_FALSE(zeph->isMoving);
  // Stopping in open ground does not end the line: the state stays drawing and the cells stay new
  // line.
  EXPECT_EQ(zeph->state, zephStateDrawing);
  EXPECT_EQ(count({mapNewLine}), 5);
  for (int y = 31; y <= 35; ++y) EXPECT_EQ(cell(25, y), mapNewLine) << y;
  ASSERT_EQ(path->segments().size(), 1u);
  // A segment holds the cell it started from and the move for one cell. The start (25, 30) is held
  // line, so the count of 5 covers y 31 to 35.
  EXPECT_EQ(path->segments()[0]->step, IntPointVector(25, 30, 0, 1));
  EXPECT_EQ(path->segments()[0]->cellCount, 5);
}

// The boxes face each other across four empty rows, y 31 to 34, so the line ends on the upper
// box's bottom edge at y = 35.
TEST_F(CursorTest, ReachingHeldLineWhileDrawingClosesTheLineInOrderAndStops) {
  box(20, 20, 30, 30);
  box(20, 35, 30, 45);
  makeCursor(IntPoint(25, 30));
  record({HubBlock::SW, HubBlock::MS, HubBlock::PM});
  zeph->changeDirection(directionUp, directionRight);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 40));

  // Closing has a fixed order: the SW call, then the scan of the map, and the path is cleaned
  // last.
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"SW_stopAllSW", "MS_scanMap", "PM_cleanPath"}));
  EXPECT_EQ(zephCell(), IntPoint(25, 35));
  EXPECT_EQ(zeph->state, zephStateNormal);
  EXPECT_FALSE(zeph->drawIntent);
  EXPECT_EQ(zeph->position(), Zeph::cellPoint(IntPoint(25, 35)));
  // One step for each cell entered: four new cells and the held one.
  std::vector<IntPointVector> expected;
  // A step carries the cell it leaves, not the one it enters, so entering 31 to 35 is recorded as
  // 30 to 34.
  for (int y = 30; y <= 34; ++y) expected.emplace_back(25, y, 0, 1);
  EXPECT_EQ(recorder->steps, expected);
}

struct BendCase {
  const char* name;
  int startX;
  bool leaves;  // the cell past the corner was empty within four cells of the swipe
};
static void PrintTo(const BendCase& c, std::ostream* os) {
  *os << c.name;
}

class CursorBendTest : public FieldTest, public ::testing::WithParamInterface<BendCase> {};

TEST_P(CursorBendTest, AlongTheLineTheCursorFollowsTheBendUnlessEmptyGroundLiesAheadSoon) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint(GetParam().startX, 20));
  // Started at 25, the corner at x = 30 is the fifth cell and the cursor keeps to the line.
  // Started at 28 it is the second, with the empty cell (31, 20) right after it.
  zeph->changeDirection(directionRight, directionUp);
  if (GetParam().leaves) {
    ASSERT_TRUE(platform.stepUntil([&] { return cell(31, 20) == mapNewLine; }, 40));
    EXPECT_EQ(zeph->state, zephStateDrawing);
  } else {
    // Clockwise (down) is empty, so it turns counter-clockwise, up the right edge.
    ASSERT_TRUE(platform.stepUntil([&] { return zephCell().y == 25; }, 60));
    // Being on x = 30 at y = 25 means that the cursor climbed the box's right edge and did not cut
    // through the inside.
    EXPECT_EQ(zephCell().x, 30);
    EXPECT_EQ(zeph->state, zephStateNormal);
    EXPECT_EQ(count({mapNewLine}), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bends, CursorBendTest,
                         ::testing::Values(BendCase{"FarFromTheCorner", 25, false},
                                           BendCase{"NearTheCorner", 28, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both cases run right along the same line; which side the held ground lies on decides the turn
// expected at x = 30.
struct JunctionCase {
  const char* name;
  bool heldAbove;     // the box lies above the line the cursor runs on, else below
  int leavesTowardY;  // +1 up, -1 down
};
static void PrintTo(const JunctionCase& c, std::ostream* os) {
  *os << c.name;
}

class CursorJunctionTest : public FieldTest, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(CursorJunctionTest, AtAJunctionTheCursorTurnsAwayFromTheHeldGroundItRanBeside) {
  // A line along y = 20 from x 20 to 40, the box on one side, a branch at x = 30 on the other.
  if (GetParam().heldAbove) {
    box(20, 20, 30, 30);
    for (int y = 10; y < 20; ++y) cell(30, y) = mapHeldLine;
  } else {
    box(20, 10, 30, 20);
    for (int y = 21; y <= 30; ++y) cell(30, y) = mapHeldLine;
  }
  // The line goes on past the junction, and the box's right wall meets it there as well. Straight
  // on, the branch and the wall are thus all open, and the choice depends on the held side alone.
  for (int x = 31; x <= 40; ++x) cell(x, 20) = mapHeldLine;
  makeCursor(IntPoint(24, 20));
  zeph->changeDirection(directionRight, directionUp);
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell().y != 20; }, 60));
  // y is 19 with the box above and 21 with it below, the first cell of the branch in both cases.
  EXPECT_EQ(zephCell(), IntPoint(30, 20 + GetParam().leavesTowardY));
  EXPECT_EQ(zeph->state, zephStateNormal);
}

INSTANTIATE_TEST_SUITE_P(Junctions, CursorJunctionTest,
                         ::testing::Values(JunctionCase{"HeldAboveTurnsDown", true, -1},
                                           JunctionCase{"HeldBelowTurnsUp", false, +1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CursorTest, ASwipeBackIntoItsOwnLineTurnsAsideOneCellThenGoesThatWay) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint(25, 30));
  record({HubBlock::SW, HubBlock::MS});
  zeph->changeDirection(directionUp, directionRight);
  // When (25, 35) is reached the next cell is already under way, so the line still grows to (25,
  // 36) before the swipe down can act.
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell() == IntPoint(25, 35); }, 40));
  zeph->changeDirection(directionDown, directionRight);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 60));

  // Rows run from y = 37 down to y = 30, columns from x = 24 to 27. The line goes up x = 25 to y =
  // 36, one cell to the right, and down x = 26 to the box.
  EXPECT_EQ(dump(IntPoint(24, 30), 4, 8), FieldTest::joined({
                                              "....",
                                              ".++.",
                                              ".++.",
                                              ".++.",
                                              ".++.",
                                              ".++.",
                                              ".++.",
                                              "----",
                                          }));
  EXPECT_EQ(zephCell(), IntPoint(26, 30));
  // One closing is heard, at (26, 30). The turn beside its own line must not count as reaching
  // held line.
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"SW_stopAllSW", "MS_scanMap"}));
}

// The top row of the field is y = 215, five cells above the box. No held line is met there, so the
// line stays open and nothing is closed.
TEST_F(CursorTest, DrawingIntoTheBorderStopsOnTheLastCellStillDrawing) {
  box(20, 200, 30, 210);
  makeCursor(IntPoint(25, 210));
  zeph->changeDirection(directionUp, directionRight);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 40));
  EXPECT_EQ(zephCell(), IntPoint(25, 215));
  EXPECT_EQ(zeph->state, zephStateDrawing);
  EXPECT_EQ(count({mapNewLine}), 5);
}

TEST_F(CursorTest, ASwipeIntoTheOutlineFromTheBottomRowLeavesTheCursorStanding) {
  // The first step is refused, so no target cell exists yet when the cursor stops.
  box(1, 1, 10, 10);
  makeCursor(IntPoint(5, 1));
  zeph->changeDirection(directionDown, directionRight);
  platform.step(3);
  EXPECT_EQ(zephCell(), IntPoint(5, 1));
  EXPECT_FALSE(zeph->isMoving);
  EXPECT_EQ(zeph->state, zephStateNormal);
  // The cursor still stands on line, so stopping it must not start a search for the nearest one.
  // Such a search that fails would leave an "escape point" message in the log.
  for (const std::string& line : platform.logLines())
    EXPECT_EQ(line.find("escape point"), std::string::npos) << line;
}

// A default IntPoint stands for no cell. The swipe must not even set the direction, or a later
// step could move the cursor from nowhere.
TEST_F(CursorTest, WithoutACellTheCursorIgnoresSwipes) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint());
  zeph->changeDirection(directionUp, directionRight);
  platform.step(3);
  EXPECT_EQ(zephCell(), IntPoint());
  EXPECT_FALSE(zeph->isMoving);
  EXPECT_EQ(zeph->direction, directionStop);
}

TEST_F(CursorTest, StandingInsideHeldAreaItJumpsToTheFirstLineOfTheNearestRing) {
  // The left edge is nearest (five cells); of its cells on that ring, the search meets the upper
  // corner of the ring first.
  box(25, 20, 40, 40);
  makeCursor(IntPoint(30, 30));
  // No move has set a target, so the test gives one before it calls stopMove.
  zeph->targetPoint = IntPoint(30, 30);
  zeph->stopMove();
  // From (30, 30) the left edge x = 25 is five cells away and the other three edges are ten. The
  // ring at distance five touches the left edge from y 25 to 35, and its upper corner gives (25,
  // 35).
  EXPECT_EQ(zephCell(), IntPoint(25, 35));
  EXPECT_EQ(zeph->position(), Zeph::cellPoint(IntPoint(25, 35)));
}

// Fills the whole field, x 1 to 160 and y 1 to 215, with held area, so there is no line at any
// distance. The search has to end by itself and leave the cursor where it is.
TEST_F(CursorTest, WithNoHeldLineAnywhereTheSearchGivesUpAndTheCursorStays) {
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) cell(x, y) = mapHeldArea;
  // Counts the messages so far. Checking for 1 before stopMove and 2 after it shows that the stop
  // makes exactly one more search.
  auto givenUp = [&] {
    const auto& lines = platform.logLines();
    return std::count(lines.begin(), lines.end(), "escape point not found!");
  };
  makeCursor(IntPoint(80, 100));  // the start search gives up once already
  ASSERT_EQ(givenUp(), 1);
  zeph->targetPoint = IntPoint(80, 100);
  zeph->stopMove();
  EXPECT_EQ(zephCell(), IntPoint(80, 100));
  EXPECT_EQ(zeph->position(), Zeph::cellPoint(IntPoint(80, 100)));
  EXPECT_EQ(givenUp(), 2);
}

TEST_F(CursorTest, ReversedControlsTurnBothDirectionsAround) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint(25, 20));
  zeph->isReversed = true;
  // Left and up are given, and both are turned around to right and down. The side must turn as
  // well, since it decides where the cursor looks first beside its way.
  zeph->changeDirection(directionLeft, directionUp);
  EXPECT_EQ(zeph->direction, directionRight);
  EXPECT_EQ(zeph->sideDirection, directionDown);
  platform.step(2);
  EXPECT_EQ(zephCell(), IntPoint(26, 20));
}

TEST_F(CursorTest, AStopWhileMovingStopsOnTheNextCellsPoint) {
  box(20, 20, 30, 30);
  makeCursor(IntPoint(22, 20));
  zeph->changeDirection(directionRight, directionUp);
  platform.step(2);  // (23, 20) reached, the next cell under way
  // The cursor is between (23, 20) and (24, 20) here. It goes on to the second and stands exactly
  // on that cell's point, not halfway.
  zeph->changeDirection(directionStop, directionStop);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 10));
  EXPECT_EQ(zephCell(), IntPoint(24, 20));
  EXPECT_EQ(zeph->position(), Zeph::cellPoint(IntPoint(24, 20)));
}

TEST_F(CursorTest, HalfSpeedTakesFourFramesACellFromTheNextCellOn) {
  box(20, 20, 60, 30);
  makeCursor(IntPoint(22, 20));
  zeph->changeDirection(directionRight, directionUp);
  // The first cell is already under way when the speed changes, so it keeps its old pace and is
  // reached in frame 1. The cells after it take four frames instead of two: 5, 9 and 13.
  zeph->changeSpeed(0.5f);
  std::vector<int> arrivals;
  IntPoint last = zephCell();
  for (int frame = 1; frame <= 13; ++frame) {
    platform.step();
    // Notes the frame in which the cell changed, not the position between cells.
    if (!(zephCell() == last)) arrivals.push_back(frame);
    last = zephCell();
  }
  EXPECT_EQ(arrivals, (std::vector<int>{1, 5, 9, 13}));
}

// From rest, a swipe into held ground looks up to three cells along the line, first toward the
// swipe's side, then the other way, for a line cell that leads the swipe's way.
struct IntoHeldCase {
  const char* name;
  int startX;
  // The side is looked at first, but it does not force the way: if no wall is found there, the
  // opposite way is tried too.
  int side;
  int direction;  // 0: the swipe is ignored
};
static void PrintTo(const IntoHeldCase& c, std::ostream* os) {
  *os << c.name;
}

class CursorIntoHeldTest : public FieldTest, public ::testing::WithParamInterface<IntoHeldCase> {};

TEST_P(CursorIntoHeldTest, ASwipeIntoHeldGroundRunsToANearbyLineGoingThatWay) {
  // The box's bottom edge; its left and right walls lead up at x = 20 and x = 30.
  box(20, 20, 30, 30);
  makeCursor(IntPoint(GetParam().startX, 20));
  // Up from the bottom edge leads into held ground, so the cursor cannot simply go where the swipe
  // points.
  zeph->changeDirection(directionUp, GetParam().side);
  EXPECT_EQ(zeph->direction, GetParam().direction);
  EXPECT_EQ(zeph->isMoving, GetParam().direction != directionStop);
  platform.step(2);
  // Turns the expected direction into a change of column. Two steps reach one cell, so the cursor
  // is one column further, or still at the start when the swipe is ignored.
  int dx = GetParam().direction == directionRight ? 1 : GetParam().direction == directionLeft ? -1 : 0;
  EXPECT_EQ(zephCell(), IntPoint(GetParam().startX + dx, 20));
  EXPECT_EQ(count({mapNewLine}), 0);
}

// From 28 the wall at 30 is two cells to the right. From 22 nothing is found at 23 to 25, then the
// wall at 20 on the left. From 23 that wall is the third cell, just in reach. From 24 the looks
// end at 21 and 27, and from 25 both walls are five away, so the cursor stands.
INSTANTIATE_TEST_SUITE_P(
    Sides, CursorIntoHeldTest,
    ::testing::Values(IntoHeldCase{"WallTwoCellsTowardTheSide", 28, directionRight, directionRight},
                      IntoHeldCase{"WallTwoCellsAgainstTheSide", 22, directionRight, directionLeft},
                      IntoHeldCase{"WallThreeCellsAway", 23, directionLeft, directionLeft},
                      IntoHeldCase{"WallFourCellsAwayIsTooFar", 24, directionLeft, directionStop},
                      IntoHeldCase{"NoWallNearby", 25, directionRight, directionStop}),
    [](const auto& info) { return std::string(info.param.name); });

class CursorRunTest : public FieldTest {
 protected:
  // Steps until the cursor stands on `until`: the furthest column it reached on the way, or -1.
  int furthestXUntil(IntPoint until, int frames) {
    int furthest = zephCell().x;
    // The condition doubles as a probe: it notes the column whenever stepUntil asks, so a turn
    // back is seen although the cursor has left that column by the end.
    bool reached = platform.stepUntil(
        [&] {
          furthest = std::max(furthest, zephCell().x);
          return zephCell() == until;
        },
        frames);
    // -1 cannot be taken for a real column, since columns start at 1; a run that does not arrive
    // in time therefore fails the comparison.
    return reached ? furthest : -1;
  }
};

TEST_F(CursorRunTest, RunningAlongTheBorderLineItTurnsAtTheFieldsCorner) {
  // The outline past the corner is no line: clockwise (down) is off the field, so it goes up.
  box(150, 1, 160, 10);
  makeCursor(IntPoint(155, 1));
  zeph->changeDirection(directionRight, directionUp);
  // The way is right to (160, 1), up the wall to (160, 10), then left along the top edge to 158. A
  // furthest column of 160 shows that it did not pass the field's edge.
  EXPECT_EQ(furthestXUntil(IntPoint(158, 10), 60), 160);
  EXPECT_EQ(zeph->direction, directionLeft);
  EXPECT_EQ(zeph->state, zephStateNormal);
  EXPECT_EQ(count({mapNewLine}), 0);
}

TEST_F(CursorRunTest, ASwipeAgainstTheRunAlongTheLineTurnsBackAtTheNextCell) {
  box(20, 20, 60, 30);
  makeCursor(IntPoint(30, 20));
  zeph->changeDirection(directionRight, directionUp);
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell() == IntPoint(33, 20); }, 20));
  zeph->changeDirection(directionLeft, directionUp);
  // At (33, 20) the cell 34 is already under way, so the turn happens there and 34 is the furthest
  // column before the cursor comes back to 31.
  EXPECT_EQ(furthestXUntil(IntPoint(31, 20), 20), 34);
  EXPECT_EQ(zeph->direction, directionLeft);
  EXPECT_EQ(zeph->state, zephStateNormal);
}

// While drawing, held area or its own line straight ahead turns the cursor: clockwise first, then
// counter-clockwise, else it stops. It then tries its heading again at the next cell.
struct SeekCase {
  const char* name;
  std::vector<IntPoint> blocked;  // held area beside the box, as after a crash
  Picture after;                  // x 22..29, y 30..40
};

void PrintTo(const SeekCase& c, std::ostream* os) {
  *os << c.name;
}

class CursorSeekTest : public FieldTest, public ::testing::WithParamInterface<SeekCase> {};

// Between the boxes lie nine empty rows, y 31 to 39. The cursor starts up x = 25 and meets the
// blocked cell at y = 34, so the choice is made at (25, 33).
TEST_P(CursorSeekTest, DrawingTurnsAsideFromHeldAreaAhead) {
  box(20, 20, 30, 30);
  box(20, 40, 30, 50);
  // Set after the boxes, as single cells in the gap, so they are held area without any line around
  // them.
  for (const IntPoint& c : GetParam().blocked) cell(c.x, c.y) = mapHeldArea;
  makeCursor(IntPoint(25, 30));
  record({HubBlock::SW, HubBlock::MS, HubBlock::PM});
  zeph->changeDirection(directionUp, directionRight);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 60));
  // The top row of the picture is y = 40 and the bottom one y = 30, the edges of the two boxes.
  EXPECT_EQ(dump(IntPoint(22, 30), 8, 11), FieldTest::joined(GetParam().after));
}

// With (25, 34) blocked the cursor steps right to 26 and goes up from there. With (26, 33) blocked
// too it steps left to 24. With (24, 33) also blocked there is no way left, and the line ends at
// (25, 33) without being closed.
INSTANTIATE_TEST_SUITE_P(Turns, CursorSeekTest,
                         ::testing::Values(SeekCase{"ClockwiseFirst",
                                                    {{25, 34}},
                                                    {
                                                        "--------",  //
                                                        "....+...",  //
                                                        "....+...",  //
                                                        "....+...",  //
                                                        "....+...",  //
                                                        "....+...",  //
                                                        "...#+...",  //
                                                        "...++...",  //
                                                        "...+....",  //
                                                        "...+....",  //
                                                        "--------",
                                                    }},
                                           SeekCase{"ThenCounterClockwise",
                                                    {{25, 34}, {26, 33}},
                                                    {
                                                        "--------",  //
                                                        "..+.....",  //
                                                        "..+.....",  //
                                                        "..+.....",  //
                                                        "..+.....",  //
                                                        "..+.....",  //
                                                        "..+#....",  //
                                                        "..++#...",  //
                                                        "...+....",  //
                                                        "...+....",  //
                                                        "--------",
                                                    }},
                                           SeekCase{"ElseItStops",
                                                    {{25, 34}, {26, 33}, {24, 33}},
                                                    {
                                                        "--------",  //
                                                        "........",  //
                                                        "........",  //
                                                        "........",  //
                                                        "........",  //
                                                        "........",  //
                                                        "...#....",  //
                                                        "..#+#...",  //
                                                        "...+....",  //
                                                        "...+....",  //
                                                        "--------",
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The barrier picture is worn only outside the hard chapters; the state picks the pictures shown.
class CursorPictureTest : public FieldTest, public ::testing::WithParamInterface<int> {};

// Walks one cursor through normal, drawing, walking back and normal again. The order matters,
// because walking back leaves shown what the state before it showed.
TEST_P(CursorPictureTest, TheStateShowsItsPictures) {
  int chapter = GetParam();
  // Chosen before makeCursor, because whether the cursor has a barrier picture is settled by the
  // time it is made.
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  box(20, 20, 30, 30);
  makeCursor(IntPoint(25, 20));
  ASSERT_NE(zeph->plainPicture, nullptr);
  ASSERT_NE(zeph->drawingPicture, nullptr);
  EXPECT_EQ(zeph->isHardChapter, chapter > 10);
  pf::Sprite* barrier = zeph->barrierPicture;
  EXPECT_EQ(barrier != nullptr, chapter <= 10);
  if (barrier) {
    EXPECT_EQ(barrier->texture()->key(), "zeph_barrier.png");
    EXPECT_EQ(barrier->textureRect().size, pf::Size(25, 25));
  }
  // A missing barrier counts as not shown, so the same checks serve both chapters without a null
  // access.
  auto barrierShown = [&] { return barrier && barrier->isVisible(); };
  const pf::Color3B white{255, 255, 255}, grey{166, 166, 166};

  EXPECT_TRUE(zeph->plainPicture->isVisible());
  EXPECT_FALSE(zeph->drawingPicture->isVisible());
  EXPECT_EQ(barrierShown(), chapter <= 10);

  zeph->setZephState(zephStateDrawing);
  // The state is also copied to the shared play data, so other code can read it without the
  // cursor.
  EXPECT_EQ(data().currentZephState, zephStateDrawing);
  EXPECT_FALSE(zeph->plainPicture->isVisible());
  EXPECT_TRUE(zeph->drawingPicture->isVisible());
  EXPECT_FALSE(barrierShown());

  // Walking back greys the plain picture and leaves what is shown as it was.
  zeph->setZephState(zephStateBackTracking);
  EXPECT_EQ(data().currentZephState, zephStateBackTracking);
  EXPECT_EQ(zeph->plainPicture->color(), grey);
  // Hidden because the cursor was drawing before. The grey is set on the plain picture all the
  // same, although it cannot be seen now.
  EXPECT_FALSE(zeph->plainPicture->isVisible());
  EXPECT_TRUE(zeph->drawingPicture->isVisible());
  EXPECT_FALSE(barrierShown());

  zeph->setZephState(zephStateNormal);
  // Going back to normal has to undo the grey, or the plain picture would come back darkened.
  EXPECT_EQ(zeph->plainPicture->color(), white);
  EXPECT_TRUE(zeph->plainPicture->isVisible());
  EXPECT_FALSE(zeph->drawingPicture->isVisible());
  EXPECT_EQ(barrierShown(), chapter <= 10);
}

// The two chapters on either side of the limit: 10 still has the barrier, 11 is the first hard
// one.
INSTANTIATE_TEST_SUITE_P(Chapters, CursorPictureTest, ::testing::Values(10, 11),
                         [](const auto& info) { return "chapter" + std::to_string(info.param); });
