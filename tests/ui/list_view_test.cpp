// The list view: lazy cells, dragging, flick inertia, spring-back, clipping and cell taps.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/audio_engine.h"
#include "platform/scene/menu.h"
#include "ui/nv_table_view.h"
#include "ui_fixture.h"

namespace {

// The owner: a factory of 80-point cells (160 px at content scale 2) that reads the tag node.
class ListOwner : public pf::Object {
 public:
  NVTableViewCell* makeCell(pf::Node* tagNode) {
    made.push_back(tagNode->tag());
    NVTableViewCell* c = NVTableViewCell::create(this, pf::sel(&ListOwner::tapped), "cell.png");
    if (c) c->cellText = "cell " + std::to_string(tagNode->tag());
    return c;
  }
  void tapped(const std::string& text, t_ButtonCode code) { taps.emplace_back(text, code); }

  std::vector<int> made;
  std::vector<std::pair<std::string, t_ButtonCode>> taps;
};

class ListViewTest : public UiTest {
 protected:
  NVTableView* makeView(int count, float width = 264) {
    NVTableView* v = NVTableView::create(10, 100, width, 88, &owner, pf::sel(&ListOwner::makeCell));
    scene->addChild(v);
    v->loadTable(count);
    tp.step();
    return v;
  }
  static std::vector<float> leftEdges(const NVTableView* v) {
    std::vector<float> out;
    for (const NVTableViewCell* c : v->cells()) out.push_back(c->position().x - c->contentSize().width / 2);
    return out;
  }
  static std::vector<int> indices(const NVTableView* v) {
    std::vector<int> out;
    for (const NVTableViewCell* c : v->cells()) out.push_back(c->cellIndex);
    return out;
  }
  // Touch points in the scene; the view's box starts at (10, 100).
  static pf::Point at(float xInView) { return {10 + xInView, 140}; }

  ListOwner owner;
};

TEST_F(ListViewTest, CellLayout) {
  struct Case {
    int count;
    std::vector<float> edges;
  } cases[] = {
      {0, {}},
      {3, {1, 82, 163}},
      {10, {1, 82, 163, 244, 325}},  // the fifth is the first beyond the right edge
  };
  for (const Case& c : cases) {
    NVTableView* v = makeView(c.count);
    EXPECT_EQ(leftEdges(v), c.edges) << c.count;
    for (const NVTableViewCell* cell : v->cells()) EXPECT_EQ(cell->position().y, 44);
    v->removeFromParent();
  }
}

TEST_F(ListViewTest, AnEmptyListOnlyStopsAnimations) {
  NVTableView* v = makeView(0);
  tp.touchDown(at(100));
  tp.touchMove(at(40));
  tp.touchUp(at(40));
  tp.step(3);
  EXPECT_TRUE(v->cells().empty());
  EXPECT_FALSE(v->isAnimating());
  EXPECT_TRUE(owner.made.empty());
}

TEST_F(ListViewTest, DraggingAcrossALongListKeepsOnlyTheVisibleCells) {
  NVTableView* v = makeView(100);
  for (int round = 0; round < 10; ++round) {  // 2300 points leftwards, slowly (no flick)
    float x = 250;
    tp.touchDown(at(x));
    tp.step(30);
    while (x > 20) {
      tp.touchMove(at(x -= 10));
      std::vector<int> idx = indices(v);
      ASSERT_FALSE(idx.empty());
      for (size_t k = 1; k < idx.size(); ++k) ASSERT_EQ(idx[k], idx[k - 1] + 1);
      ASSERT_LE(idx.size(), 6u);  // 264 points show at most five 80-point cells, plus one beyond
    }
    tp.step(30);
    tp.touchUp(at(x));
  }
  EXPECT_GT(indices(v).front(), 20);
  EXPECT_LT(owner.made.size(), 100u);
}

TEST_F(ListViewTest, FlickSpeedIsMeasuredOverTheWholeTouch) {
  struct Case {
    const char* name;
    int wait;     // frames held still after touch-down
    float dx;     // total finger movement, in 10-point moves one frame apart
    float speed;  // the inertia started, 0 for none
  } cases[] = {
      // A frame is 1/60 s: -50 points over 11 frames is -2.73 points per 10 ms.
      {"below 3", 6, -50, 0},
      {"3 or more", 4, -50, -1},                   // over 9 frames: -3.33, truncated -3, speed -1
      {"fast", 1, -40, -2},                        // over 5 frames: -4.8, truncated -4, speed -2
      {"fast last move, slow touch", 60, -20, 0},  // over 62 frames: -0.19
  };
  for (const Case& c : cases) {
    NVTableView* v = makeView(10);
    float x = 200;
    tp.touchDown(at(x));
    tp.step(c.wait);
    for (float moved = 0; std::fabs(moved) < std::fabs(c.dx); moved += c.dx > 0 ? 10 : -10) {
      tp.step();
      x += c.dx > 0 ? 10 : -10;
      tp.touchMove(at(x));
    }
    tp.touchUp(at(x));
    EXPECT_EQ(v->inertiaSpeed(), c.speed) << c.name;
    v->removeFromParent();
    tp.step();
  }
}

TEST_F(ListViewTest, NoTimeBetweenDownAndUpStartsNoFlick) {
  NVTableView* v = makeView(10);
  tp.touchDown(at(200));
  tp.touchMove(at(190));
  tp.touchUp(at(190));  // the same microsecond
  tp.step(2);
  EXPECT_EQ(v->inertiaSpeed(), 0);
  EXPECT_FALSE(v->isAnimating());
  EXPECT_EQ(leftEdges(v).front(), -9);
}

TEST_F(ListViewTest, AFlickAcrossASecondBoundaryKeepsItsDirection) {
  NVTableView* v = makeView(10);
  tp.clock().set(1767225600);
  tp.clock().advance(0.99);
  tp.touchDown(at(200));
  tp.step();
  for (float x : {190, 180, 170, 160}) {
    tp.step();
    tp.touchMove(at(x));
  }
  tp.touchUp(at(160));  // 5 frames later, in the next second: -4.8 points per 10 ms
  EXPECT_EQ(v->inertiaSpeed(), -2);
  float before = leftEdges(v).front();
  tp.step();
  EXPECT_LT(leftEdges(v).front(), before);  // still moving left
}

TEST_F(ListViewTest, InertiaDecaysByATenthEachFrame) {
  NVTableView* v = makeView(10);
  tp.touchDown(at(200));
  tp.step();
  for (float x : {190, 180, 170, 160}) {
    tp.step();
    tp.touchMove(at(x));
  }
  tp.touchUp(at(160));  // -4.8 points per 10 ms: speed -2
  float edge = leftEdges(v).front();
  std::vector<float> steps;
  for (int i = 0; i < 3; ++i) {
    tp.step();
    steps.push_back(leftEdges(v).front() - edge);
    edge = leftEdges(v).front();
  }
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_NEAR(steps[0], -1.9f, 1e-4);
  EXPECT_NEAR(steps[1], -1.8f, 1e-4);
  EXPECT_NEAR(steps[2], -1.7f, 1e-4);
  EXPECT_TRUE(tp.stepUntil([&] { return !v->isAnimating(); }, 60));
  EXPECT_EQ(v->inertiaSpeed(), 0);
}

TEST_F(ListViewTest, LeftSpringBackClosesTheGapTenPointsAFrameThenExactly) {
  NVTableView* v = makeView(10);
  tp.touchDown(at(100));
  tp.step(30);
  for (float x : {110, 120, 130, 135}) tp.touchMove(at(x));
  tp.step(30);
  tp.touchUp(at(135));  // the first cell's left edge now at 36
  std::vector<float> edges;
  for (int i = 0; i < 5; ++i) {
    tp.step();
    edges.push_back(leftEdges(v).front());
  }
  EXPECT_EQ(edges, (std::vector<float>{26, 16, 6, 0, 0}));
  EXPECT_FALSE(v->isAnimating());
}

TEST_F(ListViewTest, RightSpringBackAtTheEndOfTheList) {
  NVTableView* v = makeView(5);  // 405 points of cells in 264
  tp.touchDown(at(250));
  tp.step(30);
  float x = 250;
  for (int i = 0; i < 18; ++i) tp.touchMove(at(x -= 10));  // 180 points leftwards
  tp.step(30);
  tp.touchUp(at(x));
  const NVTableViewCell* last = v->cells().back();
  ASSERT_EQ(last->cellIndex, 4);
  auto gap = [&] { return 264 - (last->position().x + last->contentSize().width / 2); };
  EXPECT_EQ(gap(), 39);  // the strip's right end: 405 - 180 = 225
  std::vector<float> gaps;
  for (int i = 0; i < 5; ++i) {
    tp.step();
    gaps.push_back(gap());
  }
  EXPECT_EQ(gaps, (std::vector<float>{29, 19, 9, 0, 0}));
}

TEST_F(ListViewTest, ATouchThatBeganOutsideTheBoxIsIgnored) {
  NVTableView* v = makeView(10);
  // An earlier touch inside leaves its start behind.
  tp.touchDown(at(200));
  tp.touchUp(at(200));
  tp.step(2);
  std::vector<float> before = leftEdges(v);
  tp.touchDown({5, 300});  // outside the box
  tp.step();
  tp.touchMove({300, 300});
  tp.touchMove(at(150));
  tp.touchUp(at(100));
  tp.step(5);
  EXPECT_EQ(leftEdges(v), before);
  EXPECT_EQ(v->inertiaSpeed(), 0);
  EXPECT_FALSE(v->isAnimating());
}

TEST_F(ListViewTest, DrawingIsClippedToTheViewInDevicePixels) {
  DataStorageHub::sharedInstance()->screenScale = 1.125f;  // a 720 x 1280 screen
  DataStorageHub::sharedInstance()->letterboxOffset = {0, 100};
  NVTableView* v = NVTableView::create(10.3f, 20.7f, 264, 88, &owner, pf::sel(&ListOwner::makeCell));
  scene->addChild(v);
  v->loadTable(3);
  tp.step();
  std::vector<std::vector<int>> scissors;
  for (const auto& op : tp.renderer().ops())
    if (op.kind == pf::RecordingRenderer::Kind::ScissorOn)
      scissors.push_back({op.scissor[0], op.scissor[1], op.scissor[2], op.scissor[3]});
  // p = 2 x 1.125: floor(23.175), floor(46.575 + 100), ceil(594), ceil(198)
  EXPECT_EQ(scissors, (std::vector<std::vector<int>>{{23, 146, 594, 198}}));
}

TEST_F(ListViewTest, ATapOnACellButtonReportsTextAndCode) {
  struct Case {
    int mode;
    bool clicks;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  NVTableView* v = makeView(3);
  for (const Case& c : cases) {
    AudioEngine::sharedInstance()->initMusicOnOff(c.mode);
    tp.sound().reset();
    NVTableViewCell* cell = v->cells()[1];
    cell->buttonCode = 7;
    cell->menuAction(nullptr);
    bool clicked = false;
    for (const std::string& call : tp.sound().state().calls)
      clicked |= call.find("sound_buttonClick_Low.m4a") != std::string::npos;
    EXPECT_EQ(clicked, c.clicks) << c.mode;
  }
  EXPECT_EQ(owner.taps, (std::vector<std::pair<std::string, t_ButtonCode>>(3, {"cell 1", 7})));
}

// The owner's cells carry a menu button wired to menuAction, as the game's cells do.
class ButtonOwner : public ListOwner {
 public:
  NVTableViewCell* makeButtonCell(pf::Node* tagNode) {
    NVTableViewCell* c = makeCell(tagNode);
    if (!c) return nullptr;
    c->buttonCode = 10 + tagNode->tag();
    pf::Menu* m = pf::Menu::create(
        pf::ImageItem::create("cell.png", "cell.png", c, pf::sel(&NVTableViewCell::menuAction)));
    m->setPosition(40, 30);  // over the whole cell
    c->addChild(m);
    return c;
  }
};

// The list listens below the menus without swallowing, so a cell's own button still gets the tap.
TEST_F(ListViewTest, ATapReachesTheButtonOfTheCellUnderIt) {
  ButtonOwner buttons;
  NVTableView* v = NVTableView::create(10, 100, 264, 88, &buttons, pf::sel(&ButtonOwner::makeButtonCell));
  scene->addChild(v);
  v->loadTable(3);
  tp.step();
  std::vector<float> before = leftEdges(v);
  tp.tap(at(122));  // cell 1 spans 82..161 of the view
  tp.step();
  EXPECT_EQ(buttons.taps, (std::vector<std::pair<std::string, t_ButtonCode>>{{"cell 1", 11}}));
  EXPECT_EQ(leftEdges(v), before);
}

}  // namespace
