// Durations and intervals counted in whole frames, and the order of work inside one frame.
#include "platform/sched/frames.h"

#include <gtest/gtest.h>

#include "platform/actions/actions.h"
#include "stage_fixture.h"

using pf::sel;
using probe::Probe;

namespace {

struct DurationCase {
  float seconds;
  int frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the duration in failure messages
// in place of the raw bytes of the struct.
void PrintTo(const DurationCase& c, std::ostream* os) {
  *os << c.seconds << " s";
}

class DurationFrames : public Stage, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(DurationFrames, TimedActionEndsOnItsLastFrameAndNotBefore) {
  const DurationCase c = GetParam();
  Probe* p = Probe::make("p");
  scene->addChild(p);
  p->setScale(0.1f);
  p->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(c.seconds, 1.0f), pf::CallMember::create(p, sel(&Probe::call))}));
  // The call sits right behind the timed action and runs in the frame that action ends, so the
  // first step with a journal entry is the action's last frame.
  int frames = framesUntil([&] { return journalHas("p.call"); });
  EXPECT_EQ(frames, c.frames);
  EXPECT_FLOAT_EQ(p->scale(), 1.0f);
}

// Durations go to the nearest frame. 0.1f is slightly more than 0.1, so rounding its frames up
// instead would turn 6 into 7.
INSTANTIATE_TEST_SUITE_P(Table, DurationFrames,
                         ::testing::Values(DurationCase{0.1f, 6}, DurationCase{0.05f, 3},
                                           DurationCase{0.3f, 18}, DurationCase{1.0f, 60},
                                           DurationCase{3.0f, 180},
                                           DurationCase{0.001f, 1},  // never less than one frame
                                           DurationCase{0.025f, 2},  // 1.5 frames rounds up
                                           DurationCase{0.0f, 1}),   // instant: the next frame
                         [](const ::testing::TestParamInfo<DurationCase>& info) {
                           // Test names must be unique within the suite and free of dots, hence
                           // whole milliseconds. Two rows that agree to the millisecond would
                           // clash.
                           return std::to_string(int(info.param.seconds * 1000)) + "ms";
                         });

// Zero and negative times give no frames, while a positive time gives at least one: 0.004 s is
// 0.24 of a frame and still counts as 1. An action of zero length nevertheless needs one step to
// run, as the table above has it.
TEST(Frames, ConversionOfSecondsToFrames) {
  struct {
    double seconds;
    int frames;
  } table[] = {{0.1, 6}, {0.2, 12}, {0.5, 30},  {1.0, 60}, {1.2, 72},
               {0.0, 0}, {-0.5, 0}, {0.004, 1}, {0.024, 1}};
  for (auto& row : table) EXPECT_EQ(pf::framesFor(row.seconds), row.frames) << row.seconds;
}

TEST_F(Stage, ScaleIsPartWayOnTheFrameBeforeTheEnd) {
  Probe* p = Probe::make("p");
  scene->addChild(p);
  p->setScale(0.1f);
  p->runAction(pf::ScaleTo::create(0.1f, 1.0f));
  tp.step(3);
  EXPECT_NEAR(p->scale(), 0.55f, 1e-5);  // half of six frames
  tp.step(2);
  // Five of six frames: 0.1 + 0.9 * 5/6 = 0.85. The action is still counted here and leaves in the
  // step that sets the exact end value.
  EXPECT_NEAR(p->scale(), 0.85f, 1e-5);
  EXPECT_EQ(p->runningActionCount(), 1u);
  tp.step();
  EXPECT_FLOAT_EQ(p->scale(), 1.0f);
  EXPECT_EQ(p->runningActionCount(), 0u);
}

TEST_F(Stage, SequenceCallsRunInTheFrameTheirTimedPredecessorEnds) {
  Probe* p = Probe::make("p");
  Probe* other = Probe::make("other");
  scene->addChild(p);
  const uint64_t start = director().frame();
  p->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.1f, {10, 0}), pf::CallMember::create(p, sel(&Probe::call)),
                            pf::CallMember::withNode(p, sel(&Probe::callWithNode)), pf::Delay::create(0.05f),
                            pf::CallMember::withObject(p, sel(&Probe::callWithObject), other)}));
  tp.step(10);
  // Frames are counted from 0; the action's first step is frame `start`.
  const std::string f6 = "@" + std::to_string(start + 5), f9 = "@" + std::to_string(start + 8);
  // The two calls after the move share the frame of its sixth step, start + 5. The 0.05 s delay
  // then uses the next three frames, so the last call carries start + 8.
  EXPECT_EQ(probe::journal(),
            (std::vector<std::string>{"p.call" + f6, "p.node(p)" + f6, "p.object(other)" + f9}));
}

TEST_F(Stage, NestedSequenceStartingWithACallRunsItWhenThePartBeforeEnds) {
  Probe* p = Probe::make("p");
  scene->addChild(p);
  p->runAction(pf::Sequence::create(
      {pf::Delay::create(0.1f),
       pf::Sequence::create({pf::CallMember::create(p, sel(&Probe::call)), pf::Delay::create(0.1f)})}));
  EXPECT_EQ(framesUntil([&] { return journalHas("p.call"); }), 6);
  // Counts on from the frame of the call, so the inner delay takes its full six frames, and the
  // whole sequence twelve.
  EXPECT_EQ(framesUntil([&] { return p->runningActionCount() == 0; }), 6);
}

TEST_F(Stage, OneSecondIntervalFiresEverySixtyFramesWithOneSecondOfTime) {
  struct Clocked : Probe {
    float lastDt = 0;
    void clock(float dt) {
      lastDt = dt;
      ++ticks;
    }
  };
  auto* p = pf::createWith<Clocked>();
  scene->addChild(p);
  p->schedule(sel(&Clocked::clock), 1.0f);
  tp.step(59);
  EXPECT_EQ(p->ticks, 0);
  tp.step();
  EXPECT_EQ(p->ticks, 1);
  // The timer is handed the time since it last fired, not the length of one frame.
  EXPECT_FLOAT_EQ(p->lastDt, 1.0f);
  tp.step(59);
  EXPECT_EQ(p->ticks, 1);
  tp.step();
  EXPECT_EQ(p->ticks, 2);
  // 120 frames have passed already, and 60 * 148 more make 9000. Counting whole frames keeps this
  // exact where summing a rounded 1/60 could slip by a frame.
  tp.step(60 * 148);
  EXPECT_EQ(p->ticks, 150);  // the play clock: 150 s are 9000 frames, not one more or less
}

TEST_F(Stage, RepeatAndDelayCountFrames) {
  Probe* p = Probe::make("p");
  scene->addChild(p);
  // The delay stands in place of the first interval and is not added to it, so the timer fires at
  // steps 30, 36 and 42.
  p->schedule(sel(&Probe::tick), 0.1f, 2, 0.5f);  // after 30 frames, then twice more every 6
  tp.step(29);
  EXPECT_EQ(p->ticks, 0);
  tp.step();
  EXPECT_EQ(p->ticks, 1);
  tp.step(12);
  EXPECT_EQ(p->ticks, 3);
  // A repeat count of 2 means two more calls after the first, three in all. After the last one the
  // timer takes itself off the schedule.
  EXPECT_FALSE(p->isScheduled(sel(&Probe::tick)));
  tp.step(60);
  EXPECT_EQ(p->ticks, 3);
}

TEST_F(Stage, BlinkRepeatedFourTimesTakesThirtySixFramesAndEndsShown) {
  Probe* p = Probe::make("p");
  scene->addChild(p);
  // One round is 3 + 6 = 9 frames, since Hide and Show take none, so four rounds end at step 36.
  auto* blink = pf::Sequence::create(
      {pf::Hide::create(), pf::Delay::create(0.05f), pf::Show::create(), pf::Delay::create(0.1f)});
  p->runAction(pf::Repeat::create(blink, 4));
  std::vector<bool> visible;
  // Four steps more than the run needs, to see that the node stays visible after the last round.
  for (int i = 0; i < 40; ++i) {
    tp.step();
    visible.push_back(p->isVisible());
  }
  // Hides at frames 0, 9, 18 and 27 of the run and shows 3 frames after each; the first hide happens
  // in the first step, the later ones in the step the round before ended.
  const std::string pattern = "HHSSSSSSHHHSSSSSSHHHSSSSSSHHHSSSSSSSSSSS";
  std::vector<bool> expected;
  for (char ch : pattern) expected.push_back(ch == 'S');
  EXPECT_EQ(visible, expected);
  EXPECT_EQ(p->runningActionCount(), 0u);
}

TEST_F(Stage, RepeatForeverCallsOnEveryRound) {
  Probe* p = Probe::make("p");
  scene->addChild(p);
  p->runAction(pf::RepeatForever::create(
      pf::Sequence::create({pf::Delay::create(0.5f), pf::CallMember::create(p, sel(&Probe::call))})));
  tp.step(90);
  ASSERT_EQ(probe::journal().size(), 3u);
  // Number of the first of the 90 frames just run. The first call falls in the thirtieth step,
  // which is frame first + 29, and the others at + 59 and + 89: a new round loses no frame.
  const uint64_t first = director().frame() - 90;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(probe::journal()[std::size_t(i)], "p.call@" + std::to_string(first + 29 + 30 * uint64_t(i)));
}

TEST_F(Stage, ActionsRunBeforeTimersAndEachInStartOrder) {
  Probe* a = Probe::make("a");
  Probe* b = Probe::make("b");
  scene->addChild(a);
  scene->addChild(b);
  // Both the timers and the actions are started for "b" first, against the order in the tree, so
  // the expected journal can only come from the order of starting.
  b->schedule(sel(&Probe::tick));
  a->schedule(sel(&Probe::tick));
  b->runAction(pf::CallMember::create(b, sel(&Probe::call)));
  a->runAction(pf::CallMember::create(a, sel(&Probe::call)));
  tp.step();
  // The counter has already moved on when step() returns, so the frame just run is one less.
  const std::string f = "@" + std::to_string(director().frame() - 1);
  EXPECT_EQ(probe::journal(),
            (std::vector<std::string>{"b.call" + f, "a.call" + f, "b.tick" + f, "a.tick" + f}));
}

// Schedules or unschedules another probe's timer from inside its own.
struct Meddler : Probe {
  Probe* victim = nullptr;
  bool add = true;
  void meddle(float) {
    probe::journal().push_back("meddle");
    if (add)
      victim->schedule(pf::sel(&Probe::tick));
    else
      victim->unschedule(pf::sel(&Probe::tick));
  }
};

TEST_F(Stage, TimerAddedDuringAStepFirstRunsInTheNext) {
  auto* m = pf::createWith<Meddler>();
  Probe* v = Probe::make("v");
  scene->addChild(m);
  scene->addChild(v);
  m->victim = v;
  // With no delay it fires in the very next step, and only once, so the victim's timer is added a
  // single time.
  m->scheduleOnce(sel(&Meddler::meddle), 0);
  tp.step();
  // The new timer is skipped for the rest of the step that added it, so code that schedules from a
  // timer can count on a one-frame gap.
  EXPECT_EQ(v->ticks, 0);
  tp.step();
  EXPECT_EQ(v->ticks, 1);
}

TEST_F(Stage, TimerRemovedDuringAStepDoesNotRunLaterInIt) {
  auto* m = pf::createWith<Meddler>();
  Probe* v = Probe::make("v");
  scene->addChild(m);
  scene->addChild(v);
  m->victim = v;
  m->add = false;
  m->schedule(sel(&Meddler::meddle));
  v->schedule(sel(&Probe::tick));  // scheduled after the meddler, so it would run after it
  // The first step removes the victim's timer before its turn comes. The other two unschedule a
  // timer that is already gone, which has to be harmless.
  tp.step(3);
  EXPECT_EQ(v->ticks, 0);
}

TEST_F(Stage, PausedDirectorFreezesTimeButStillSwitchesScenesAndRunsJobs) {
  pf::Ref<Probe> p(Probe::make("p"));  // outlives the scene it is replaced with
  scene->addChild(p.get());
  p->schedule(sel(&Probe::tick));
  director().pause();
  int jobs = 0;
  director().post([&] { ++jobs; });
  pf::Scene* next = pf::Scene::create();
  director().replaceScene(next);
  tp.step(5);
  EXPECT_EQ(p->ticks, 0);
  // Five paused steps and still one run: a posted job is taken off the queue when it is executed.
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(director().runningScene(), next);
}

}  // namespace
