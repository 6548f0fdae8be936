// Children order, tags, and the conversions between a node's space and the world.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/layer.h"
#include "stage_fixture.h"

using probe::Probe;

namespace {

std::string names(const pf::Node* parent) {
  std::string s;
  // The cast is unchecked, so every child of the node passed in must be a Probe.
  for (const pf::Node* c : parent->children()) s += static_cast<const Probe*>(c)->name;
  return s;
}

TEST_F(Stage, ChildrenKeepZThenArrivalOrder) {
  Probe* root = Probe::make("root");
  scene->addChild(root);
  root->addChild(Probe::make("a"), 0);
  root->addChild(Probe::make("b"), -1);
  root->addChild(Probe::make("c"), 0);
  root->addChild(Probe::make("d"), 2);
  root->addChild(Probe::make("e"), -1);
  EXPECT_EQ(names(root), "beacd");
  // Index 2 is "a" in the sorted order "beacd", not in the order of adding. Moving it to z 2 puts
  // it behind "d", which was there first, as if it had just arrived.
  root->reorderChild(root->children()[2], 2);  // "a" goes last among z 2
  EXPECT_EQ(names(root), "becda");
}

TEST_F(Stage, NegativeZIsDrawnBehindTheParent) {
  struct Painter : Probe {
    void draw(pf::Renderer& r) override {
      r.solidRect({0, 0, 1, 1}, {0, 0, 0, ticks > 0 ? uint8_t(0) : uint8_t(255)});
    }
  };
  auto* parent = pf::createWith<Painter>();
  auto* behind = pf::createWith<Painter>();
  auto* front = pf::createWith<Painter>();
  parent->setPosition(100, 0);
  behind->setPosition(1, 0);
  front->setPosition(2, 0);
  scene->addChild(parent);
  parent->addChild(front, 1);
  parent->addChild(behind, -1);
  tp.step();
  std::vector<float> xs;
  for (const auto& op : tp.renderer().ops()) xs.push_back(op.transform.tx);
  // Drawing order is child at z -1, parent, child at z 1, although the front child was added
  // first. The x values are in world space: 100 + 1, 100 and 100 + 2.
  EXPECT_EQ(xs, (std::vector<float>{101, 100, 102}));
}

TEST_F(Stage, TagsFindAndRemoveChildren) {
  Probe* root = Probe::make("root");
  scene->addChild(root);
  root->addChild(Probe::make("seg"), 0, 1);
  root->addChild(Probe::make("x"), 0, 21);
  EXPECT_EQ(static_cast<Probe*>(root->childByTag(21))->name, "x");
  EXPECT_EQ(root->childByTag(99), nullptr);
  root->removeChildByTag(1);
  EXPECT_EQ(names(root), "x");
}

TEST_F(Stage, RefusesToAddAChildTwiceOrAnAncestor) {
  Probe* a = Probe::make("a");
  Probe* b = Probe::make("b");
  scene->addChild(a);
  a->addChild(b);
  scene->addChild(b);  // already has a parent
  b->addChild(a);      // would make a cycle
  // Both refused calls leave the tree as it was, and neither moves a node to the new parent.
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), scene);
  EXPECT_EQ(b->childCount(), 0u);
}

struct SpaceCase {
  const char* title;
  pf::Point position, anchor;
  pf::Size size;
  float scaleX, scaleY, rotation;
  pf::Point local, world;  // a point of the node, and where it lies in the parent
};

void PrintTo(const SpaceCase& c, std::ostream* os) {
  *os << c.title;
}

class NodeSpace : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(NodeSpace, PointsMapBothWays) {
  pf::TestPlatform tp;
  const SpaceCase& c = GetParam();
  // Declared after the platform, so this reference is given up before the platform goes.
  pf::Ref<pf::Node> n(pf::Node::create());
  n->setPosition(c.position);
  n->setAnchor(c.anchor);
  n->setContentSize(c.size);
  n->setScaleX(c.scaleX);
  n->setScaleY(c.scaleY);
  n->setRotation(c.rotation);
  // The node has no parent, so its parent's space and the world are the same here.
  pf::Point w = n->toWorldSpace(c.local);
  EXPECT_NEAR(w.x, c.world.x, 1e-4);
  EXPECT_NEAR(w.y, c.world.y, 1e-4);
  pf::Point back = n->toNodeSpace(c.world);
  EXPECT_NEAR(back.x, c.local.x, 1e-4);
  EXPECT_NEAR(back.y, c.local.y, 1e-4);
}

// The world point is position + rotation of scale * (local - anchor * size). For ScaledAboutAnchor
// the anchor lies at (50, 25) in the node, so the corner goes to 160 - 50 * 2 = 60 and 240 - 25 *
// 3 = 165.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeSpace,
    ::testing::Values(
        SpaceCase{"Translation", {10, 20}, {0, 0}, {0, 0}, 1, 1, 0, {1, 2}, {11, 22}},
        SpaceCase{"CentredAnchor", {160, 240}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {0, 0}, {110, 215}},
        SpaceCase{"ScaledAboutAnchor", {160, 240}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, {0, 0}, {60, 165}},
        // Clockwise positive: +x of the node points down after a quarter turn.
        SpaceCase{"QuarterTurnClockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        SpaceCase{"MirroredX", {50, 0}, {0, 0}, {0, 0}, -1, 1, 0, {10, 5}, {40, 5}}),
    [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.title); });

TEST_F(Stage, WorldSpaceGoesThroughEveryAncestor) {
  Probe* outer = Probe::make("outer");
  Probe* inner = Probe::make("inner");
  scene->addChild(outer);
  outer->addChild(inner);
  outer->setPosition(100, 100);
  outer->setScale(2);
  inner->setPosition(10, 0);
  // From the inside out: (1, 1) + (10, 0) = (11, 1), doubled to (22, 2), then moved by 100 each
  // way. The outer scale also stretches the inner position.
  EXPECT_EQ(inner->toWorldSpace({1, 1}), pf::Point(122, 102));
  EXPECT_EQ(inner->toNodeSpace({122, 102}), pf::Point(1, 1));
}

TEST_F(Stage, BoundingBoxCoversTheTurnedContent) {
  Probe* p = Probe::make("p");
  p->setContentSize({40, 20});
  p->setAnchor({0.5f, 0.5f});
  p->setPosition(100, 100);
  p->setRotation(90);
  pf::Rect box = p->boundingBox();
  // A quarter turn swaps the sides, so the box is 20 wide and 40 high around (100, 100) and starts
  // at (90, 80).
  EXPECT_NEAR(box.origin.x, 90, 1e-4);
  EXPECT_NEAR(box.origin.y, 80, 1e-4);
  EXPECT_NEAR(box.size.width, 20, 1e-4);
  EXPECT_NEAR(box.size.height, 40, 1e-4);
  scene->addChild(p);
}

TEST_F(Stage, LayerIsScreenSizedAndScalesAboutItsCentre) {
  pf::Layer* l = pf::Layer::create();
  scene->addChild(l);
  EXPECT_EQ(l->contentSize(), pf::Size(320, 480));
  // The centre anchor does not shift an unscaled layer, unlike the plain node in the CentredAnchor
  // case above: its corner stays on the corner of the screen.
  EXPECT_EQ(l->toWorldSpace({0, 0}), pf::Point(0, 0));
  l->setScale(0.5f);
  // The centre (160, 240) stays fixed and the corner comes halfway towards it, to (80, 120).
  EXPECT_EQ(l->toWorldSpace({0, 0}), pf::Point(80, 120));
  EXPECT_EQ(l->toWorldSpace({160, 240}), pf::Point(160, 240));
}

TEST_F(Stage, ColorLayerDrawsItsRectangleUnlessTransparent) {
  pf::ColorLayer* clear = pf::ColorLayer::create({0, 100, 100, 0}, 200, 100);
  pf::ColorLayer* solid = pf::ColorLayer::create({10, 20, 30, 255}, 50, 60);
  solid->setPosition(5, 6);
  scene->addChild(clear);
  scene->addChild(solid);
  EXPECT_EQ(clear->anchor(), pf::Point(0, 0));
  tp.step();
  // The layer with alpha 0 issues no operation at all. The assert stops the test on a wrong count,
  // since ops()[0] below relies on there being one.
  ASSERT_EQ(tp.renderer().count(pf::RecordingRenderer::Kind::SolidRect), 1u);
  const auto& op = tp.renderer().ops()[0];
  EXPECT_EQ(op.rect, pf::Rect(0, 0, 50, 60));
  EXPECT_EQ(op.color, (pf::Color4B{10, 20, 30, 255}));
  // The rectangle itself starts at the origin; the position of the layer is in the transform.
  EXPECT_EQ(op.transform.apply({0, 0}), pf::Point(5, 6));
}

TEST_F(Stage, ViewFitsTheDesignInsideTheFrame) {
  pf::View* v = director().view();
  v->setFrameSize(640, 1136);  // taller than 2:3: margins above and below
  // The smaller ratio wins, so the whole design fits: 640 / 320 = 2 against 1136 / 480 = 2.37. The
  // picture is 960 high, leaving (1136 - 960) / 2 = 88 above and below.
  EXPECT_FLOAT_EQ(v->scale(), 2.0f);
  EXPECT_EQ(v->viewport(), pf::Rect(0, 88, 640, 960));
  // Window y grows downwards and design y upwards, so the design origin is the lower left corner
  // of the viewport.
  EXPECT_EQ(v->windowToDesign({0, 1136 - 88}), pf::Point(0, 0));
  v->setFrameSize(768, 1024);  // wider: margins left and right
  // Now the height decides: 1024 / 480 = 2.13 is less than 768 / 320 = 2.4. The picture is about
  // 682.7 wide, with margins of about 42.7.
  EXPECT_FLOAT_EQ(v->scale(), 1024.0f / 480);
  EXPECT_NEAR(v->viewport().origin.x, (768 - 320 * 1024.0f / 480) / 2, 1e-3);
  EXPECT_EQ(director().winSize(), pf::Size(320, 480));
  director().setContentScaleFactor(2);
  EXPECT_EQ(director().winSizeInPixels(), pf::Size(640, 960));
  EXPECT_EQ(v->frameSize(), pf::Size(768, 1024));  // device pixels, not design x content scale
}

}  // namespace
