/*
 * Runs a scripted lesson as a state machine on step_: the OK handler and the gesture handler each
 * look at the step, act on it and set the next one. An accepted swipe switches touch off and
 * schedules a per-frame cursor run; the end of a drawing run sets the next text and either starts
 * a new hand demonstration with touch on again or shows OK. After init the cursor moves only by
 * adding steps to its position, so the frame counts in the tables depend on one another.
 */
#include "front/tutorial.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "front/tutorial2.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

constexpr const char* kClick = "sound_buttonClick_Low.m4a";
constexpr const char* kDrawing = "sound_zeph_drawing.wav";

constexpr pf::Point kLeft{-1, 0}, kRight{1, 0}, kUp{0, 1}, kDown{0, -1};

// The demo hand and arrow that show the awaited swipe.
enum Demo { kDemo_right, kDemo_up, kDemo_left, kDemo_down, kDemo_edgeLeft };
struct DemoRow {
  pf::Point arrowAt;
  float arrowRotation;
  pf::Point handStart, handEnd;
  void (Tutorial::*backFirst)();
};
// Rows are in Demo order, since startDemo and backFirst index by it. The last row reuses
// backFirstLeft, which resets the hand to the start of the kDemo_left row; this works because both
// rows start at (230, 110), so the two starts must change together.
const DemoRow kDemos[] = {
    {{220, 150}, 90, {160, 110}, {230, 110}, &Tutorial::backFirstRight},
    {{190, 150}, 0, {230, 110}, {230, 180}, &Tutorial::backFirstUp},
    {{220, 150}, -90, {230, 110}, {160, 110}, &Tutorial::backFirstLeft},
    {{190, 150}, 180, {230, 180}, {230, 110}, &Tutorial::backFirstDown},
    {{220, 150}, -90, {230, 110}, {160, 110}, &Tutorial::backFirstLeft},
};

// The demo cursor's four runs, each drawing its line; after the last one the area is captured.
enum Move { kMove_right, kMove_up, kMove_left, kMove_down };
struct MoveRow {
  void (Tutorial::*action)(float);
  int lineTag;
  float lineRotation;
  pf::Point lineOffset;  // from the cursor: one point behind it
  pf::Point step;        // the cursor's move per frame
  int frames;
  int nextText;  // then, unless it is the last run
  int nextStep;
  int nextDemo;
};
// Rows are in Move order. From its place at (208, 206) the runs take the cursor to (282, 206),
// (282, 296), (162, 296) and (162, 243), where the edge loop takes over; changing one frame count
// shifts all that follows. Each nextStep has to be a step that awaitedGesture, or for the last row
// menuAction, handles.
const MoveRow kMoves[] = {
    {&Tutorial::rightMoveAction,
     Tutorial::kTag_rightLine,
     0,
     {-1, 0},
     kRight,
     74,
     kMyLocalKey_tutorialGestureTop,
     5,
     kDemo_up},
    {&Tutorial::upMoveAction,
     Tutorial::kTag_upLine,
     -90,
     {0, -1},
     kUp,
     90,
     kMyLocalKey_tutorialGestureLeft,
     7,
     kDemo_left},
    {&Tutorial::leftMoveAction,
     Tutorial::kTag_leftLine,
     180,
     {1, 0},
     kLeft,
     120,
     kMyLocalKey_tutorialGestureBottom,
     9,
     kDemo_down},
    {&Tutorial::downMoveAction,
     Tutorial::kTag_downLine,
     90,
     {0, 1},
     kDown,
     53,
     kMyLocalKey_tutorialAreaAcquired,
     11,
     -1},
};

// The loop along the held area's edge, by the loop's frame: runs up to and including lastFrame.
struct EdgeRun {
  int lastFrame;
  pf::Point step;
};
// The runs must cancel out, or the cursor would drift with each round. From (162, 243) it goes 49
// left, 97 down, 95 right, 60 up, 74 right, 90 up, 120 left and 53 down, which ends at (162, 243)
// again. The last four runs retrace the lines drawn before.
constexpr EdgeRun kEdgeLoop[] = {
    {49, kLeft},   {146, kDown}, {241, kRight}, {301, kUp},
    {375, kRight}, {465, kUp},   {585, kLeft},  {638, kDown},
};
// Must equal the lastFrame of the last run: a smaller value would restart the loop away from its
// starting point, a larger one would let the cursor stand still for the extra frames.
constexpr int kEdgeLoopFrames = 638;
// Frame 345 is the 44th of the run right that begins at frame 302, so the cursor is at (252, 206)
// when OK appears.
constexpr int kOkShowsAtLoopFrame = 345;

// What each swipe-awaiting step waits for.
int awaitedGesture(int step) {
  // Steps that wait for OK or run a drawing line have no case, so gestureAction ignores whatever
  // is swiped in them.
  switch (step) {
    case 3:
      return kGesture_right;
    case 5:
      return kGesture_up;
    case 7:
      return kGesture_left;
    case 9:
      return kGesture_down;
    case 14:
      return kGesture_left;
    case 17:
      return kGesture_tap;
    default:
      return kGesture_none;
  }
}

// The direction of a drag by its angle: [-45, 45) right, [45, 135) up, [-135, -45) down, else left.
int gestureOf(pf::Point d) {
  // With y pointing up, a drag of (24, 19) gives about 38 degrees and counts as right. Left needs
  // two tests because atan2 jumps from 180 to -180 degrees in the middle of that sector.
  double angle = std::atan2(double(d.y), double(d.x)) * 180 / std::numbers::pi;
  if (angle < -135) return kGesture_left;
  if (angle < -45) return kGesture_down;
  if (angle < 45) return kGesture_right;
  if (angle < 135) return kGesture_up;
  return kGesture_left;
}

// Returns null and adds nothing when the picture cannot be made; callers that cannot do without
// the sprite have to test for it.
pf::Sprite* addSprite(pf::Node* parent, const char* file, pf::Point at, int z, int tag) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s, z, tag);
  return s;
}

}  // namespace

pf::Scene* Tutorial::scene() {
  return pf::sceneWith<Tutorial>();
}

Tutorial* Tutorial::create() {
  return pf::createWith<Tutorial>();
}

// Fails when the base layer, cursor, text label or OK menu is missing, because later methods use
// those without a null test. aura_ and textBack_ may stay null and are tested wherever they are
// used.
bool Tutorial::init() {
  if (!Layer::init()) return false;
  addChild(TempAd::create(), TempAd::kZOrder);
  if (pf::Sprite* back = addSprite(this, "chapter1_backImg.png", {160, 240}, 1, kTag_back))
    back->setColor({50, 50, 50});
  if (pf::Sprite* before = addSprite(this, "tutorial_back_before_area.png", {112, 146}, 2, kTag_beforeArea))
    before->setAnchor({0, 0});
  cursor_ = addSprite(this, "zeph.png", {208, 206}, 8, kTag_cursor);
  if (!cursor_) return false;

  // As a child of the cursor the aura follows every move by itself. Its animation steps through
  // five 25-point squares at x 0 to 100, 0.1 seconds each, so a cycle takes half a second.
  aura_ = pf::Sprite::create("zeph_barrier.png", {100, 0, 25, 25});
  if (aura_) {
    pf::Size c = cursor_->contentSize();
    aura_->setPosition(c.width / 2, c.height / 2);
    cursor_->addChild(aura_);
    std::vector<pf::Rect> frames;
    for (int i = 0; i < 5; ++i) frames.push_back({float(25 * i), 0, 25, 25});
    aura_->runAction(pf::RepeatForever::create(
        pf::FrameAnimation::create(pf::Animation::fromRects("zeph_barrier.png", frames, 0.1f))));
  }

  const std::string font = RaziDodeData::getFont();
  if (pf::TrueTypeLabel* title = pf::TrueTypeLabel::create("TUTORIAL", font, 40)) {
    title->setOpacity(100);
    title->setPosition(160, 120);
    addChild(title, 13);
  }
  textLabel_ =
      pf::TrueTypeLabel::create(MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_tutorialGameIntro),
                                font, 15, {0, 0}, pf::HAlign::Left, pf::VAlign::Top);
  if (!textLabel_) return false;
  // The top left anchor, shared with the paper behind, keeps the upper edge at y 420 while texts
  // of different length grow downwards.
  textLabel_->setAnchor({0, 1});
  textLabel_->setPosition(20, 420);
  addChild(textLabel_, 13, kTag_text);
  pf::Size box = textLabel_->contentSize();
  textBack_ = pf::Sprite::create("whitePaper.png", {0, 0, box.width, box.height});
  if (textBack_) {
    textBack_->setColor({166, 166, 166});
    textBack_->setOpacity(150);
    textBack_->setAnchor({0, 1});
    textBack_->setPosition(textLabel_->position());
    addChild(textBack_, 12);
  }

  pf::ImageItem* ok = pf::ImageItem::create("tutorial_ok_normal.png", "tutorial_ok_selected.png", this,
                                            pf::sel(&Tutorial::menuAction));
  okMenu_ = pf::Menu::create(ok);
  if (!okMenu_) return false;
  okMenu_->setPosition(280, 310);
  okMenu_->setVisible(false);
  addChild(okMenu_, 14, kTag_ok);

  step_ = 0;
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

// OK stays hidden and its gate closed until the layer is on stage, so step 1 is the first one that
// can react to a press.
void Tutorial::onEnter() {
  Layer::onEnter();
  okMenu_->setVisible(true);
  okGate_ = true;
  step_ = 1;
}

// The string has to be set before the size is read, since the paper is cut to the new text's size.
void Tutorial::setText(int key) {
  textLabel_->setString(MyLocal::sharedInstance()->getLocalForKey(key));
  pf::Size box = textLabel_->contentSize();
  if (textBack_) textBack_->setTextureRect({0, 0, box.width, box.height});
}

// ---- OK

void Tutorial::menuAction(pf::Object*) {
  // The click is heard even when the gate is closed and the press has no effect.
  AudioEngine::sharedInstance()->playEffect(kClick);
  if (!okGate_) return;
  // Closed while a press is handled and reopened at the end, so a press arriving in between does
  // nothing. Step 18 returns without reopening it, which keeps a second press from replacing the
  // scene again.
  okGate_ = false;
  switch (step_) {
    case 1:
      setText(kMyLocalKey_tutorialControls);
      step_ = 2;
      break;
    case 2:
      okMenu_->setVisible(false);
      setText(kMyLocalKey_tutorialGestureRight);
      step_ = 3;
      startDemo(kDemo_right);
      setTouchEnabled(true);
      break;
    case 11:
      setText(kMyLocalKey_tutorialMoveIntro);
      step_ = 12;
      break;
    case 12:
      setText(kMyLocalKey_tutorialMoveAlongEdges);
      step_ = 13;
      addBlinkingArrows();
      break;
    case 13:
      okMenu_->setVisible(false);
      removeChildByTag(kTag_blinkUp);
      removeChildByTag(kTag_blinkLeft);
      setText(kMyLocalKey_tutorialMoveLeft);
      step_ = 14;
      startDemo(kDemo_edgeLeft);
      setTouchEnabled(true);
      break;
    case 16:
      // The cursor keeps circling here: movingAction stays scheduled through steps 15, 16 and 17
      // until the tap.
      okMenu_->setVisible(false);
      setText(kMyLocalKey_tutorialTouchScreen);
      step_ = 17;
      setTouchEnabled(true);
      break;
    case 18:
      okMenu_->setVisible(false);
      if (pf::Scene* tour = Tutorial2::scene()) pf::Director::shared()->replaceScene(tour);
      return;
    default:
      return;  // no OK is awaited: the gate stays closed
  }
  okGate_ = true;
}

// ---- swipes

void Tutorial::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool Tutorial::touchBegan(pf::Touch& touch) {
  pf::Point p = touch.location();
  if (!(p.x > 0 && p.x < kAreaWidth && p.y > 0 && p.y < kAreaHeight)) return false;
  // The start point is kept for the whole touch, so touchMoved measures the total offset and not
  // the last small movement.
  touchStart_ = p;
  gestureTaken_ = false;
  return true;
}

void Tutorial::touchMoved(pf::Touch& touch) {
  pf::Point d = touch.location() - touchStart_;
  // Every further move beyond the limit is judged again, so a drag that first went the wrong way
  // is still accepted once its total offset points the awaited way. An offset of exactly 30 is not
  // yet a swipe.
  if (d.length() <= kSwipeLength) return;
  AudioEngine::sharedInstance()->playEffect(kDrawing);
  gestureAction(gestureOf(d));
}

void Tutorial::touchEnded(pf::Touch&) {
  // A drag that was recognised, even in a wrong direction, has set gestureTaken_ and does not also
  // count as a tap.
  if (!gestureTaken_) gestureAction(kGesture_tap);
}

void Tutorial::gestureAction(int code) {
  // Set before the test below, so that a rejected swipe is remembered too.
  gestureTaken_ = true;
  if (code == kGesture_none || code != awaitedGesture(step_)) return;
  // Touch stays off while the cursor runs. finishMove turns it on for the next swipe, and
  // menuAction does so after an OK.
  setTouchEnabled(false);
  removeChildByTag(kTag_hand);
  removeChildByTag(kTag_arrow);
  switch (step_) {
    case 3:
      step_ = 4;
      // The cursor is red and without its aura while it draws; capture restores both.
      cursor_->setColor({255, 0, 0});
      if (aura_) aura_->setVisible(false);
      startMove(kMove_right);
      break;
    case 5:
      step_ = 6;
      startMove(kMove_up);
      break;
    case 7:
      step_ = 8;
      startMove(kMove_left);
      break;
    case 9:
      step_ = 10;
      startMove(kMove_down);
      break;
    case 14:
      step_ = 15;
      loopCount_ = 0;
      schedule(pf::sel(&Tutorial::movingAction));
      break;
    case 17:
      unschedule(pf::sel(&Tutorial::movingAction));
      step_ = 18;
      setText(kMyLocalKey_tutorialInterface);
      okMenu_->setVisible(true);
      break;
    default:
      break;
  }
}

// ---- demonstrations

void Tutorial::startDemo(int demo) {
  const DemoRow& row = kDemos[demo];
  if (pf::Sprite* arrow = addSprite(this, "arrow.png", row.arrowAt, 11, kTag_arrow))
    arrow->setRotation(row.arrowRotation);
  pf::Sprite* hand = addSprite(this, "hand_right.png", row.handStart, 11, kTag_hand);
  if (!hand) return;
  hand->setAnchor({0.1f, 0.9f});
  // Both actions aim at absolute values, so each 0.9 second round must begin by resetting the
  // hand; without the callback the second round would have nothing left to change.
  hand->runAction(pf::RepeatForever::create(pf::Sequence::create({
      pf::CallMember::create(this, pf::sel(row.backFirst)),
      pf::ScaleTo::create(0.3f, 0.7f),
      pf::MoveTo::create(0.6f, row.handEnd),
  })));
}

void Tutorial::backFirst(int demo) {
  // The hand is looked up by tag because gestureAction removes it once the swipe is accepted.
  if (pf::Node* hand = childByTag(kTag_hand)) {
    hand->setScale(1);
    hand->setPosition(kDemos[demo].handStart);
  }
}

// The callback passes no argument, so each direction has a wrapper that supplies its table index.
// The scheduled move actions below do the same.
void Tutorial::backFirstRight() {
  backFirst(kDemo_right);
}
void Tutorial::backFirstUp() {
  backFirst(kDemo_up);
}
void Tutorial::backFirstLeft() {
  backFirst(kDemo_left);
}
void Tutorial::backFirstDown() {
  backFirst(kDemo_down);
}

void Tutorial::addBlinkingArrows() {
  const struct {
    pf::Point offset;
    float rotation;
    int tag;
  } arrows[] = {{{0, 40}, 0, kTag_blinkUp}, {{-40, 0}, -90, kTag_blinkLeft}};
  for (const auto& a : arrows) {
    // The cursor rests at (162, 243) at this point, which puts the arrows at (162, 283) and (122,
    // 243).
    pf::Sprite* arrow = addSprite(this, "arrow.png", cursor_->position() + a.offset, 11, a.tag);
    if (!arrow) continue;
    arrow->setScale(0.6f);
    arrow->setRotation(a.rotation);
    arrow->runAction(pf::RepeatForever::create(pf::Sequence::create(
        {pf::Delay::create(0.5f), pf::Hide::create(), pf::Delay::create(0.5f), pf::Show::create()})));
  }
}

// ---- the demo cursor

void Tutorial::startMove(int move) {
  const MoveRow& row = kMoves[move];
  if (pf::Sprite* line = pf::Sprite::create("path_empty.png")) {
    // Anchored at its left end and turned towards the run, the line can grow by its x scale alone
    // while its start stays fixed.
    line->setAnchor({0, 0.5f});
    line->setPosition(cursor_->position() + row.lineOffset);
    line->setRotation(row.lineRotation);
    addChild(line, row.lineTag, row.lineTag);
  }
  moveCount_[move] = 0;
  schedule(pf::sel(row.action));
}

void Tutorial::runMove(int move) {
  const MoveRow& row = kMoves[move];
  int n = ++moveCount_[move];
  cursor_->setPosition(cursor_->position() + row.step);
  // The scale grows by 1 every second frame, so the 74 frames of the run right take it from 1 to
  // 38.
  if (n % 2 == 0)
    if (pf::Node* line = childByTag(row.lineTag)) line->setScaleX(line->scaleX() + 1);
  if (n > row.frames - 1) {
    unschedule(pf::sel(row.action));
    finishMove(move);
  }
}

void Tutorial::finishMove(int move) {
  const MoveRow& row = kMoves[move];
  // The last run has no demonstration to follow: its nextDemo is -1 and must not reach startDemo,
  // which would index the table with it.
  if (move == kMove_down) {
    capture();
    setText(row.nextText);
    step_ = row.nextStep;
    okMenu_->setVisible(true);
    return;
  }
  setText(row.nextText);
  step_ = row.nextStep;
  startDemo(row.nextDemo);
  setTouchEnabled(true);
}

void Tutorial::capture() {
  cursor_->setColor({255, 255, 255});
  if (aura_) aura_->setVisible(true);
  if (pf::Sprite* after = addSprite(this, "tutorial_back_after_area.png", {112, 146}, 3, kTag_afterArea))
    after->setAnchor({0, 0});
  // The drawn lines lie above the new area picture, at z 4 to 7 against 3, and would remain
  // visible on it if they were not removed.
  for (int tag : {kTag_beforeArea, kTag_rightLine, kTag_upLine, kTag_leftLine, kTag_downLine})
    removeChildByTag(tag);
}

void Tutorial::rightMoveAction(float) {
  runMove(kMove_right);
}
void Tutorial::upMoveAction(float) {
  runMove(kMove_up);
}
void Tutorial::leftMoveAction(float) {
  runMove(kMove_left);
}
void Tutorial::downMoveAction(float) {
  runMove(kMove_down);
}

void Tutorial::movingAction(float) {
  int n = ++loopCount_;
  for (const EdgeRun& run : kEdgeLoop)
    if (n <= run.lastFrame) {
      cursor_->setPosition(cursor_->position() + run.step);
      break;
    }
  // The step test limits this to the first round; on later rounds it would overwrite the text of
  // step 17 and bring OK back.
  if (n == kOkShowsAtLoopFrame && step_ == 15) {
    setText(kMyLocalKey_tutorialStopMoving);
    step_ = 16;
    okMenu_->setVisible(true);
  }
  // Back to 0, so the next frame counts as 1 and begins the first run again.
  if (n >= kEdgeLoopFrames) loopCount_ = 0;
}
