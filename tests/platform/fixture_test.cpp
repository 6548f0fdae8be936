// The test fixture itself: the clock that follows frames, tree queries, captured output.
#include <gtest/gtest.h>

#include "platform/app/notifications.h"
#include "platform/base/log.h"
#include "platform/scene/texture.h"
#include "platform/storage/files.h"
#include "platform/sys/clock.h"
#include "stage_fixture.h"

using probe::TouchProbe;

namespace {

TEST_F(Stage, ClockFollowsFramesSoAFlickOverSixFramesTakesExactlyATenthOfASecond) {
  struct Flick : TouchProbe {
    // Unsigned, so that upAt - downAt stays right even if the 32-bit microsecond count wraps
    // between the two.
    uint32_t downAt = 0, upAt = 0;
    bool touchBegan(pf::Touch&) override {
      downAt = pf::clock().micros32();
      return true;
    }
    void touchEnded(pf::Touch&) override { upAt = pf::clock().micros32(); }
  };
  auto* f = pf::createWith<Flick>();
  f->setTouchEnabled(true);
  scene->addChild(f);
  tp.drag({10, 240}, {110, 240}, 6);
  // One frame is 16666.67 microseconds, so a clock that added a rounded 16667 per frame would give
  // 100002 here. The exact figure needs the time to be worked out from the frame count.
  EXPECT_EQ(f->upAt - f->downAt, 100000u);
  tp.step(60 * 60);  // an hour's minute of frames does not drift either
  tp.drag({10, 240}, {110, 240}, 3);
  EXPECT_EQ(f->upAt - f->downAt, 50000u);
}

TEST_F(Stage, FindAndDumpSeeTheRunningTree) {
  probe::Probe* a = probe::Probe::make("a");
  a->setPosition(3, 4);
  scene->addChild(a, 2, 15);
  a->addChild(probe::Probe::make("b"), -1);
  a->setVisible(false);
  EXPECT_EQ(tp.find([](pf::Node* n) { return n->tag() == 15; }), a);
  EXPECT_EQ(tp.find([](pf::Node* n) { return n->tag() == 99; }), nullptr);
  // Each level is indented by two spaces. The child "b" is not marked hidden although its parent
  // is, so the dump shows a node's own flag; a tag appears only on the node that was given one.
  EXPECT_EQ(tp.dumpTree(),
            "Scene z=0 pos=(0,0)\n"
            "  probe::Probe tag=15 z=2 pos=(3,4) hidden\n"
            "    probe::Probe z=-1 pos=(0,0)\n");
}

TEST_F(Stage, LogAndMessageBoxesAreCapturedAndTheWritableFolderExists) {
  pf::messageBox("x function:f line:3", "Assert error");
  pf::log("read fail");
  // The captured pair is title first and text second, the reverse of the argument order of
  // messageBox.
  EXPECT_EQ(tp.messageBoxes(),
            (std::vector<std::pair<std::string, std::string>>{{"Assert error", "x function:f line:3"}}));
  EXPECT_EQ(tp.logLines().back(), "read fail");
  EXPECT_FALSE(tp.writablePath().empty());
  EXPECT_EQ(pf::Files::shared().writablePath(), tp.writablePath());
}

TEST_F(Stage, GraphicsReloadReadsCachedPicturesRunsHooksThenPostsTheForegroundEvent) {
  tp.assets().add("count.png", 100, 50);
  pf::Texture* count = pf::TextureCache::shared().add("count.png");
  ASSERT_NE(count, nullptr);
  // Replaces the picture under the same name while the cached texture still has the old size; only
  // a reload can bring in 120 x 60.
  tp.assets().add("count.png", 120, 60);
  std::vector<std::string> order;
  director().addGraphicsReloadHook(
      [&] { order.push_back("hook after load " + std::to_string(count->loads())); });
  struct Listener : pf::Object {
    std::vector<std::string>* order;
    void heard(pf::Object*) { order->push_back("event"); }
  } listener;
  listener.order = &order;
  // The listener is a local object, so it has to be taken off again before the test returns.
  pf::Notifications::shared().observe(&listener, pf::sel(&Listener::heard), "event_come_to_foreground");
  director().reloadGraphics();
  pf::Notifications::shared().removeAll(&listener);
  director().reloadGraphics();
  // The load count is 2 by the time the hook first runs, so textures are read before hooks. After
  // removeAll the second reload still runs the hook but posts to nobody here.
  EXPECT_EQ(order, (std::vector<std::string>{"hook after load 2", "event", "hook after load 3"}));
  // Read through the pointer obtained before the reloads: the texture is refilled in place, so
  // nodes holding it need no new one.
  EXPECT_EQ(count->pixelSize(), (pf::Size{120, 60}));
}

// A plain TEST, because Stage brings a platform of its own, while here one has to be destroyed
// before the next is made.
TEST(TestPlatformTeardown, SecondFixtureStartsFromNothing) {
  {
    pf::TestPlatform tp;
    pf::Scene* s = pf::Scene::create();
    auto* layer = TouchProbe::make("layer", 0, false);
    layer->setTouchEnabled(true);
    s->addChild(layer);
    auto* ticker = probe::Probe::make("ticker");
    ticker->schedule(pf::sel(&probe::Probe::tick));
    layer->addChild(ticker);
    tp.director().runWithScene(s);
    tp.step(5);
    // Ends the first platform in the middle of things: paused, with a running scene, a repeating
    // timer and a touch layer. Each of these has its own check on the second platform.
    tp.director().pause();
  }
  pf::TestPlatform tp;
  EXPECT_EQ(tp.director().runningScene(), nullptr);
  EXPECT_EQ(tp.director().frame(), 0u);
  EXPECT_FALSE(tp.director().isPaused());
  EXPECT_EQ(tp.director().scheduler().timerCount(), 0u);
  EXPECT_EQ(tp.director().touches().count(), 0u);
}

}  // namespace
