// Tests enemies/charge_node.h: the three charges, their ends, the streaks and the warning banner.
#include <gtest/gtest.h>

#include <string>

#include "app/audio_engine.h"
#include "enemies/charge_node.h"
#include "enemy_fixture.h"
#include "platform/audio/sound.h"
#include "platform/scene/particles.h"

namespace {

// Receives the three callbacks of a charge and samples its state inside `finish`, because the
// charge has left its holder by the end of the same step.
class Probe : public pf::Object {
 public:
  ChargeParent* watched = nullptr;
  int ticks = 0, done = 0, cancelled = 0;
  int doneAtCount = -1;
  float radiusAtDone = -1, spinAtDone = -1;
  std::vector<std::string>* log = nullptr;

  void tick() { ++ticks; }
  // `watched` must be set before the charge can complete, since it is read without a check. A cast
  // that does not match leaves its field at -1.
  void finish() {
    ++done;
    doneAtCount = watched->chargeCount;
    if (log) log->push_back("done");
    if (auto* c = dynamic_cast<ChargeNode*>(watched)) radiusAtDone = c->particle->startRadius().value;
    if (auto* c = dynamic_cast<SpecialChargeNode*>(watched)) spinAtDone = c->rotateSpeed;
  }
  void cancel() { ++cancelled; }
};

class ChargeTest : public EnemyTest {
 protected:
  // The base set-up creates `rec`, so it runs first. The probe writes into the recorder's own log,
  // which puts "done" in one order with the hub messages and lets `before` compare them. The
  // holder is already running when a case adds its charge to it.
  void SetUp() override {
    EnemyTest::SetUp();
    rec->attachAround();
    rec->attachContainer();
    probe = pf::Ref<Probe>(new Probe);
    probe->release();
    probe->log = &rec->log;
    holder = pf::Node::create();
    run(holder);
  }
  // The result is a plain pointer to a node that leaves the holder when it ends. A case that still
  // calls the charge after that takes a Ref of its own, as the cancel case does.
  template <class T>
  T* start(int frames, pf::Point at = {100, 100}) {
    T* c = T::create(at, frames, probe.get(), pf::sel(&Probe::tick), probe.get(), pf::sel(&Probe::finish),
                     probe.get(), pf::sel(&Probe::cancel));
    probe->watched = c;
    holder->addChild(c);
    c->startCharge();
    return c;
  }
  // Matches by file name, so it cannot tell two loops of the same file apart.
  bool looping(const std::string& file) const {
    for (const LoopEffect& e : AudioEngine::sharedInstance()->getLoopEffects())
      if (e.fileName == file) return true;
    return false;
  }

  pf::Ref<Probe> probe;
  pf::Node* holder = nullptr;
};

// The end belongs to the last counted frame, not the one after: 59 steps give 59 ticks and no end,
// and the 60th calls `finish` with the count at 60 and the radius at 0.
TEST_F(ChargeTest, ANormalChargeCompletesInItsLastStepWithItsRingClosed) {
  ChargeNode* c = start<ChargeNode>(60);
  EXPECT_TRUE(looping(ChargeNode::kSound));
  platform.step(59);
  EXPECT_EQ(probe->done, 0);
  EXPECT_EQ(probe->ticks, 59);
  platform.step();
  EXPECT_EQ(probe->done, 1);
  EXPECT_EQ(probe->doneAtCount, 60);
  EXPECT_FLOAT_EQ(probe->radiusAtDone, 0);
  EXPECT_EQ(holder->childCount(), 0u);
  EXPECT_FALSE(looping(ChargeNode::kSound));
  (void)c;
}

// The radius starts at 120 / 3 = 40 and falls evenly with the frames: after 30 of 120 a quarter is
// gone, which leaves 30.
TEST_F(ChargeTest, ANormalChargesRingShrinksFromAThirdOfItsFrames) {
  ChargeNode* c = start<ChargeNode>(120);
  EXPECT_FLOAT_EQ(c->particle->startRadius().value, 40);
  platform.step(30);
  EXPECT_FLOAT_EQ(c->particle->startRadius().value, 30);
}

struct Spin {
  const char* name;
  int frames;
  float step;
  float last;
};

class SpecialSpinTest : public ChargeTest, public ::testing::WithParamInterface<Spin> {};

TEST_P(SpecialSpinTest, TheRingSpinsFasterEachFrame) {
  SpecialChargeNode* c = start<SpecialChargeNode>(GetParam().frames);
  EXPECT_FLOAT_EQ(c->rotateStep, GetParam().step);
  platform.step(GetParam().frames);
  EXPECT_EQ(probe->done, 1);
  EXPECT_NEAR(probe->spinAtDone, GetParam().last, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SpecialSpinTest,
                         ::testing::Values(Spin{"Frames60", 60, 24, 1440}, Spin{"Frames120", 120, 7.5f, 900},
                                           Spin{"Frames180", 180, 4, 720},
                                           Spin{"Frames240", 240, 2.625f, 630}),
                         [](const auto& i) { return std::string(i.param.name); });

// The Ref keeps the charge alive for the second cancel, whatever the first one did to its place in
// the holder.
TEST_F(ChargeTest, ACancelledChargeNeverCompletes) {
  pf::Ref<ChargeNode> c(start<ChargeNode>(60));
  platform.step(10);
  c->cancelCharge();
  c->cancelCharge();  // a second cancel (a second hit in the same walk) does nothing
  platform.step(60);
  EXPECT_EQ(probe->cancelled, 1);
  EXPECT_EQ(probe->done, 0);
  EXPECT_EQ(holder->childCount(), 0u);
  EXPECT_FALSE(looping(ChargeNode::kSound));
}

TEST_F(ChargeTest, AChargeWithoutCallbacksStillEnds) {
  ChargeNode* c = ChargeNode::create({50, 50}, 60, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  holder->addChild(c);
  c->startCharge();
  platform.step(60);
  EXPECT_EQ(holder->childCount(), 0u);
}

// The node's position is an offset from the point it was created at. Cell (50,50) lies at (99,99),
// so the offset is zero at first; cell (60,45) lies at (119,89), which gives (20,-10). The steps
// add up to 20 + 1 + 39 = 60, the whole charge.
TEST_F(ChargeTest, ACrashChargeFollowsTheWalkingBossAndClearsTheCastingBeforeTheAttack) {
  *data().mainCumberPoint = IntPoint(50, 50);
  CrashChargeNode* c = start<CrashChargeNode>(60, {99, 99});
  EXPECT_EQ(rec->count("UI_showWarning"), 1);
  platform.step(20);
  EXPECT_EQ(c->position(), (pf::Point{0, 0}));
  *data().mainCumberPoint = IntPoint(60, 45);  // the boss walked on
  platform.step();
  EXPECT_EQ(c->position(), (pf::Point{20, -10}));
  EXPECT_GT(c->childCount(), 0u);  // the streaks
  platform.step(39);
  EXPECT_EQ(probe->done, 1);
  EXPECT_TRUE(rec->before("CP_setCasting false", "done"));
  EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(ChargeTest, ACancelledCrashChargeClearsTheCastingToo) {
  CrashChargeNode* c = start<CrashChargeNode>(60);
  platform.step(5);
  c->cancelCharge();
  EXPECT_EQ(rec->count("CP_setCasting false"), 1);
  EXPECT_EQ(probe->cancelled, 1);
  EXPECT_EQ(probe->done, 0);
}

// The other two loops must survive both in the engine's list and as live effects on the platform,
// so each listed sound id is looked up there as well.
TEST_F(ChargeTest, ACrashChargeStopsOnlyItsOwnLoop) {
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->playEffect("sound_time_noti.mp3", true);
  audio->playEffect("sound_rock_falling.mp3", true);
  start<CrashChargeNode>(60);
  platform.step(60);
  ASSERT_EQ(probe->done, 1);
  EXPECT_FALSE(looping(CrashChargeNode::kSound));
  EXPECT_TRUE(looping("sound_time_noti.mp3"));
  EXPECT_TRUE(looping("sound_rock_falling.mp3"));
  for (const LoopEffect& e : audio->getLoopEffects())
    EXPECT_EQ(platform.sound().state().liveEffects.count(e.soundId), 1u) << e.fileName;
}

// The streak starts 30 to the right of its target and covers 3 a frame: after nine frames it is at
// 130 - 27 = 103. Opacity drops by 10 a frame, from 250 to 160 and then 150. The Ref keeps the
// node readable once it has removed itself.
TEST_F(ChargeTest, AStreakAtAngleZeroRunsInFromTheRightInTenFrames) {
  pf::Ref<CCN_InnerNode> n(CCN_InnerNode::create({100, 100}, 30, 0));
  ASSERT_TRUE(n);
  n->setOpacity(250);
  EXPECT_EQ(n->position(), (pf::Point{130, 100}));
  EXPECT_FLOAT_EQ(n->scaleX(), 30.0f / 40 * 3);
  holder->addChild(n.get());
  platform.step(9);
  EXPECT_NEAR(n->position().x, 103, 1e-4);
  EXPECT_EQ(n->opacity(), 160);
  platform.step();
  EXPECT_NEAR(n->position().x, 100, 1e-4);
  EXPECT_EQ(n->opacity(), 150);
  EXPECT_EQ(n->parent(), nullptr);
}

TEST_F(ChargeTest, TheWarningComesInBlinksFourTimesLeavesAndGoes) {
  pf::Ref<pf::Node> w(Warning::make());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->position(), (pf::Point{480, 215}));
  holder->addChild(w.get());
  // Counts only changes from visible to hidden, so a blink that lasts several frames counts once.
  // The limit of 100 steps makes a banner that stays fail the last check instead of hanging the
  // test.
  int hides = 0;
  bool wasVisible = true;
  for (int i = 0; i < 100 && w->parent(); ++i) {
    platform.step();
    if (!w->parent()) break;
    if (wasVisible && !w->isVisible()) ++hides;
    wasVisible = w->isVisible();
    if (i == 24) {
      EXPECT_EQ(w->position(), (pf::Point{160, 215}));
    }
  }
  EXPECT_EQ(hides, 4);
  EXPECT_EQ(holder->childCount(), 0u);
}

}  // namespace
