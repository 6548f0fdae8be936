// The headless run: boots the director, runs a small scene for a few seconds of frames and prints
// what ran.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/actions/actions.h"
#include "platform/app/application.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/layer.h"

namespace {

// Counts down once a second and bobs a marker, as the play clock and a menu hint do.
class DemoLayer : public pf::Layer {
 public:
  static DemoLayer* create() { return pf::createWith<DemoLayer>(); }

  bool init() override {
    if (!Layer::init()) return false;
    marker_ = pf::Node::create();
    marker_->setPosition(160, 240);
    addChild(marker_, 1, 7);
    marker_->runAction(pf::RepeatForever::create(
        pf::Sequence::create({pf::MoveBy::create(0.5f, {0, 50}), pf::MoveBy::create(0.5f, {0, -50}),
                              pf::CallMember::create(this, pf::sel(&DemoLayer::bobbed))})));
    addChild(pf::ColorLayer::create({0, 100, 100, 255}, 320, 30), -1);
    schedule(pf::sel(&DemoLayer::second), 1.0f);
    setTouchEnabled(true);
    return true;
  }

  bool touchBegan(pf::Touch& t) override {
    std::printf("frame %3llu: touch at (%.0f, %.0f)\n", frame(), double(t.location().x),
                double(t.location().y));
    return true;
  }

 private:
  static unsigned long long frame() { return (unsigned long long)pf::Director::shared()->frame(); }
  void second(float dt) {
    ++seconds_;
    std::printf("frame %3llu: clock %d s (dt %.2f), marker at (%.0f, %.0f)\n", frame(), seconds_, double(dt),
                double(marker_->position().x), double(marker_->position().y));
  }
  void bobbed() { ++bobs_, std::printf("frame %3llu: bob %d done\n", frame(), bobs_); }

  pf::Node* marker_ = nullptr;
  int seconds_ = 0;
  int bobs_ = 0;
};

class DemoApp : public pf::Application {
 public:
  bool didFinishLaunching() override {
    pf::Director* d = pf::Director::shared();
    d->view()->setFrameSize(640, 960);
    d->view()->setDesignResolution(320, 480, pf::Policy::ShowAll);
    d->setContentScaleFactor(2.0f);
    d->setFrameInterval(1.0 / 60);
    pf::Scene* scene = pf::Scene::create();
    scene->addChild(DemoLayer::create());
    d->runWithScene(scene);
    return true;
  }
  void didEnterBackground() override { pf::Director::shared()->pause(); }
  void willEnterForeground() override { pf::Director::shared()->resume(); }
};

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (seconds <= 0) seconds = 3;
  pf::setLogToStderr(true);
  DemoApp app;
  if (app.run() != 0) return 1;
  pf::NullRenderer renderer;
  pf::Director* d = pf::Director::shared();
  d->setRenderer(&renderer);
  // One frame to bring the scene on stage, then the given seconds of frames.
  d->stepFrame();
  int nodes = 0;
  d->runningScene()->walk([&](pf::Node*) { ++nodes; });
  std::printf("frame   0: scene on stage with %d nodes, design %.0f x %.0f in a %.0f x %.0f frame\n", nodes,
              double(d->winSize().width), double(d->winSize().height), double(d->view()->frameSize().width),
              double(d->view()->frameSize().height));
  const int frames = seconds * 60;
  for (int i = 0; i < frames; ++i) {
    if (i == frames / 2) {
      d->touches().began(0, {100, 100});
      d->touches().ended(0, {100, 100});
    }
    d->stepFrame();
  }
  std::printf("ran %llu frames (%d s at 60 per second): %zu timers, %zu actions\n",
              (unsigned long long)d->frame(), seconds, d->scheduler().timerCount(), d->actions().count());
  pf::Director::resetShared();
  return 0;
}
