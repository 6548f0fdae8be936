// The popup base, the touch blocker, the letterbox sides and the two hint widgets.
#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "ui/bounding_box.h"
#include "ui/nv_table_view.h"
#include "ui/point_to_arrow.h"
#include "ui/popup_animation_base.h"
#include "ui/screen_side.h"
#include "ui/touch_suction.h"
#include "ui_fixture.h"

namespace {

// A node that is null, not a sprite or without a texture gives "", so a wrong child shows up as a
// failed comparison, not a crash.
std::string fileOf(const pf::Node* n) {
  auto* s = dynamic_cast<const pf::Sprite*>(n);
  return s && s->texture() ? s->texture()->key() : "";
}

// ---- PopupAnimationBase

class TestPopup : public PopupAnimationBase {
 public:
  // Counts the calls before leaving the parent, so the test can tell one removal from two.
  // Removing the popup drops the scene's reference, which is why the test holds its own.
  void removeSelf() override {
    ++removals;
    removeFromParent(true);
  }
  int removals = 0;
};

// One step is a sixtieth of a second, so the tenth of a second is six frames: five steps leave the
// popup in place and the sixth removes it. The Ref keeps it alive afterwards, when removals and
// scale are read.
TEST_F(UiTest, PopdownRemovesThePopupOnceAfterATenthOfASecond) {
  pf::Ref<TestPopup> popup(pf::createWith<TestPopup>());
  scene->addChild(popup.get());
  tp.step();
  popup->startPopdownAnimation();
  popup->startPopdownAnimation();  // a double tap
  EXPECT_TRUE(popup->isPopAnimating);
  tp.step(5);
  EXPECT_EQ(popup->removals, 0);
  tp.step(1);
  EXPECT_EQ(popup->removals, 1);
  EXPECT_FLOAT_EQ(popup->scale(), 0.1f);
  // Long enough for a second animation from the double tap to finish, had one been started; the
  // count must stay at 1.
  tp.step(10);
  EXPECT_EQ(popup->removals, 1);
  popup->endPopAnimation();
  EXPECT_FALSE(popup->isPopAnimating);
}

// ---- TouchSuction

// A touch handler at a chosen priority that counts the touches it gets.
class Listener : public pf::Layer {
 public:
  explicit Listener(int p) : priority(p) {}
  // Returning true claims the touch, yet the menu is still clicked in the first tap below:
  // registered with false, the listener lets touches go on to later handlers.
  bool touchBegan(pf::Touch&) override {
    ++began;
    return true;
  }
  void registerTouches() override { pf::Director::shared()->touches().add(this, priority, false); }
  int priority;
  int began = 0;
};

// Serves as the target of both callbacks: the menu item's click and the list's request for a cell.
class Clicks : public pf::Object {
 public:
  void clicked(pf::Object*) { ++count; }
  NVTableViewCell* makeCell(pf::Node*) { return NVTableViewCell::create("cell.png"); }
  int count = 0;
};

TEST_F(UiTest, TouchSuctionBlocksMenusAndListsButNotEarlierHandlers) {
  Clicks clicks;
  pf::Menu* menu =
      pf::Menu::create(pf::ImageItem::create("cell.png", "cell.png", &clicks, pf::sel(&Clicks::clicked)));
  ASSERT_NE(menu, nullptr);
  menu->setPosition(60, 40);  // the item's centre
  scene->addChild(menu);
  // The list covers y from 200 to 288, so the drag at y 240 further down lands on it and the taps
  // at y 40 do not.
  NVTableView* list = NVTableView::create(0, 200, 264, 88, &clicks, pf::sel(&Clicks::makeCell));
  scene->addChild(list);
  list->loadTable(10);
  // Created with one reference of its own; the scene takes another in addChild, and the release
  // after it leaves the scene as owner.
  auto* early = new Listener(-200);
  early->init();
  early->setTouchEnabled(true);
  scene->addChild(early);
  early->release();
  tp.step();

  tp.tap({60, 40});
  ASSERT_EQ(clicks.count, 1);  // the menu works before the blocker is shown

  TouchSuction* block = TouchSuction::create();
  ASSERT_NE(block, nullptr);
  scene->addChild(block, 100);
  tp.step();
  // Read after the first tap, so the difference taken later counts just the touches made under the
  // blocker.
  int earlyBefore = early->began;
  float listEdge = list->cells().front()->position().x;
  tp.tap({60, 40});
  // A drag of 40 points to the left. If it got through to the list, the first cell would move away
  // from listEdge.
  tp.touchDown({100, 240});
  tp.touchMove({60, 240});
  tp.touchUp({60, 240});
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(list->cells().front()->position().x, listEdge);
  // One touch began with the tap and one with the drag; moves are not counted.
  EXPECT_EQ(early->began, earlyBefore + 2);

  // With the blocker gone the same tap must reach the menu again, which shows that its touch
  // registration went with it.
  block->removeSelf();
  tp.step();
  tp.tap({60, 40});
  EXPECT_EQ(clicks.count, 2);
}

// The children are looked up by index, so the order in which the blocker adds them is part of what
// is tested: shade, spinner, text.
TEST_F(UiTest, TouchSuctionContent) {
  TouchSuction* block = TouchSuction::create();
  scene->addChild(block);
  tp.step();
  ASSERT_EQ(block->childCount(), 3u);
  auto* shade = dynamic_cast<pf::Sprite*>(block->children()[0]);
  auto* spinner = dynamic_cast<pf::Sprite*>(block->children()[1]);
  auto* text = dynamic_cast<pf::Sprite*>(block->children()[2]);
  ASSERT_TRUE(shade && spinner && text);
  EXPECT_EQ(fileOf(shade), "whitePaper.png");
  EXPECT_EQ(shade->opacity(), 170);
  // The components are summed as int, so a total of 0 means that each one is 0: the white picture
  // is tinted black.
  EXPECT_EQ(shade->color().r + shade->color().g + shade->color().b, 0);
  EXPECT_EQ(shade->position(), (pf::Point{160, 240}));
  EXPECT_EQ(fileOf(spinner), "loading_animation.png");
  EXPECT_EQ(spinner->position(), (pf::Point{145, 240}));
  EXPECT_EQ(fileOf(text), "loading_text.png");
  EXPECT_EQ(text->position(), (pf::Point{168, 170}));
  // Five frames of 0.1 s, row by row: the fourth starts the second row.
  std::vector<pf::Rect> frames;
  // The sheet is 840x500 pixels, or 420x250 points at scale 2, and holds three columns of 140 and
  // two rows of 125. The rectangle is read before each step of six frames, so frames[3] is taken
  // after 18 frames, and the last check comes after 30, when the fifth picture has given way to
  // the first.
  for (int i = 0; i < 5; ++i) {
    frames.push_back(spinner->textureRect());
    tp.step(6);
  }
  EXPECT_EQ(frames[3].origin, (pf::Point{0, 125}));
  EXPECT_EQ(frames[4].origin, (pf::Point{140, 125}));
  EXPECT_EQ(spinner->textureRect().origin, (pf::Point{0, 0}));  // and round again
}

// ---- ScreenSide

struct SideCase {
  // Device frame in pixels, passed to the platform as framePx.
  pf::Size frame;
  const char* file;  // "" for none
  // One entry per child in the order they were added; rotation runs parallel to it.
  std::vector<pf::Point> at;
  std::vector<float> rotation;
};

// Names the cases by their frame (the default printout shows raw bytes, a pointer among them).
void PrintTo(const SideCase& c, std::ostream* os) {
  *os << c.frame.width << "x" << c.frame.height;
}

// Not built on UiTest: each case makes its own platform in the test body, because the frame size
// is given to the platform's constructor.
class ScreenSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(ScreenSideTest, SidesFollowTheFrameRatio) {
  const SideCase& c = GetParam();
  pf::TestPlatform::Options o;
  o.framePx = c.frame;
  pf::TestPlatform tp(o);
  tp.assets().add("screen_side_top.png", 640, 200);
  tp.assets().add("screen_side_left.png", 100, 960);
  ScreenSide* sides = ScreenSide::create();
  ASSERT_NE(sides, nullptr);
  std::vector<pf::Point> at;
  std::vector<float> rotation;
  for (const pf::Node* n : sides->children()) {
    // Not reached for the frames without sides. There the comparison of the collected positions
    // with an empty list proves that no child was added.
    EXPECT_EQ(fileOf(n), c.file);
    at.push_back(n->position());
    rotation.push_back(n->rotation());
  }
  EXPECT_EQ(at, c.at);
  EXPECT_EQ(rotation, c.rotation);
}

// The design ratio is 640/960, about 0.667. A frame of 480x800 is 0.6, narrower, so the sides go
// to the bottom and top; 768x1024 is 0.75, wider, so they go left and right. The last two frames
// match the ratio and need none. One picture serves both sides, turned by 180 degrees for one of
// them.
INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenSideTest,
    ::testing::Values(SideCase{{480, 800}, "screen_side_top.png", {{160, 0}, {160, 480}}, {180, 0}},
                      SideCase{{768, 1024}, "screen_side_left.png", {{0, 240}, {320, 240}}, {0, 180}},
                      SideCase{{640, 960}, "", {}, {}}, SideCase{{320, 480}, "", {}, {}}));

// ---- BoundingBox

TEST_F(UiTest, BoundingBoxBarsStandOutByHalfTheThicknessRoundedDown) {
  struct Case {
    int thickness;
    // Half the thickness by whole-number division: 3 gives 1 and 1 gives 0.
    float h2;
  } cases[] = {{3, 1}, {4, 2}, {1, 0}};
  for (const Case& c : cases) {
    BoundingBox* box = BoundingBox::create(pf::Rect{{20, 30}, {100, 50}}, c.thickness);
    ASSERT_EQ(box->childCount(), 4u);
    const float t = static_cast<float>(c.thickness);
    // Expected bars in child order: left, right, top, bottom. For thickness 3 the left bar is 53
    // long and starts at y 29, so it runs to 82, past both corners of a box that spans 30 to 80.
    struct Bar {
      pf::Size size;
      pf::Point anchor, at;
    } bars[] = {
        {{t, 50 + t}, {0.5f, 0}, {20, 30 - c.h2}},
        {{t, 50 + t}, {0.5f, 0}, {120, 30 - c.h2}},
        {{100 + t, t}, {0, 0.5f}, {20 - c.h2, 80}},
        {{100 + t, t}, {0, 0.5f}, {20 - c.h2, 30}},
    };
    for (int i = 0; i < 4; ++i) {
      const auto* s = dynamic_cast<const pf::Sprite*>(box->children()[i]);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->contentSize(), bars[i].size) << c.thickness << " bar " << i;
      EXPECT_EQ(s->anchor(), bars[i].anchor);
      EXPECT_EQ(s->position(), bars[i].at) << c.thickness << " bar " << i;
      EXPECT_EQ(s->color().r, 255);
      EXPECT_EQ(s->color().g + s->color().b, 0);
      EXPECT_EQ(fileOf(s), "whitePaper.png");
    }
  }
}

// ---- PointToArrow

class ArrowTest : public UiTest {
 protected:
  ArrowTest() {
    map = pf::Node::create();
    scene->addChild(map);
    hint = PointToArrow::create();
    scene->addChild(hint);
    // The hint takes the scroll offset from this layer, so it is set before a test calls check().
    hint->scrollLayer = map;
    tp.step();
  }
  // The target's place on the screen is layerX + targetX, on a screen 320 points wide. Calling
  // movingCheck() directly gives the new state at once, without a frame passing that would also
  // advance the blink.
  void check(float layerX, float targetX) {
    map->setPositionX(layerX);
    hint->targetX = targetX;
    hint->movingCheck();
  }
  // Null arrows are left out, so an empty result means that no arrows exist.
  std::vector<float> arrowXs() const {
    std::vector<float> xs;
    for (const pf::Sprite* a : {hint->arrow1, hint->arrow2, hint->arrow3})
      if (a) xs.push_back(a->position().x);
    return xs;
  }
  pf::Node* map = nullptr;
  PointToArrow* hint = nullptr;
};

TEST_F(ArrowTest, StateAndPlacement) {
  // State 1 means the target is off to the left, -1 off to the right, 0 in view with both edges
  // included: -100 + 99 is -1 and just outside, -100 + 420 is 320 and still inside. On either side
  // arrow 1 is the innermost and arrow 3 the nearest to the edge.
  struct Case {
    float layerX, targetX;
    int state;
    std::vector<float> xs;  // the picture is 15 points wide
    bool flipped;
  } cases[] = {
      {-100, 100, 0, {}, false},                // the screen's exact left edge
      {-100, 420, 0, {}, false},                // the exact right edge
      {-100, 99, 1, {45, 30, 15}, true},        // beyond the left side: arrows at the left edge
      {-100, 421, -1, {275, 290, 305}, false},  // beyond the right side
      {0, 0, 0, {}, false},
  };
  // All cases use the same hint in turn, so the arrows of one case must be gone or replaced by the
  // next.
  for (const Case& c : cases) {
    check(c.layerX, c.targetX);
    EXPECT_EQ(hint->arrowState, c.state) << c.targetX;
    EXPECT_EQ(arrowXs(), c.xs) << c.targetX;
    EXPECT_EQ(hint->childCount(), c.xs.size());
    if (hint->arrow1) {
      EXPECT_EQ(hint->arrow1->isFlipX(), c.flipped);
      EXPECT_EQ(hint->arrow1->position().y, 240);
      EXPECT_EQ(fileOf(hint->arrow1), "left_animation.png");
    }
  }
}

TEST_F(ArrowTest, RepeatedChecksKeepTheRunningBlink) {
  check(0, -50);
  pf::Sprite* first = hint->arrow1;
  tp.step(9);  // 0.15 s into the cycle: arrow 1 is half faded, arrow 2 faded in and fading
  uint8_t a1 = hint->arrow1->opacity(), a2 = hint->arrow2->opacity();
  EXPECT_LT(a1, 255);
  EXPECT_GT(a1, 0);
  for (int i = 0; i < 5; ++i) check(static_cast<float>(i), -50);  // still off to the left
  // The same sprite with unchanged opacity shows that a check with the same result neither
  // rebuilds the arrows nor restarts their fades.
  EXPECT_EQ(hint->arrow1, first);
  EXPECT_EQ(hint->arrow1->opacity(), a1);
  EXPECT_EQ(hint->arrow2->opacity(), a2);
  EXPECT_EQ(hint->childCount(), 3u);
  tp.step(1);
  EXPECT_LT(hint->arrow1->opacity(), a1);  // the fade goes on
}

TEST_F(ArrowTest, TheLightRunsAlongTheArrows) {
  check(0, 500);
  std::vector<std::vector<int>> opacity;
  // Samples before each step of six frames, so opacity[k] belongs to time k * 0.1 s; opacity[6] is
  // one full cycle of 0.6 s after the start.
  for (int frame = 0; frame <= 36; frame += 6) {
    opacity.push_back({hint->arrow1->opacity(), hint->arrow2->opacity(), hint->arrow3->opacity()});
    tp.step(6);
  }
  // At 0.1 s steps: arrow 2 is lit at 0.1, arrow 3 at 0.2, arrow 1 again at 0.6.
  EXPECT_EQ(opacity[0], (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(opacity[1][1], 255);
  EXPECT_EQ(opacity[2][2], 255);
  EXPECT_EQ(opacity[6][0], 255);
}

TEST_F(ArrowTest, SwitchingSidesReplacesTheArrowsAndComingIntoViewRemovesThem) {
  check(0, -50);
  // Holds the old arrow after its removal. Its parent can then still be read, and its address
  // cannot be reused for the new arrow, which would spoil the comparison.
  pf::Ref<pf::Sprite> leftSet(hint->arrow1);
  check(0, 500);
  EXPECT_EQ(hint->arrowState, -1);
  EXPECT_NE(hint->arrow1, leftSet.get());
  EXPECT_EQ(leftSet->parent(), nullptr);
  EXPECT_EQ(hint->childCount(), 3u);
  check(0, 160);
  EXPECT_EQ(hint->arrowState, 0);
  EXPECT_EQ(hint->childCount(), 0u);
  EXPECT_EQ(hint->arrow1, nullptr);
}

}  // namespace
