// front/tutorial.h: the swipe tutorial on its miniature field.
#include "front/tutorial.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/actions/frame_animation.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "tutorial_fixture.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

const char* const kDrawing = "sound_zeph_drawing.wav";
const char* const kClick = "sound_buttonClick_Low.m4a";

// Gives null for a missing child and for a child that is no sprite, so a caller that needs the
// sprite must check it before use.
pf::Sprite* spriteByTag(pf::Node* parent, int tag) {
  return dynamic_cast<pf::Sprite*>(parent->childByTag(tag));
}

// Null, a node that is no sprite and a sprite without a texture all give an empty name, so a
// comparison with a file name fails with a message instead of crashing.
std::string fileOf(pf::Node* n) {
  auto* s = dynamic_cast<pf::Sprite*>(n);
  return s && s->texture() ? s->texture()->key() : "";
}

using TutorialField = TutorialTest;

// Two layers are used. The first is created but never run in a scene, so it shows the built state:
// step 0 and a hidden OK. The second comes from startTutorial() and shows what entering changes:
// step 1, the OK visible and its gate open, touch still off.
TEST_F(TutorialField, BuildsTheFieldTheCursorAndAHiddenOkThenStartsAtStepOneOnEntering) {
  Tutorial* t = Tutorial::create();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->step(), 0);

  struct Expected {
    int tag, z;
    const char* file;
    pf::Point at;
  } tagged[] = {
      {1, 1, "chapter1_backImg.png", {160, 240}},
      {2, 2, "tutorial_back_before_area.png", {112, 146}},
      {8, 8, "zeph.png", {208, 206}},
  };
  for (const Expected& e : tagged) {
    SCOPED_TRACE(e.file);
    pf::Node* n = t->childByTag(e.tag);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->zOrder(), e.z);
    EXPECT_EQ(fileOf(n), e.file);
    EXPECT_EQ(n->position(), e.at);
  }
  EXPECT_EQ(t->childByTag(1)->color(), (pf::Color3B{50, 50, 50}));
  EXPECT_EQ(t->childByTag(2)->anchor(), (pf::Point{0, 0}));

  // The aura: a 25-point frame of the barrier picture at the centre of the 30-point cursor.
  pf::Sprite* aura = t->aura();
  // Before any frame has run, the picture is cut at x 100. With frames 25 points wide that is
  // index 100 / 25 = 4, the last of the five, and the animation then starts over from x 0.
  ASSERT_NE(aura, nullptr);
  EXPECT_EQ(aura->parent(), t->cursor());
  EXPECT_EQ(fileOf(aura), "zeph_barrier.png");
  EXPECT_EQ(aura->textureRect(), (pf::Rect{100, 0, 25, 25}));
  EXPECT_EQ(aura->position(), (pf::Point{15, 15}));

  pf::TrueTypeLabel* text = t->textLabel();
  EXPECT_EQ(text->tag(), 15);
  EXPECT_EQ(text->zOrder(), 13);
  EXPECT_EQ(text->string(),
            "This is a game in which you\nhave to gain as much area as\npossible using up, down, left,\nand "
            "right gestures.");
  EXPECT_EQ(text->fontSize(), 15);
  EXPECT_EQ(text->horizontalAlignment(), pf::HAlign::Left);
  EXPECT_EQ(text->verticalAlignment(), pf::VAlign::Top);
  EXPECT_EQ(text->anchor(), (pf::Point{0, 1}));
  EXPECT_EQ(text->position(), (pf::Point{20, 420}));
  pf::Sprite* back = t->textBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(fileOf(back), "whitePaper.png");
  // The paper is stretched to the label's size and shares its anchor and position, one z below it,
  // so it covers exactly the text. DemoRun checks that the size follows when the hint changes.
  EXPECT_EQ(back->textureRect().size, text->contentSize());
  EXPECT_EQ(back->color(), (pf::Color3B{166, 166, 166}));
  EXPECT_EQ(back->opacity(), 150);
  EXPECT_EQ(back->anchor(), (pf::Point{0, 1}));
  EXPECT_EQ(back->position(), (pf::Point{20, 420}));
  EXPECT_EQ(back->zOrder(), 12);

  // The remaining labels and layers are found by type and written as text in child order. One
  // comparison then catches a missing one, an extra one and a wrong place, font size, z or
  // opacity.
  std::vector<std::string> others;
  for (pf::Node* n : t->children()) {
    if (auto* label = dynamic_cast<pf::TrueTypeLabel*>(n); label && label != text)
      others.push_back(label->string() + " " + std::to_string(int(label->fontSize())) + " @" +
                       std::to_string(int(n->position().x)) + "," + std::to_string(int(n->position().y)) +
                       " z" + std::to_string(n->zOrder()) + " o" + std::to_string(n->opacity()));
    if (dynamic_cast<TempAd*>(n)) others.push_back("ad z" + std::to_string(n->zOrder()));
    if (dynamic_cast<ScreenSide*>(n)) others.push_back("sides z" + std::to_string(n->zOrder()));
  }
  EXPECT_EQ(others, (std::vector<std::string>{"TUTORIAL 40 @160,120 z13 o100", "ad z9999", "sides z10000"}));

  pf::Menu* ok = t->okMenu();
  EXPECT_EQ(ok->tag(), 16);
  EXPECT_EQ(ok->zOrder(), 14);
  EXPECT_EQ(ok->position(), (pf::Point{280, 310}));
  EXPECT_FALSE(ok->isVisible());

  Tutorial* entered = startTutorial();
  ASSERT_NE(entered, nullptr);
  EXPECT_EQ(entered->step(), 1);
  EXPECT_TRUE(entered->okMenu()->isVisible());
  EXPECT_TRUE(entered->isOkGateOpen());
  EXPECT_FALSE(entered->isTouchEnabled());
}

// Only changes are recorded, so a picture that stays up for several frames counts once. Twelve
// entries in 70 frames are two full rounds and the start of a third, which is about six frames a
// picture.
TEST_F(TutorialField, TheAuraRunsThroughItsFiveFramesForever) {
  Tutorial* t = startTutorial();
  std::vector<float> shown;
  for (int i = 0; i < 70; ++i) {
    tp.step();
    float x = t->aura()->textureRect().origin.x;
    if (shown.empty() || shown.back() != x) shown.push_back(x);
  }
  EXPECT_EQ(shown, (std::vector<float>{0, 25, 50, 75, 100, 0, 25, 50, 75, 100, 0, 25}));
}

// The tutorial is played through once, and each turn of the loop adds the letter of the step just
// reached. Letter n of the text belongs to step n: the third is T, as step 3 waits for the right
// swipe, and the fourth is -, as the cursor is running.
TEST_F(TutorialField, OkShowsAndTouchIsOnOnlyAtTheirSteps) {
  Tutorial* t = startTutorial();
  // Per step 1 to 18: O the OK button shows, T touch is on, - neither.
  const std::string expected = "OOT-T-T-T-OOOT-OTO";
  std::string seen;
  for (int step = 1; step <= 18; ++step) {
    advanceTo(t, step);
    seen += t->okMenu()->isVisible() ? 'O' : t->isTouchEnabled() ? 'T' : '-';
    // The OK and touch must never be on together. If they were, the extra mark would make the text
    // longer than 18 characters and the comparison would fail.
    if (t->okMenu()->isVisible() && t->isTouchEnabled()) seen += '!';
  }
  EXPECT_EQ(seen, expected);
}

struct AwaitedCase {
  const char* name;
  int step;
  pf::Point wrong;  // a drag the step does not take
  pf::Point right;  // the awaited one; (0, 0) is a tap
  const char* hint;
};
// GoogleTest calls this to print a parameter. Without it, a failure would show the bytes of the
// struct instead of the name of the case.
void PrintTo(const AwaitedCase& c, std::ostream* os) {
  *os << c.name;
}

class AwaitedGesture : public TutorialTest, public ::testing::WithParamInterface<AwaitedCase> {};

// The refused gesture is tried first on the same tutorial, so the test also shows that a mistake
// leaves the step waiting and its demo in place. The right gesture then moves one step on, turns
// touch off and removes the hand and the arrow at once, before another frame.
TEST_P(AwaitedGesture, TheAwaitedOneIsTakenAndAnotherIsRefused) {
  const AwaitedCase& c = GetParam();
  Tutorial* t = startTutorial();
  advanceTo(t, c.step);
  EXPECT_EQ(t->textLabel()->string(), c.hint);
  ASSERT_TRUE(t->isTouchEnabled());
  // The steps that wait for a swipe show a hand and an arrow; step 17 waits for a tap and shows
  // neither. The value is kept to check that the wrong gesture does not change it.
  const bool demo = t->childByTag(Tutorial::kTag_hand) != nullptr;
  EXPECT_EQ(demo, c.step != 17);
  EXPECT_EQ(t->childByTag(Tutorial::kTag_arrow) != nullptr, demo);

  swipe(c.wrong);
  tp.step();
  EXPECT_EQ(t->step(), c.step);
  EXPECT_TRUE(t->isTouchEnabled());
  EXPECT_EQ(t->childByTag(Tutorial::kTag_hand) != nullptr, demo);

  // For step 17 the drag is (0, 0): the finger goes down, moves and lifts at (100, 200), which
  // reads as a tap.
  swipe(c.right);
  EXPECT_EQ(t->step(), c.step + 1);
  EXPECT_FALSE(t->isTouchEnabled());
  EXPECT_EQ(t->childByTag(Tutorial::kTag_hand), nullptr);
  EXPECT_EQ(t->childByTag(Tutorial::kTag_arrow), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, AwaitedGesture,
    ::testing::Values(
        AwaitedCase{"RightAtStep3",
                    3,
                    {0, 60},
                    {60, 0},
                    "Gesture to the right to\nacquire the area.\nYou can do it anywhere on the screen."},
        AwaitedCase{"UpAtStep5", 5, {60, 0}, {0, 60}, "Gesture to the top."},
        AwaitedCase{"LeftAtStep7", 7, {0, -60}, {-60, 0}, "Gesture to the left."},
        AwaitedCase{"DownAtStep9", 9, {-60, 0}, {0, -60}, "Gesture to the bottom."},
        AwaitedCase{"LeftAlongTheEdgeAtStep14", 14, {60, 0}, {-60, 0}, "Gesture to the left."},
        // A swipe marks its touch, so its end is no tap.
        AwaitedCase{"TapAtStep17", 17, {0, 60}, {0, 0}, "Touch the screen."}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoundaryCase {
  const char* name;
  int step;
  pf::Point drag;
  bool taken;
  // Separate from `taken`, because the sound belongs to the swipe and not to the step: a swipe in
  // the wrong direction still plays it, while a tap taken at step 17 does not.
  bool drawSound;  // the drag was long enough to be a swipe
};
void PrintTo(const BoundaryCase& c, std::ostream* os) {
  *os << c.name;
}

class SwipeBoundary : public TutorialTest, public ::testing::WithParamInterface<BoundaryCase> {};

// A diagonal belongs to the direction whose range starts there, counting anticlockwise: right from
// -45 up to but not including 45 degrees, up from 45, left from 135, down from -135. A drag of
// (40, 40) is at 45 degrees and about 56 points long, so it is an up swipe. A swipe must be longer
// than 30 points; at exactly 30 the touch still counts as a tap.
TEST_P(SwipeBoundary, SortsTheDragByItsAngleAndLength) {
  const BoundaryCase& c = GetParam();
  Tutorial* t = startTutorial();
  advanceTo(t, c.step);
  // effectCount() counts from the start of the case, and the swipes made by advanceTo() have
  // already played this sound, so only the difference belongs to the drag under test.
  int before = effectCount(kDrawing);
  swipe(c.drag);
  EXPECT_EQ(t->step(), c.taken ? c.step + 1 : c.step);
  EXPECT_EQ(effectCount(kDrawing) - before, c.drawSound ? 1 : 0);
}

// Each diagonal comes twice, once at the step that owns it and once at its neighbour. A boundary
// that moved to the other side would fail both cases of its pair.
INSTANTIATE_TEST_SUITE_P(Tutorial, SwipeBoundary,
                         ::testing::Values(BoundaryCase{"At45DegreesUp", 5, {40, 40}, true, true},
                                           BoundaryCase{"At45DegreesNotRight", 3, {40, 40}, false, true},
                                           BoundaryCase{"AtMinus45DegreesRight", 3, {40, -40}, true, true},
                                           BoundaryCase{"AtMinus45DegreesNotDown", 9, {40, -40}, false, true},
                                           BoundaryCase{"AtMinus135DegreesDown", 9, {-40, -40}, true, true},
                                           BoundaryCase{
                                               "AtMinus135DegreesNotLeft", 7, {-40, -40}, false, true},
                                           BoundaryCase{"At135DegreesLeft", 7, {-40, 40}, true, true},
                                           BoundaryCase{"At135DegreesNotUp", 5, {-40, 40}, false, true},
                                           BoundaryCase{"ThirtyPointsIsNoSwipe", 3, {30, 0}, false, false},
                                           BoundaryCase{"ThirtyOnePointsIsASwipe", 3, {31, 0}, true, true},
                                           BoundaryCase{"ThirtyPointsEndsAsTheTap", 17, {30, 0}, true, false},
                                           BoundaryCase{"ThirtyOnePointsIsNoTap", 17, {0, 31}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutsideCase {
  const char* name;
  bool tapFirst;  // a tap inside the field before, at `earlier`
  pf::Point earlier;
  pf::Point begin, moveTo;
};
void PrintTo(const OutsideCase& c, std::ostream* os) {
  *os << c.name;
}

class OutsideTouch : public TutorialTest, public ::testing::WithParamInterface<OutsideCase> {};

// Each drag would read as the awaited right swipe if it were measured from the earlier start
// (the tap's point, or (0, 0) when there was none).
TEST_P(OutsideTouch, IsLeftToOthersAndDrawsNothing) {
  // In OnTheTopEdge the tap leaves a start at (100, 420). Measured from there, the end at (200,
  // 440) is 100 right and 20 up, about 11 degrees, which step 3 would take. It must not, because
  // this touch began outside the field.
  const OutsideCase& c = GetParam();
  Tutorial* t = startTutorial();
  advanceTo(t, 3);
  if (c.tapFirst) tp.tap(c.earlier);
  // Stands for another listener of the same router. Returning true from touchBegan() claims the
  // touch, which is what brings the later move here; the comma expression counts the call first.
  struct Probe : pf::TouchHandler {
    int began = 0, moved = 0;
    bool touchBegan(pf::Touch&) override { return ++began, true; }
    void touchMoved(pf::Touch&) override { ++moved; }
  } probe;
  tp.director().touches().add(&probe, 0, false);
  int sounds = effectCount(kDrawing);

  tp.touchDown(c.begin);
  tp.touchMove(c.moveTo);
  tp.touchUp(c.moveTo);
  EXPECT_EQ(t->step(), 3);
  EXPECT_EQ(t->childByTag(Tutorial::kTag_rightLine), nullptr);
  EXPECT_EQ(effectCount(kDrawing), sounds);
  EXPECT_EQ(probe.began, 1);
  EXPECT_EQ(probe.moved, 1);
  // The probe is a local object, so it must leave the router before the test ends or the router
  // would keep a dangling pointer. The checks above are all EXPECT, which do not return early, so
  // this line is reached even when they fail.
  tp.director().touches().remove(&probe);

  swipe({60, 0});  // a touch inside still counts
  EXPECT_EQ(t->step(), 4);
}

// The edges themselves count as outside: x 0 and y 430 are refused, just as x -10 and x 320 are.
// The cases without a tap end at (70, 25), which is a right swipe of about 20 degrees when
// measured from (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Tutorial, OutsideTouch,
    ::testing::Values(OutsideCase{"LeftOfTheField", false, {}, {-10, 20}, {70, 25}},
                      OutsideCase{"OnTheLeftEdge", false, {}, {0, 20}, {70, 25}},
                      OutsideCase{"OnTheTopEdge", true, {100, 420}, {100, 430}, {200, 440}},
                      OutsideCase{"InTheAdSlot", true, {50, 400}, {60, 450}, {150, 455}},
                      OutsideCase{"RightOfTheField", true, {200, 100}, {320, 100}, {330, 110}}),
    [](const auto& info) { return std::string(info.param.name); });

// One run of the cursor after a swipe, followed by what the next step shows. The numbers hang
// together: the right run starts at (208, 206) and takes 74 frames at a point a frame, so it ends
// at x 208 + 74 = 282, where the up run begins.
struct RunCase {
  const char* name;
  int swipeStep;
  int frames;
  pf::Point cursorEnd;
  int lineTag;
  float lineRotation;
  // One point behind the cursor's start, against the direction of travel: the right run starts at
  // x 208 and its line at 207, the left run starts at x 282 and its line at 283.
  pf::Point lineAt;
  // This comes to 1 + frames / 2: the right run of 74 frames ends at 1 + 37 = 38, the up run of 90
  // at 46 and the left run of 120 at 61.
  float lineScaleAtEnd;  // 1, grown by 1 at every even frame
  const char* nextHint;
  pf::Point nextArrowAt;
  float nextArrowRotation;
  pf::Point nextHandStart;
};
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class DemoRun : public TutorialTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DemoRun, MovesTheCursorAPointAFrameGrowsItsLineAndShowsTheNextSwipe) {
  const RunCase& c = GetParam();
  Tutorial* t = startTutorial();
  // The swipe itself moves the step on, so advanceTo() returns before the first frame of the run.
  // The frame counts below depend on that.
  advanceTo(t, c.swipeStep + 1);
  // The lines stay in the layer until the area is captured at step 11, so this pointer can still
  // be read after the run has ended.
  pf::Sprite* line = spriteByTag(t, c.lineTag);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(fileOf(line), "path_empty.png");
  EXPECT_EQ(line->zOrder(), c.lineTag);
  EXPECT_EQ(line->anchor(), (pf::Point{0, 0.5f}));
  EXPECT_EQ(line->rotation(), c.lineRotation);
  EXPECT_EQ(line->position(), c.lineAt);

  // Stopping one frame short pins the exact length. After 73 frames of the right run the cursor is
  // at x 281 and the step has not changed; the 74th frame brings x 282 and the next step together.
  tp.step(c.frames - 1);
  EXPECT_EQ(t->step(), c.swipeStep + 1);
  EXPECT_NE(t->cursor()->position(), c.cursorEnd);
  tp.step();
  EXPECT_EQ(t->cursor()->position(), c.cursorEnd);
  EXPECT_EQ(t->step(), c.swipeStep + 2);
  EXPECT_FLOAT_EQ(line->scaleX(), c.lineScaleAtEnd);
  EXPECT_FLOAT_EQ(line->scaleY(), 1);
  EXPECT_EQ(t->textLabel()->string(), c.nextHint);
  EXPECT_EQ(t->textBack()->textureRect().size, t->textLabel()->contentSize());
  EXPECT_TRUE(t->isTouchEnabled());
  pf::Node* arrow = t->childByTag(Tutorial::kTag_arrow);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(fileOf(arrow), "arrow.png");
  EXPECT_EQ(arrow->position(), c.nextArrowAt);
  EXPECT_EQ(arrow->rotation(), c.nextArrowRotation);
  pf::Node* hand = t->childByTag(Tutorial::kTag_hand);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->position(), c.nextHandStart);

  tp.step(10);  // the cursor stands until the next swipe
  EXPECT_EQ(t->cursor()->position(), c.cursorEnd);
}

// The down run is not listed, because it ends with the captured area instead of another swipe.
// TheFourRunsCloseTheLineAndTheAreaIsCaptured covers it.
INSTANTIATE_TEST_SUITE_P(Tutorial, DemoRun,
                         ::testing::Values(RunCase{"Right",
                                                   3,
                                                   74,
                                                   {282, 206},
                                                   4,
                                                   0,
                                                   {207, 206},
                                                   38,
                                                   "Gesture to the top.",
                                                   {190, 150},
                                                   0,
                                                   {230, 110}},
                                           RunCase{"Up",
                                                   5,
                                                   90,
                                                   {282, 296},
                                                   5,
                                                   -90,
                                                   {282, 205},
                                                   46,
                                                   "Gesture to the left.",
                                                   {220, 150},
                                                   -90,
                                                   {230, 110}},
                                           RunCase{"Left",
                                                   7,
                                                   120,
                                                   {162, 296},
                                                   6,
                                                   180,
                                                   {283, 296},
                                                   61,
                                                   "Gesture to the bottom.",
                                                   {190, 150},
                                                   180,
                                                   {230, 180}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialField, TheHandShowsTheSwipeOverAndOver) {
  Tutorial* t = startTutorial();
  advanceTo(t, 3);
  pf::Node* hand = t->childByTag(Tutorial::kTag_hand);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(fileOf(hand), "hand_right.png");
  EXPECT_EQ(hand->zOrder(), 11);
  EXPECT_EQ(hand->anchor(), (pf::Point{0.1f, 0.9f}));
  // Back at (160, 110) at scale 1, down to 0.7 in 0.3 s, over to (230, 110) in 0.6 s, and again:
  // the next round starts in the frame the move ends, so the end shows at most one step short.
  float smallest = 1, farthest = 0;
  std::vector<int> returns;
  pf::Point last = hand->position();
  for (int frame = 1; frame <= 100; ++frame) {
    tp.step();
    smallest = std::min(smallest, hand->scale());
    farthest = std::max(farthest, hand->position().x);
    // The hand stays at its start while it shrinks, so a return counts only in the frame it comes
    // back from elsewhere. A round of 0.9 s is 54 frames at 60 a second, and the next return, at
    // 108, falls outside the 100 frames watched.
    if (hand->position() == pf::Point{160, 110} && last != hand->position()) {
      returns.push_back(frame);
      EXPECT_EQ(hand->scale(), 1);
    }
    EXPECT_EQ(hand->position().y, 110);
    last = hand->position();
  }
  EXPECT_FLOAT_EQ(smallest, 0.7f);
  // The move covers 70 points in 0.6 s, or 36 frames, which is about 1.94 points a frame. The
  // tolerance is that one step plus a little for rounding.
  EXPECT_NEAR(farthest, 230, 70.0 / 36 + 1e-3);
  EXPECT_EQ(returns, (std::vector<int>{54}));  // 0.9 s a round
}

TEST_F(TutorialField, TheFourRunsCloseTheLineAndTheAreaIsCaptured) {
  Tutorial* t = startTutorial();
  advanceTo(t, 4);
  EXPECT_EQ(t->cursor()->color(), (pf::Color3B{255, 0, 0}));  // drawing
  EXPECT_FALSE(t->aura()->isVisible());
  advanceTo(t, 10);
  for (int tag : {4, 5, 6, 7}) EXPECT_NE(t->childByTag(tag), nullptr) << tag;
  // The down run goes from y 296 to y 243, which is 53 frames. After 52 the old area is still
  // there; the next frame moves the cursor to its end, swaps the area pictures and removes the
  // lines.
  tp.step(52);
  EXPECT_EQ(t->step(), 10);
  EXPECT_NE(t->childByTag(Tutorial::kTag_beforeArea), nullptr);
  tp.step();
  EXPECT_EQ(t->step(), 11);
  EXPECT_EQ(t->cursor()->position(), (pf::Point{162, 243}));
  EXPECT_EQ(t->cursor()->color(), (pf::Color3B{255, 255, 255}));
  EXPECT_TRUE(t->aura()->isVisible());
  pf::Node* after = t->childByTag(Tutorial::kTag_afterArea);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(fileOf(after), "tutorial_back_after_area.png");
  EXPECT_EQ(after->zOrder(), 3);
  EXPECT_EQ(after->anchor(), (pf::Point{0, 0}));
  EXPECT_EQ(after->position(), (pf::Point{112, 146}));
  for (int tag : {2, 4, 5, 6, 7}) EXPECT_EQ(t->childByTag(tag), nullptr) << tag;
  EXPECT_EQ(
      t->textLabel()->string(),
      "You’ve finished acquiring\nthe area. Good job. If you\nwant to cancel drawing aline,\nyou can just "
      "touch the screen.");
  EXPECT_TRUE(t->okMenu()->isVisible());
  EXPECT_FALSE(t->isTouchEnabled());
}

// Goes from the captured area to step 18 in one tutorial: first the two blinking arrows, then the
// cursor's endless loop, counted by frames, and last the tap that stops it. Each part depends on
// the frames spent before it, so an added frame shifts the later positions.
TEST_F(TutorialField, TheEdgeLoopGoesRoundTheHeldAreaUntilTheTap) {
  Tutorial* t = startTutorial();
  advanceTo(t, 12);
  EXPECT_EQ(t->textLabel()->string(),
            "Now I will tell you how to\nmove over the area you have\nalready acquired.");
  tp.tap(kTutorialOk);
  ASSERT_EQ(t->step(), 13);
  const struct {
    int tag;
    pf::Point at;
    float rotation;
  } blinking[] = {{13, {162, 283}, 0}, {14, {122, 243}, -90}};
  for (const auto& b : blinking) {
    pf::Node* arrow = t->childByTag(b.tag);
    ASSERT_NE(arrow, nullptr) << b.tag;
    EXPECT_EQ(fileOf(arrow), "arrow.png");
    EXPECT_EQ(arrow->position(), b.at);
    EXPECT_EQ(arrow->rotation(), b.rotation);
    EXPECT_FLOAT_EQ(arrow->scale(), 0.6f);
    EXPECT_EQ(arrow->zOrder(), 11);
  }
  // The test counts changes, not states, so it does not matter whether the arrow is visible at the
  // start. A change every 30 frames gives four in 120.
  int changes = 0;
  bool shown = t->childByTag(13)->isVisible();
  for (int i = 0; i < 120; ++i) {  // 0.5 s shown, 0.5 s hidden
    tp.step();
    if (t->childByTag(13)->isVisible() != shown) ++changes, shown = !shown;
  }
  EXPECT_EQ(changes, 4);

  tp.tap(kTutorialOk);
  ASSERT_EQ(t->step(), 14);
  EXPECT_EQ(t->childByTag(13), nullptr);
  EXPECT_EQ(t->childByTag(14), nullptr);
  EXPECT_EQ(t->childByTag(Tutorial::kTag_arrow)->position(), (pf::Point{220, 150}));
  swipe({-60, 0});
  ASSERT_EQ(t->step(), 15);

  // The loop by its frame, from (162, 243).
  const struct {
    // Counted from the swipe, at a point a frame along each side. The first side, x 162 to 113,
    // takes 49 frames; the second, y 243 to 146, takes 97, which gives 146. One round ends at
    // frame 638, so frame 687 is 638 + 49 and repeats the first corner.
    int frame;
    pf::Point cursor;
  } corners[] = {{49, {113, 243}},  {146, {113, 146}}, {241, {208, 146}}, {301, {208, 206}},
                 {375, {282, 206}}, {465, {282, 296}}, {585, {162, 296}}, {638, {162, 243}},
                 {639, {161, 243}}, {687, {113, 243}}, {688, {113, 242}}};
  int frame = 0;
  for (const auto& c : corners) {
    // Frame 345 lies between the corners at 301 and 375, so the loop stops there on the way to
    // check the OK. It steps 344 - 301 = 43 frames, then one more, and the line below runs the
    // remaining 30. `frame` is then past 344, so this happens once.
    if (frame < 345 && c.frame >= 345) {
      tp.step(344 - frame);
      frame = 344;
      EXPECT_EQ(t->step(), 15);
      EXPECT_FALSE(t->okMenu()->isVisible());
      int clicks = effectCount(kClick);
      // A tap takes no frame. If it did, the cursor would be a point ahead at every corner that
      // follows.
      tp.tap(kTutorialOk);  // hidden: no press
      EXPECT_EQ(effectCount(kClick), clicks);
      tp.step();
      frame = 345;
      EXPECT_EQ(t->step(), 16);
      EXPECT_TRUE(t->okMenu()->isVisible());
      EXPECT_EQ(t->textLabel()->string(),
                "If you want to stop while\nmoving, just touch the screen\nlightly.");
    }
    tp.step(c.frame - frame);
    frame = c.frame;
    EXPECT_EQ(t->cursor()->position(), c.cursor) << "loop frame " << c.frame;
  }
  EXPECT_EQ(t->step(), 16);  // no further OK comes from the loop

  tp.tap(kTutorialOk);
  ASSERT_EQ(t->step(), 17);
  EXPECT_FALSE(t->okMenu()->isVisible());
  // The cursor keeps moving through steps 16 and 17. It was at (113, 242) at frame 688, so three
  // more frames bring it to y 239, where the tap must stop it.
  tp.step(3);
  tp.tap(kSwipeFrom);
  ASSERT_EQ(t->step(), 18);
  pf::Point stopped = t->cursor()->position();
  EXPECT_EQ(stopped, (pf::Point{113, 239}));
  tp.step(30);
  EXPECT_EQ(t->cursor()->position(), stopped);
  EXPECT_EQ(t->textLabel()->string(), "Now I will explain the interface.");
  EXPECT_TRUE(t->okMenu()->isVisible());
  EXPECT_FALSE(t->isTouchEnabled());
}

TEST_F(TutorialField, TheLastOkGoesToTheTourOnceAndAPressWithTheGateShutStillClicks) {
  Tutorial* t = startTutorial();
  // Kept only to compare addresses after the change. The old scene is still running while the new
  // one is pending, so the two cannot share an address.
  pf::Scene* scene = tp.director().runningScene();
  advanceTo(t, 18);
  int clicks = effectCount(kClick);
  tp.tap(kTutorialOk);
  EXPECT_FALSE(t->isOkGateOpen());
  EXPECT_FALSE(t->okMenu()->isVisible());
  pf::Scene* next = tp.director().pendingScene();
  ASSERT_NE(next, nullptr);
  // Calls the handler directly, because the hidden button can no longer be pressed. The click
  // sounds again, which makes two with the tap, but the shut gate keeps the pending scene as it
  // was instead of building a second tour.
  t->menuAction(nullptr);  // a second press before the scene changes
  EXPECT_EQ(effectCount(kClick), clicks + 2);
  EXPECT_EQ(tp.director().pendingScene(), next);
  // The pending scene replaces the running one in the next frame, so the tour can be looked up
  // only after this step.
  tp.step();
  EXPECT_NE(tp.director().runningScene(), scene);
  EXPECT_NE(running<Tutorial2>(), nullptr);
}

}  // namespace
