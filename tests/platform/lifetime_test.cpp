// When objects die: the release pool at the end of the frame, parents, scene switches, and nodes
// that remove themselves from inside their own calls.
#include <gtest/gtest.h>

#include <thread>

#include "platform/actions/actions.h"
#include "stage_fixture.h"

using pf::sel;

namespace {

struct Mortal : pf::Node {
  // One list shared by all nodes of this type. It lives outside them, so a name can still be read
  // after its node has been destroyed.
  static std::vector<std::string>& deaths() {
    static std::vector<std::string> d;
    return d;
  }
  std::string name;
  static Mortal* make(const std::string& n) {
    auto* m = pf::createWith<Mortal>();
    m->name = n;
    return m;
  }
  ~Mortal() override { deaths().push_back(name); }
  // The parent's reference may be the last one, so nothing here touches the node after this call.
  void removeSelf() { removeFromParent(); }
  void removeSelfTimer(float) { removeFromParent(); }
};

struct Lifetime : Stage {
  void SetUp() override {
    // Nodes left in a scene can die after the body of the test that made them and add their names
    // then, so the list is emptied before each test.
    Mortal::deaths().clear();
    Stage::SetUp();
  }
};

TEST_F(Lifetime, AutoreleasedAndNotRetainedIsGoneAfterTheFrameRetainedByAParentLives) {
  Mortal::make("loose");
  scene->addChild(Mortal::make("child"));
  EXPECT_TRUE(Mortal::deaths().empty());  // both live until the frame ends
  tp.step();
  EXPECT_EQ(Mortal::deaths(), (std::vector<std::string>{"loose"}));
  tp.step(10);
  EXPECT_EQ(scene->childCount(), 1u);
}

TEST_F(Lifetime, RemovedChildDiesAtOnceWhenNothingElseHoldsIt) {
  Mortal* m = Mortal::make("m");
  scene->addChild(m);
  // Lets the pool drop its reference, which leaves the scene's as the only one. Without this step
  // the node would outlive removeFromParent until the end of the frame.
  tp.step();
  m->removeFromParent();
  EXPECT_EQ(Mortal::deaths(), (std::vector<std::string>{"m"}));
}

TEST_F(Lifetime, NodeRemovingItselfFromItsOwnCallOrTimerIsSafe) {
  Mortal* a = Mortal::make("a");
  Mortal* b = Mortal::make("b");
  Mortal* c = Mortal::make("c");
  for (Mortal* m : {a, b, c}) scene->addChild(m);
  tp.step();
  a->runAction(
      pf::Sequence::create({pf::Delay::create(0.05f), pf::CallMember::create(a, sel(&Mortal::removeSelf))}));
  b->schedule(sel(&Mortal::removeSelfTimer), 0.05f);
  c->runAction(pf::RepeatForever::create(pf::RotateBy::create(1.0f, 360)));
  tp.step(3);
  // Both act on the third frame, as 0.05 s is 3 frames. "a" goes first because actions run before
  // timers, though each is removed in the middle of its own callback.
  EXPECT_EQ(Mortal::deaths(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(scene->childCount(), 1u);
  // Only the endless turn on "c" is left; the action of "a" and the timer of "b" went away with
  // their nodes.
  EXPECT_EQ(director().actions().count(), 1u);
  EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(Lifetime, ReplacedSceneLeavesTheStageAndDiesWhenTheFrameEnds) {
  struct Watch : Mortal {
    // Points to a vector in the test, because the node is dead by the time the entries are
    // checked.
    std::vector<std::string>* log = nullptr;
    void onExit() override {
      log->push_back("exit");
      Mortal::onExit();
    }
    void cleanup() override {
      log->push_back("cleanup");
      Mortal::cleanup();
    }
  };
  std::vector<std::string> log;
  auto* w = pf::createWith<Watch>();
  w->name = "old child";
  w->log = &log;
  scene->addChild(w);
  pf::Scene* next = pf::Scene::create();
  director().replaceScene(next);
  EXPECT_EQ(director().runningScene(), scene);  // nothing happens before the frame's switch
  // Switch and drain both happen in this step, so the old child gets its exit, its cleanup and its
  // destructor. `scene` points to the replaced scene and must not be used afterwards.
  tp.step();
  EXPECT_EQ(log, (std::vector<std::string>{"exit", "cleanup"}));
  EXPECT_EQ(Mortal::deaths(), (std::vector<std::string>{"old child"}));
  EXPECT_TRUE(next->isRunning());
}

TEST_F(Lifetime, PostedJobsFromAnotherThreadRunAtTheStartOfTheNextFrame) {
  std::vector<std::string> order;
  auto* m = Mortal::make("m");
  scene->addChild(m);
  struct Ticker : pf::Node {
    std::vector<std::string>* order;
    void tick(float) { order->push_back("timer"); }
  };
  auto* t = pf::createWith<Ticker>();
  t->order = &order;
  scene->addChild(t);
  t->schedule(sel(&Ticker::tick));
  std::thread worker([&] { director().post([&] { order.push_back("job"); }); });
  // After the join the job is surely queued, and the empty list shows that post() did not run it
  // on the worker. It runs inside step(), on this thread, so the vector needs no lock.
  worker.join();
  EXPECT_TRUE(order.empty());
  tp.step();
  EXPECT_EQ(order, (std::vector<std::string>{"job", "timer"}));
}

TEST_F(Lifetime, EndTakesTheSceneDownAndStopsTheLoop) {
  scene->addChild(Mortal::make("m"));
  director().end();
  // The flag is set at once, but the scene is taken down by the next step.
  EXPECT_TRUE(director().hasEnded());
  tp.step();
  EXPECT_EQ(director().runningScene(), nullptr);
  EXPECT_EQ(Mortal::deaths(), (std::vector<std::string>{"m"}));
  // Read after the step that ends the scene; from then on a step changes nothing, not even the
  // counter.
  const uint64_t frame = director().frame();
  tp.step(3);
  EXPECT_EQ(director().frame(), frame);
}

}  // namespace
