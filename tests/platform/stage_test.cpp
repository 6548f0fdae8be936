// Timers and actions of nodes off the stage, paused subtrees, hidden nodes, cleanup.
#include <gtest/gtest.h>

#include "platform/actions/actions.h"
#include "stage_fixture.h"

using pf::sel;
using probe::Probe;

namespace {

TEST_F(Stage, TimersAndActionsSetBeforeEnteringWaitUntilTheNodeEnters) {
  // The Ref keeps the node alive across the frames it spends without a parent.
  pf::Ref<Probe> pet(Probe::make("pet"));
  pet->schedule(sel(&Probe::tick));
  pet->runAction(pf::MoveBy::create(0.1f, {60, 0}));
  tp.step(10);
  EXPECT_EQ(pet->ticks, 0);
  EXPECT_EQ(pet->position(), pf::Point(0, 0));
  scene->addChild(pet.get());
  // Six frames of 1/60 s make up the 0.1 s of the move. The ten frames before entering must not
  // count, or the ticks would reach 16.
  tp.step(6);
  EXPECT_EQ(pet->ticks, 6);
  EXPECT_EQ(pet->position(), pf::Point(60, 0));
}

// Goes round the node's own schedule and runAction, so the waiting has to come from the scheduler
// and the action list themselves.
TEST_F(Stage, NodeScheduledThroughTheSchedulerItselfStillWaitsOffStage) {
  pf::Ref<Probe> p(Probe::make("p"));
  director().scheduler().schedule(p.get(), sel(&Probe::tick));
  director().actions().add(pf::MoveBy::create(0.1f, {6, 0}), p.get(), false);
  tp.step(3);
  EXPECT_EQ(p->ticks, 0);
  EXPECT_EQ(p->position(), pf::Point(0, 0));
  scene->addChild(p.get());
  tp.step(6);
  EXPECT_EQ(p->ticks, 6);
  EXPECT_EQ(p->position(), pf::Point(6, 0));
}

TEST_F(Stage, NodeInsideAParentThatIsNotOnStageWaitsToo) {
  pf::Ref<Probe> popup(Probe::make("popup"));
  Probe* button = Probe::make("button");
  popup->addChild(button);
  button->setScale(0.1f);
  button->runAction(pf::ScaleTo::create(0.1f, 1.0f));  // the pop-in, set up before the popup is added
  // Three frames are half of the 0.1 s: had the action run off stage, the scale would be about
  // 0.55 by now.
  tp.step(3);
  EXPECT_FLOAT_EQ(button->scale(), 0.1f);
  scene->addChild(popup.get());
  tp.step(6);
  EXPECT_FLOAT_EQ(button->scale(), 1.0f);
}

TEST_F(Stage, RemovedWithoutCleanupWaitsAndResumesWhereItWas) {
  Probe* p = Probe::make("p");
  // Taken before the removal below, which drops the scene's hold on the node.
  pf::Ref<Probe> keep(p);
  scene->addChild(p);
  p->schedule(sel(&Probe::tick));
  tp.step(2);
  p->removeFromParent(false);
  tp.step(5);
  EXPECT_EQ(p->ticks, 2);
  scene->addChild(p);
  // One more tick, 2 + 1 = 3: the five frames spent off stage are neither counted nor made up for.
  tp.step();
  EXPECT_EQ(p->ticks, 3);
}

TEST_F(Stage, RemovedWithCleanupStopsForGood) {
  Probe* p = Probe::make("p");
  pf::Ref<Probe> keep(p);
  scene->addChild(p);
  p->schedule(sel(&Probe::tick));
  p->runAction(pf::RotateBy::create(1.0f, 90));
  // Without the false argument the removal also drops timers and actions, so adding the node again
  // brings nothing back. The 60 frames below would have been enough for the whole 90 degrees.
  p->removeFromParent();
  scene->addChild(p);
  tp.step(60);
  EXPECT_EQ(p->ticks, 0);
  EXPECT_FLOAT_EQ(p->rotation(), 0.0f);
}

TEST_F(Stage, HiddenNodesKeepRunning) {
  Probe* p = Probe::make("p");
  scene->addChild(p);
  p->setVisible(false);
  p->schedule(sel(&Probe::tick));
  p->runAction(pf::MoveTo::create(0.1f, {5, 5}));
  tp.step(6);
  EXPECT_EQ(p->ticks, 6);
  EXPECT_EQ(p->position(), pf::Point(5, 5));
}

// A dispatcher with a charge below it, each with a timer and an action.
struct SubtreePause : Stage {
  Probe* dispatcher = nullptr;
  Probe* charge = nullptr;
  void SetUp() override {
    Stage::SetUp();
    dispatcher = Probe::make("dispatcher");
    charge = Probe::make("charge");
    scene->addChild(dispatcher);
    dispatcher->addChild(charge);
    for (Probe* p : {dispatcher, charge}) {
      p->schedule(sel(&Probe::tick));
      p->runAction(pf::MoveBy::create(1.0f, {60, 0}));
    }
    // At 60 points a second a node moves one point a frame, so after these ten frames both the
    // ticks and x stand at 10. Positions are relative to the parent, so the dispatcher's own
    // movement does not show in the charge's x.
    tp.step(10);
  }
};

TEST_F(SubtreePause, NodeAloneFreezesOnlyItself) {
  // With false the pause stops at this node: the child goes on from 10 to 20 while the dispatcher
  // stays at 10.
  dispatcher->pauseNode(false);
  tp.step(10);
  EXPECT_EQ(dispatcher->ticks, 10);
  EXPECT_EQ(charge->ticks, 20);
  EXPECT_FLOAT_EQ(dispatcher->position().x, 10);
  EXPECT_FLOAT_EQ(charge->position().x, 20);
}

TEST_F(SubtreePause, WholeSubtreeFreezesAndResumes) {
  dispatcher->pauseNode(true);
  tp.step(10);
  EXPECT_EQ(dispatcher->ticks, 10);
  EXPECT_EQ(charge->ticks, 10);
  EXPECT_FLOAT_EQ(charge->position().x, 10);
  dispatcher->resumeNode(true);
  // Five frames on top of the frozen 10 give 15, so the ten paused frames are not caught up on.
  tp.step(5);
  EXPECT_EQ(charge->ticks, 15);
  EXPECT_FLOAT_EQ(charge->position().x, 15);
}

TEST_F(SubtreePause, PausedNodeStaysFrozenWhenItLeavesAndReenters) {
  dispatcher->pauseNode(true);
  pf::Ref<Probe> keep(dispatcher);
  dispatcher->removeFromParent(false);
  // Entering the stage again must not act as a resume: the pause was asked for explicitly and
  // holds for the child as well.
  scene->addChild(dispatcher);
  tp.step(5);
  EXPECT_EQ(dispatcher->ticks, 10);
  EXPECT_EQ(charge->ticks, 10);
}

TEST_F(SubtreePause, TimerAddedToAPausedNodeWaitsForResume) {
  charge->pauseNode();
  // Drops the old timer but not the pause, which belongs to the node and not to its timers. The
  // new timer therefore starts out waiting, and the count goes from 10 to 13 only after the
  // resume.
  charge->unscheduleAll();
  charge->schedule(sel(&Probe::tick));
  tp.step(3);
  EXPECT_EQ(charge->ticks, 10);
  charge->resumeNode();
  tp.step(3);
  EXPECT_EQ(charge->ticks, 13);
}

// Not a node: the server client and the picture owners are ticked without ever being on a stage.
struct Plain : pf::Object {
  // Number of live instances, which lets a test see the moment the last reference goes.
  static int alive;
  int ticks = 0;
  Plain() { ++alive; }
  ~Plain() override { --alive; }
  void tick(float) { ++ticks; }
};
int Plain::alive = 0;

TEST_F(Stage, PlainObjectTargetRunsAndIsHeldOnlyWhileScheduled) {
  Plain::alive = 0;
  auto* client = new Plain;
  client->autorelease();
  director().scheduler().schedule(client, sel(&Plain::tick));
  tp.step(3);  // the pool drained: the scheduler's reference keeps it
  ASSERT_EQ(Plain::alive, 1);
  EXPECT_EQ(client->ticks, 3);
  // A paused target is still held, so reading its ticks after more frames is valid.
  director().scheduler().pause(client);
  tp.step(2);
  EXPECT_EQ(client->ticks, 3);
  director().scheduler().resume(client);
  tp.step();
  EXPECT_EQ(client->ticks, 4);
  // Lets go of the last reference at once, with no frame in between; client must not be used after
  // this line.
  director().scheduler().unscheduleAll(client);
  EXPECT_EQ(Plain::alive, 0);
}

}  // namespace
