// The play scene: the count, swipes from touches, taps, the walk back, the stun flow, the back key,
// the way out, and a box drawn by swipes alone and captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "field_fixture.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/maingame.h"
#include "play/path_manager.h"
#include "play/play_ui.h"
#include "play/zeph.h"

namespace {

// Counts exact matches in the recorded sound calls, such as "playEffect sound_go.mp3". The record
// is cumulative, so a test that cares about one moment compares with a count taken just before it.
// Copying the list into a local keeps both iterators on the same container.
int playedCount(pf::TestPlatform& p, const std::string& call) {
  auto calls = p.sound().state().calls;
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

// Runs the scene by hand instead of through startPlay, which would return only after the count is
// over. Each frame's sprite is noted under its count number and the whole course is checked
// afterwards.
TEST_F(SceneTest, TheCountShowsReadyForFiftyNineFramesThenGoUntilFrame120) {
  scene = Maingame::scene();
  ASSERT_TRUE(scene);
  game = static_cast<Maingame*>(scene->children().front());
  platform.director().runWithScene(scene.get());
  ASSERT_TRUE(platform.stepUntil([&] { return game->countdownSprite() != nullptr; }, 200));
  EXPECT_EQ(game->conditionSprite(), nullptr);
  EXPECT_EQ(playedCount(platform, "playEffect sound_ready.wav"), 1);

  std::map<int, float> shown;                  // frame of the count -> rectangle y of the sprite shown
  std::map<int, std::pair<float, int>> looks;  // frame of the count -> scale and opacity
  auto note = [&] {
    if (pf::Sprite* s = game->countdownSprite()) {
      shown[game->countFrame()] = s->textureRect().origin.y;
      looks[game->countFrame()] = {s->scale(), s->opacity()};
    }
  };
  // stepUntil has already reached the frame in which the sprite appeared, so that frame is noted
  // before stepping on. Without this call count frame 1 would be missing.
  note();
  // The limit of 130 lies a little past the expected end, so a count that overruns fails the
  // checks below instead of running on.
  while (game->countFrame() < 130 && !game->isTouchEnabled()) {
    platform.step();
    note();
  }
  EXPECT_EQ(game->countFrame(), Maingame::kPlayFrame);
  EXPECT_TRUE(game->isTouchEnabled());
  EXPECT_EQ(game->countdownSprite(), nullptr);
  // Frames 1 to 119 show a sprite and frame 120 shows none. This must be asserted before the
  // lookups below: indexing a map inserts zero for a missing key, and zero is also READY's
  // rectangle, so a lost frame 59 would pass unnoticed.
  ASSERT_EQ(shown.size(), 119u);
  EXPECT_EQ(shown.begin()->first, 1);
  EXPECT_EQ(shown[59], 0);   // READY
  EXPECT_EQ(shown[60], 80);  // GO
  EXPECT_EQ(shown[119], 80);
  // Each grows from half size and fades from opaque over its frames.
  EXPECT_FLOAT_EQ(looks[1].first, 0.515f);
  // The expected looks follow scale 0.5 + 0.015n and opacity 255 - 3n. For READY n is the count
  // frame, so frame 1 gives 0.515 and 252. For GO n is the frame minus 60, so it opens at 0.5 and
  // 255. Both end at n = 59 with 1.385 and 78.
  EXPECT_EQ(looks[1].second, 252);
  EXPECT_FLOAT_EQ(looks[59].first, 1.385f);
  EXPECT_EQ(looks[59].second, 78);
  EXPECT_FLOAT_EQ(looks[60].first, 0.5f);
  EXPECT_EQ(looks[60].second, 255);
  EXPECT_FLOAT_EQ(looks[119].first, 1.385f);
  EXPECT_EQ(looks[119].second, 78);
  EXPECT_EQ(playedCount(platform, "playEffect sound_go.mp3"), 1);
}

// Degrees run from 0 at the right, positive upwards and negative downwards. The cell is where the
// cursor stands, since the side direction also depends on its row or column.
struct AngleCase {
  float degrees;
  IntPoint cell;
  int main, side;
};
// GoogleTest finds PrintTo by the argument's type and uses it to show the parameter in readable
// form when a case fails.
static void PrintTo(const AngleCase& c, std::ostream* os) {
  *os << c.degrees << " degrees from (" << c.cell.x << "," << c.cell.y << ")";
}

// swipeDirections is static and takes all it needs as arguments, so these cases run without a
// scene.
class SwipeAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SwipeAngleTest, TheAngleAndTheCursorsRowOrColumnGiveTheDirections) {
  Maingame::SwipeDirections d = Maingame::swipeDirections(GetParam().degrees, GetParam().cell);
  EXPECT_EQ(d.main, GetParam().main);
  EXPECT_EQ(d.side, GetParam().side);
}

// The first four cases pin the diagonals: exactly -135 still counts as down and exactly 135
// already counts as left. The others pin the side direction. At an outer cell it points back into
// the field even against the drag's own lean: -10 degrees leans down, but from row 1 the side is
// up, and 100 degrees leans left, but from column 1 the side is right.
INSTANTIATE_TEST_SUITE_P(Boundaries, SwipeAngleTest,
                         ::testing::Values(AngleCase{-135.0f, {50, 50}, directionDown, directionLeft},
                                           AngleCase{-135.1f, {50, 50}, directionLeft, directionDown},
                                           AngleCase{135.0f, {50, 50}, directionLeft, directionUp},
                                           AngleCase{134.9f, {50, 50}, directionUp, directionLeft},
                                           AngleCase{0.0f, {50, 50}, directionRight, directionUp},
                                           AngleCase{0.0f, {50, 215}, directionRight, directionDown},
                                           AngleCase{-10.0f, {50, 1}, directionRight, directionUp},
                                           AngleCase{-60.0f, {160, 50}, directionDown, directionLeft},
                                           AngleCase{100.0f, {1, 50}, directionUp, directionRight}));

struct ThresholdCase {
  float distance;
  bool turns;
};
static void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << "drag of " << c.distance << " points";
}

// SceneTest is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SwipeThresholdTest : public SceneTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SwipeThresholdTest, ADragTurnsTheCursorOnlyBeyondTheThreshold) {
  // From rest on the held line: 30 points x 1.3 at screen scale 1.
  startPlay();
  box(20, 20, 40, 40);
  // The cursor rests on the box's bottom edge, so a turn to the right has held line to follow.
  putCursor(IntPoint(25, 20));
  swipe({100, 100}, {GetParam().distance, 0});
  // The direction is read without stepping a frame, so the turn has to happen while the touch move
  // is handled.
  EXPECT_EQ(zeph->direction, GetParam().turns ? directionRight : directionStop);
}

// The threshold comes to 39 points, and a drag of exactly that length must not turn the cursor.
INSTANTIATE_TEST_SUITE_P(Distances, SwipeThresholdTest,
                         ::testing::Values(ThresholdCase{39.0f, false}, ThresholdCase{40.0f, true}));

TEST_F(SceneTest, APlayStartsWithNoRememberedLoopedEffects) {
  AudioEngine::sharedInstance()->initMusicOnOff(0);
  AudioEngine::sharedInstance()->playEffect("sound_calc.wav", true);  // left over from a result screen
  // The scene is built but not run, so the looped effects have to be dropped during construction.
  scene = Maingame::scene();
  ASSERT_TRUE(scene);
  EXPECT_TRUE(AudioEngine::sharedInstance()->getLoopEffects().empty());
}

TEST_F(SceneTest, OneSwipeKeepsTheCursorGoingAfterTheFingerLifts) {
  startOnBox();
  swipe({100, 100}, {60, 0});
  platform.touchUp({160, 100});
  // The wide box leaves 35 cells between column 25 and the corner at 60, so six frames cannot
  // bring the cursor to a stop by running out of edge.
  platform.step(6);
  EXPECT_TRUE(zeph->isMoving);
  EXPECT_EQ(zeph->nextDirection, directionRight);
}

TEST_F(SceneTest, ATurnInTheSameTouchStopsTheCursorWhenTheFingerLifts) {
  startOnBox();
  swipe({100, 100}, {60, 0});
  platform.touchMove({160, 200});  // up, from where the last swipe was measured
  platform.touchUp({160, 200});
  // The lift clears only the next direction. The step under way still finishes, which is why the
  // test then waits for isMoving to turn false.
  EXPECT_EQ(zeph->nextDirection, directionStop);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 20));
  // The cursor is still on the bottom edge, so the upward turn of the same touch did not carry it
  // into the box.
  EXPECT_EQ(zephCell().y, 20);
}

// Gives the tests a finished but unclosed line, with the cursor at rest on its last cell and touch
// still on. That is the state in which a tap or a stun starts the walk back at once.
class SceneDrawTest : public SceneTest {
 protected:
  // A box, the cursor on its top edge, a line drawn five cells up and the cursor standing on it.
  void drawAndStand() {
    startPlay();
    paint({}, IntPoint(1, 1));
    box(20, 20, 30, 30);
    putCursor(IntPoint(25, 30));
    // Taken before any line exists, so that comparing a later dump with it shows whether the walk
    // back restored the cells.
    before = dump(IntPoint(15, 15), 20, 30);
    swipe({100, 100}, {0, 60});
    // A single swipe keeps the cursor going after the lift, so the line grows during the frames
    // that follow.
    platform.touchUp({100, 160});
    platform.step(9);
    platform.tap({100, 100});  // a tap while moving only stops
    ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 10));
    ASSERT_EQ(zeph->state, zephStateDrawing);
    ASSERT_TRUE(game->isTouchEnabled());
  }
  std::string before;
};

TEST_F(SceneDrawTest, ATapWhileDrawingAndStandingWalksTheLineBackWithTouchOff) {
  drawAndStand();
  // The row reached depends on timing, so the expected walk is worked out from it instead of being
  // fixed.
  IntPoint stoodOn = zephCell();
  ASSERT_EQ(cell(stoodOn.x, stoodOn.y), mapNewLine);
  int sounds = playedCount(platform, "playEffect sound_returntozeph.mp3");

  platform.tap({100, 100});
  EXPECT_FALSE(game->isTouchEnabled());
  EXPECT_GT(playedCount(platform, "playEffect sound_returntozeph.mp3"), sounds);
  std::vector<int> rows;  // the cursor's row after each frame of the walk
  for (int frame = 0; frame < 30 && !game->isTouchEnabled(); ++frame) {
    platform.step();
    rows.push_back(zephCell().y);
    if (frame == 0) {
      EXPECT_EQ(zeph->state, zephStateBackTracking);
    }
  }
  // One cell a frame down to the held edge, then one frame that finds the line gone.
  std::vector<int> expected;
  // From row 35, for example, the rows would be 34, 33, 32, 31, 30 and then 30 once more, six
  // frames in all. Touch comes back in that last frame, which is what ends the loop above.
  for (int y = stoodOn.y - 1; y >= 30; --y) expected.push_back(y);
  expected.push_back(30);
  EXPECT_EQ(rows, expected);
  ASSERT_TRUE(game->isTouchEnabled());

  EXPECT_EQ(zephCell(), IntPoint(25, 30));
  EXPECT_EQ(zeph->state, zephStateNormal);
  EXPECT_FALSE(zeph->backTrackRequested);
  // Equal dumps mean that the drawn cells are empty again and that the held box kept its border
  // and inside.
  EXPECT_EQ(dump(IntPoint(15, 15), 20, 30), before);
  EXPECT_TRUE(path->segments().empty());
}

TEST_F(SceneDrawTest, AStunWhileDrawingAndStandingWalksBackAndTouchWaitsForIt) {
  drawAndStand();
  // Despite its name this message stuns the cursor as well as turning touch off, and here it also
  // starts the walk back.
  data().communication("Main_touchEnd");
  EXPECT_TRUE(zeph->isStunned);
  EXPECT_FALSE(game->isTouchEnabled());
  EXPECT_TRUE(game->isStunBacking());
  data().communication("Main_touchOn");  // the attack ends while the walk still runs
  EXPECT_FALSE(game->isTouchEnabled());
  // Main_touchOn is not sent again, so the play has to remember it and turn touch on itself when
  // the walk is done.
  ASSERT_TRUE(platform.stepUntil([&] { return game->isTouchEnabled(); }, 30));
  EXPECT_FALSE(game->isStunBacking());
  EXPECT_FALSE(zeph->isStunned);
  EXPECT_EQ(zephCell(), IntPoint(25, 30));
  EXPECT_EQ(dump(IntPoint(15, 15), 20, 30), before);
}

// Covers a stun that arrives during the very step that closes the line. By the time the step lands
// the line has become held ground, and a walk back then would eat into it.
TEST_F(SceneTest, AStunLandingAsTheLineClosesLeavesTheHeldLineWhole) {
  startPlay();
  paint({}, IntPoint(1, 1));
  box(20, 20, 30, 30);
  // This box's bottom edge is row 34, which leaves rows 31 to 33 as the gap the line has to cross.
  box(20, 34, 30, 44);
  *data().mainCumberPoint = IntPoint(100, 150);
  putCursor(IntPoint(25, 30));
  zeph->changeDirection(directionUp, directionRight);
  // Three new cells, then the step into the held line of the upper box is under way.
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell() == IntPoint(25, 33); }, 20));
  // One more frame puts the cursor between cells: it still counts as on row 33 while its target is
  // already row 34.
  platform.step();
  ASSERT_EQ(zeph->targetPoint, IntPoint(25, 34));
  data().communication("Main_touchEnd");
  // A moving cursor cannot turn back at once, so the stun is kept as a request until the step has
  // landed.
  ASSERT_TRUE(zeph->backTrackRequested);
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 10));

  EXPECT_EQ(zephCell(), IntPoint(25, 34));
  EXPECT_EQ(cell(25, 34), mapHeldLine);
  // Landing on held line returns the cursor to normal and drops the request, so no walk back
  // begins.
  EXPECT_EQ(zeph->state, zephStateNormal);
  EXPECT_FALSE(zeph->backTrackRequested);
  EXPECT_FALSE(game->isStunBacking());
  data().communication("Main_touchOn");
  // With no walk back under way, touch comes on as soon as the message arrives, unlike in the test
  // before.
  EXPECT_TRUE(game->isTouchEnabled());
  EXPECT_FALSE(zeph->isStunned);
}

TEST_F(SceneTest, SwipesAloneDrawABoxFromTheEdgeAndTheScanCapturesIt) {
  startPlay();
  paint({}, IntPoint(1, 1));
  for (int x = 1; x <= 160; ++x) cell(x, 1) = mapHeldLine;  // the bottom row held
  *data().mainCumberPoint = IntPoint(100, 150);
  putCursor(IntPoint(20, 1));

  // Lifting after each swipe makes each turn a touch of its own. A second swipe within one touch
  // would stop the cursor at the lift.
  auto swipeAndLift = [&](pf::Point by) {
    swipe({150, 200}, by);
    platform.touchUp(pf::Point(150, 200) + by);
  };
  swipeAndLift({0, 60});  // up
  // The turn takes effect one cell later, so swiping at row 10 makes the corner at row 11. In the
  // same way column 30 below gives the corner at column 31.
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell().y == 10; }, 40));
  swipeAndLift({60, 0});  // right
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell().x == 30; }, 40));
  swipeAndLift({0, -60});  // down, back to the held row
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 60));

  EXPECT_EQ(zeph->state, zephStateNormal);
  // Closing the line turns its cells into held line, so no new line may remain on the grid and no
  // segment in the manager.
  EXPECT_EQ(count({mapNewLine}), 0);
  EXPECT_TRUE(path->segments().empty());
  // Each swipe turns the moving cursor at the next cell: up x 20 to row 11, right to column 31,
  // down to the held row.
  EXPECT_EQ(zephCell(), IntPoint(31, 1));
  // The captured inside is columns 21 to 30 by rows 2 to 10, 90 cells. ASSERT stops at the first
  // wrong cell instead of reporting dozens.
  for (int x = 21; x <= 30; ++x)
    for (int y = 2; y <= 10; ++y) ASSERT_EQ(cell(x, y), mapHeldArea) << x << "," << y;
  for (int y = 2; y <= 11; ++y) {
    EXPECT_EQ(cell(20, y), mapHeldLine) << y;
    EXPECT_EQ(cell(31, y), mapHeldLine) << y;
  }
  for (int x = 20; x <= 31; ++x) EXPECT_EQ(cell(x, 11), mapHeldLine) << x;
  // One cell just outside the box and the boss's own cell: the side of the line that holds the
  // boss must stay empty.
  EXPECT_EQ(cell(32, 5), mapEmpty);
  EXPECT_EQ(cell(100, 150), mapEmpty);
}

TEST_F(SceneTest, TheBackKeyAsksToExitAndOkEndsTheDirector) {
  // The host method has to be provided before the back key is pressed, so that the dialog call is
  // recorded and its arguments can be read.
  platform.host().provide("com.nuvoka.lib.QVActivityBase", "addDoubleDialog",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  startPlay();
  platform.backKey();
  auto shown = platform.host().callsOf("addDoubleDialog");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args[0], pf::HostValue::text("Exit"));
  EXPECT_EQ(shown[0].args[1], pf::HostValue::text("Do you want to exit the game?"));
  AlertEngine::sharedInstance()->doAction(1, 1);  // Cancel
  EXPECT_FALSE(platform.director().hasEnded());
  // The key is pressed again because the first dialog has been answered. Cancel must leave the
  // play able to ask a second time.
  platform.backKey();
  AlertEngine::sharedInstance()->doAction(1, 0);  // Ok
  EXPECT_TRUE(platform.director().hasEnded());
}

TEST_F(SceneTest, LeavingThePlayWithdrawsEveryRegistrationOfItsObjects) {
  startPlay();
  // Checked first because the null checks below would prove nothing if these blocks had never been
  // registered.
  for (HubBlock b : {HubBlock::Main, HubBlock::Zeph, HubBlock::MS, HubBlock::PM, HubBlock::VS})
    ASSERT_NE(data().receiver(b), nullptr) << static_cast<int>(b);
  platform.director().replaceScene(pf::Scene::create());
  platform.step();
  // The fixture's scene reference still keeps the old scene alive here, so the registrations must
  // be withdrawn when the scene leaves the stage and not just when its objects are destroyed.
  for (int b = 0; b < kHubBlockCount; ++b) EXPECT_EQ(data().receiver(static_cast<HubBlock>(b)), nullptr) << b;
  // Gives up the fixture's reference. From here on zeph, path and game must not be used.
  scene = nullptr;
  platform.step();
  // Messages to blocks without a receiver, one plain and one with an argument, must pass without a
  // crash.
  data().communication("Zeph_startDieEffect");
  data().communication("PM_addPath", IntPointVector(1, 1, 1, 0));
}

struct ExitCase {
  bool cleared;
  int chapter, stage;
  Maingame::Exit exit;
};
static void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << (c.cleared ? "clear" : "failure") << " of chapter " << c.chapter << " stage " << c.stage;
}

class PlayExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(PlayExitTest, OnlyAClearOfTheFirstStageOrOfAStageFiveGoesToTheClearShow) {
  EXPECT_EQ(Maingame::exitFor(GetParam().cleared, GetParam().chapter, GetParam().stage), GetParam().exit);
}

// Chapter 11 stage 1 shows that a first stage counts only in chapter 1, while chapter 7 stage 5
// shows that a fifth stage counts in a later chapter too. The two failures repeat stages whose
// clear would go to the show, so only the outcome differs.
INSTANTIATE_TEST_SUITE_P(Routes, PlayExitTest,
                         ::testing::Values(ExitCase{true, 1, 1, Maingame::Exit::clearShow},
                                           ExitCase{true, 7, 5, Maingame::Exit::clearShow},
                                           ExitCase{true, 1, 2, Maingame::Exit::result},
                                           ExitCase{true, 11, 1, Maingame::Exit::result},
                                           ExitCase{false, 1, 1, Maingame::Exit::result},
                                           ExitCase{false, 3, 5, Maingame::Exit::result}));

TEST_F(SceneTest, AWalkBackJumpsToARememberedCellOnceAndThenForgetsIt) {
  ASSERT_NO_FATAL_FAILURE(startDrawingUp());
  // The cursor is on its way up from row 33, so the point is stored in pendingBackPoint until the
  // step ends.
  zeph->backTrackingAtAfterMoving(IntPoint(25, 32));  // handed over while still moving
  ASSERT_EQ(zeph->pendingBackPoint, IntPoint(25, 32));
  data().communication("Main_touchEnd");
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 10));
  // Back to the default point as soon as the cursor stops, so the jump cannot happen again on a
  // later walk.
  EXPECT_EQ(zeph->pendingBackPoint, IntPoint());
  ASSERT_TRUE(platform.stepUntil([&] { return !game->isStunBacking(); }, 30));
  EXPECT_EQ(zephCell(), IntPoint(25, 30));
  // The jump passes over cells of the line, and those have to be emptied as well as the ones
  // walked one by one.
  EXPECT_EQ(count({mapNewLine}), 0);
}

struct ConditionCase {
  int chapter;
  const char* picture;
};
static void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << "chapter " << c.chapter << ", " << c.picture;
}

class SceneConditionTest : public SceneTest, public ::testing::WithParamInterface<ConditionCase> {};

// Drives the scene itself, since startPlay would run past the condition to the end of the count.
// The chapter has to be selected before Maingame::scene() builds the play.
TEST_P(SceneConditionTest, TheConditionShowsFiveFramesFadesForASecondThenReady) {
  SelectedMapData::sharedInstance()->selectedChapter = GetParam().chapter;
  scene = Maingame::scene();
  ASSERT_TRUE(scene);
  game = static_cast<Maingame*>(scene->children().front());
  platform.director().runWithScene(scene.get());
  platform.step();
  pf::Sprite* condition = game->conditionSprite();
  ASSERT_NE(condition, nullptr);
  ASSERT_NE(condition->texture(), nullptr);
  EXPECT_EQ(condition->texture()->key(), GetParam().picture);
  EXPECT_EQ(condition->position(), pf::Point(160, 300));
  EXPECT_FALSE(game->isTouchEnabled());

  // Frame by frame: which region is shown, until the picture is gone and READY is up.
  std::vector<pf::Point> regions;
  // Starts at 1 because one frame was stepped above to enter the scene.
  int frames = 1;
  int opaqueUntil = 0;
  while (game->conditionSprite() && frames < 200) {
    pf::Point at = game->conditionSprite()->textureRect().origin;
    // A region is added only when it differs from the last one, so the list holds the order of the
    // pictures and not how long each stayed.
    if (regions.empty() || !(regions.back() == at)) regions.push_back(at);
    if (game->conditionSprite()->opacity() == 255) opaqueUntil = frames;
    platform.step();
    ++frames;
  }
  // The regions lie on a grid of 105 by 117 points, three in the upper row and two in the lower.
  EXPECT_EQ(regions, (std::vector<pf::Point>{{0, 0}, {105, 0}, {210, 0}, {0, 117}, {105, 117}}));
  // 5 x 0.15 s of frames, then 1.0 s of fading, at 60 frames a second.
  // The first frame enters the scene; the 45 + 60 frames of the actions follow it.
  EXPECT_EQ(opaqueUntil, 1 + 45);
  // Each picture stays 0.15 s, 9 frames, so five take 45. With the entering frame and 60 frames of
  // fading the picture is gone at frame 106, and READY is up in that same frame.
  EXPECT_EQ(frames, 1 + 45 + 60);
  EXPECT_NE(game->countdownSprite(), nullptr);
  EXPECT_EQ(playedCount(platform, "playEffect sound_ready.wav"), 1);
}

// The generator gives test names such as "chapter10". GoogleTest allows only letters, digits and
// underscores there, so the picture's file name would not do.
INSTANTIATE_TEST_SUITE_P(Chapters, SceneConditionTest,
                         ::testing::Values(ConditionCase{10, "easy_condition.png"},
                                           ConditionCase{11, "hard_condition.png"}),
                         [](const auto& info) { return "chapter" + std::to_string(info.param.chapter); });

namespace {

std::vector<std::string> nextScenes;  // which way finished plays went

pf::Scene* clearShow() {
  nextScenes.emplace_back("clear show");
  return pf::Scene::create();
}

pf::Scene* resultScene() {
  nextScenes.emplace_back("result");
  return pf::Scene::create();
}

}  // namespace

struct GameoverCase {
  bool cleared;
  int chapter, stage;
  const char* next;
};
static void PrintTo(const GameoverCase& c, std::ostream* os) {
  *os << (c.cleared ? "clear" : "failure") << " of chapter " << c.chapter << " stage " << c.stage;
}

// The way out stands in as a record of the scenes it made.
class SceneEndTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    nextScenes.clear();
    Maingame::clearShowMaker() = &clearShow;
    Maingame::resultMaker() = &resultScene;
  }
  void TearDown() override {
    Maingame::clearShowMaker() = nullptr;
    Maingame::resultMaker() = nullptr;
    SceneTest::TearDown();
  }
};

class SceneGameoverTest : public SceneEndTest, public ::testing::WithParamInterface<GameoverCase> {};

TEST_P(SceneGameoverTest, TheEndKeepsTheHudsResultsOfAFailureAndGoesItsWay) {
  const GameoverCase& c = GetParam();
  startPlay(c.chapter, c.stage);
  ASSERT_TRUE(nextScenes.empty());
  PlayUI* ui = game->playUI();
  ASSERT_NE(ui, nullptr);
  // The HUD gets 321, 0.5 and 42 while the stored results below are 7, 0.8 and 9. With no value in
  // common, the checks can tell which source won.
  data().communication("UI_addScore", 321);
  data().communication("UI_setPercentage", 0.5f);
  ui->playSeconds = 42;
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // The test holds its own references, so the labels stay alive whatever the end of the play does
  // with the pointers in the shared state.
  pf::Ref<pf::BitmapLabel> stars(pf::BitmapLabel::create("0", "etc_font.fnt"));
  pf::Ref<pf::BitmapLabel> gold(pf::BitmapLabel::create("0", "etc_font.fnt"));
  state->starLabel = stars.get();
  state->goldLabel = gold.get();
  state->isClear = c.cleared;
  state->score = 7;  // what a clear has stored already
  state->percentage = 0.8f;
  state->playTime = 9;

  data().communication("Main_gameover");
  // The shared state outlives the play, so its label pointers must be cleared before the labels go
  // with their scene.
  EXPECT_EQ(state->starLabel, nullptr);
  EXPECT_EQ(state->goldLabel, nullptr);
  // A clear leaves the stored results alone, while a failure replaces them with the HUD's.
  EXPECT_FLOAT_EQ(state->score, c.cleared ? 7.0f : 321.0f);
  EXPECT_FLOAT_EQ(state->percentage, c.cleared ? 0.8f : 0.5f);
  EXPECT_EQ(state->playTime, c.cleared ? 9 : 42);
  // The next scene is made while the message is handled, exactly once and without a further frame.
  EXPECT_EQ(nextScenes, std::vector<std::string>{c.next});
}

INSTANTIATE_TEST_SUITE_P(Ends, SceneGameoverTest,
                         ::testing::Values(GameoverCase{true, 1, 1, "clear show"},
                                           GameoverCase{true, 4, 5, "clear show"},
                                           GameoverCase{true, 1, 2, "result"},
                                           GameoverCase{false, 1, 1, "result"},
                                           GameoverCase{false, 2, 5, "result"}),
                         [](const auto& info) {
                           // Yields names such as "clearc1s1" and "failurec2s5", unique because
                           // outcome, chapter and stage are all in them.
                           return std::string(info.param.cleared ? "clear" : "failure") + "c" +
                                  std::to_string(info.param.chapter) + "s" + std::to_string(info.param.stage);
                         });

// A time-out's end and a cursor death in the three seconds after it both end the play.
TEST_F(SceneEndTest, ALateSecondEndLeavesTheFirstOnesResultsAndWay) {
  ASSERT_NO_FATAL_FAILURE(startPlay());
  PlayUI* ui = game->playUI();
  ASSERT_NE(ui, nullptr);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->isClear = false;
  data().communication("UI_addScore", 321);
  ui->playSeconds = 42;
  data().communication("Main_gameover");
  ASSERT_EQ(nextScenes, std::vector<std::string>{"result"});
  ASSERT_FLOAT_EQ(state->score, 321.0f);

  // Score and time move on after the first end, so results saved a second time would differ from
  // 321 and 42.
  data().communication("UI_addScore", 500);
  ui->playSeconds = 44;
  // The log is emptied so that the message looked for below can only come from the second end.
  pf::clearLogRecords();
  data().communication("Main_gameover");
  EXPECT_EQ(nextScenes, std::vector<std::string>{"result"});
  EXPECT_FLOAT_EQ(state->score, 321.0f);
  EXPECT_EQ(state->playTime, 42);
  EXPECT_TRUE(pf::logContains("play over: already ended"));
}

TEST_F(SceneTest, StopAllFreezesTheCursorDropsItsLineAndTurnsTouchOff) {
  ASSERT_NO_FATAL_FAILURE(startDrawingUp());
  // Set by hand so that the stop has a pending walk back to cancel.
  zeph->backTrackRequested = true;

  data().communication("Main_allStopSchedule");
  // Read after the stop and compared ten frames later, which shows that no movement is still
  // running.
  pf::Point at = zeph->position();
  platform.step(10);
  EXPECT_EQ(zephCell(), IntPoint(25, 33));
  EXPECT_EQ(zeph->position(), at);
  EXPECT_EQ(zeph->state, zephStateNormal);
  // The shared data keeps its own copy of the cursor's state, and the stop has to bring both back
  // to normal.
  EXPECT_EQ(data().currentZephState, zephStateNormal);
  EXPECT_FALSE(zeph->backTrackRequested);
  EXPECT_EQ(count({mapNewLine}), 0);
  EXPECT_FALSE(game->isTouchEnabled());
}

struct SpecialCase {
  const char* message;
  bool touch;
};
static void PrintTo(const SpecialCase& c, std::ostream* os) {
  *os << c.message << (c.touch ? ", touch on" : ", touch off");
}

class SceneSpecialTest : public SceneTest, public ::testing::WithParamInterface<SpecialCase> {};

// Each case sends a second message after the attack has begun. The end message turns touch on
// again, while another start leaves it off.
TEST_P(SceneSpecialTest, ASpecialAttackStopsTheCursorWithTouchOffUntilItEnds) {
  startOnBox();
  zeph->changeDirection(directionRight, directionUp);
  platform.step(3);
  data().communication("Main_startSpecialAttack");
  EXPECT_EQ(zeph->nextDirection, directionStop);
  EXPECT_FALSE(game->isTouchEnabled());
  // The name comes from the test parameter and is not a literal as in the other calls, so it is
  // wrapped with HubName::runtime.
  data().communication(HubName::runtime(GetParam().message));
  EXPECT_EQ(game->isTouchEnabled(), GetParam().touch);
  // The attack takes away only the next direction, so the cursor still finishes its step before it
  // rests, even when touch is already back on.
  ASSERT_TRUE(platform.stepUntil([&] { return !zeph->isMoving; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Ends, SceneSpecialTest,
                         ::testing::Values(SpecialCase{"Main_stopSpecialAttack", true},
                                           SpecialCase{"Main_startSpecialAttack", false}),
                         // named by the message without its "Main_"
                         [](const auto& info) { return std::string(info.param.message).substr(5); });
