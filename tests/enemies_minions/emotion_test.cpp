// Tests enemies/emotion.h: the crash counts and their reactions, the player's attack brackets, the
// bored clock, and the bubbles on their owners.
#include "enemies/emotion.h"

#include <gtest/gtest.h>

#include <string>

#include "minion_fixture.h"

namespace {

// Stands in for the boss and the HUD around the controller.
class Watcher : public pf::Node {
 public:
  // Types are kept in the order shown, so a case can check both which emotions came and that none
  // came twice.
  std::vector<int> shown;
  int starts = 0, ends = 0;
  void show(int type) { shown.push_back(type); }
  void start() { ++starts; }
  void end() { ++ends; }
};

class EmotionTest : public EnemyTest {
 protected:
  // The base fixture must be set up first. The release() drops the reference held from new and
  // leaves the Ref as owner. A failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    EnemyTest::SetUp();
    watcher = pf::Ref<Watcher>(new Watcher);
    watcher->release();
    ep = EmotionParent::create(watcher.get(), pf::sel(&Watcher::show));
    ASSERT_NE(ep, nullptr);
    ep->setAttackCallbacks(watcher.get(), pf::sel(&Watcher::start), pf::sel(&Watcher::end));
    run(ep);
  }
  // One EP_crashed message stands for one cell, so `times` is the number of cells crashed.
  void send(HubName name, int times = 1) {
    for (int i = 0; i < times; ++i) data().communication(name);
  }

  pf::Ref<Watcher> watcher;
  EmotionParent* ep = nullptr;
};

struct Crash {
  const char* name;
  int cells;
  std::vector<int> shown;
};

void PrintTo(const Crash& c, std::ostream* os) {
  *os << c.name;
}

class CrashTest : public EmotionTest, public ::testing::WithParamInterface<Crash> {};

// The reaction comes at the stop message, from the cells counted since the start: sorry for 0,
// nothing from 1 to 699, fun at 700.
TEST_P(CrashTest, TheEndOfACrashActionReactsToItsCells) {
  send("EP_startCrashAction");
  send("EP_crashed", GetParam().cells);
  send("EP_stopCrashAction");
  EXPECT_EQ(watcher->shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, CrashTest,
                         ::testing::Values(Crash{"NoCellsShowSorry", 0, {kEmotionSorry}},
                                           Crash{"OneCellShowsNothing", 1, {}},
                                           Crash{"SixHundredNinetyNineShowNothing", 699, {}},
                                           Crash{"SevenHundredShowFun", 700, {kEmotionFun}}),
                         [](const auto& i) { return std::string(i.param.name); });

// Neither 400 nor 300 reaches 700 alone, so fun appears only if the inner start keeps the count
// and the inner stop leaves the reaction to the outer one.
TEST_F(EmotionTest, NestedCrashActionsReactOnceWithTheCellsOfBoth) {
  send("EP_startCrashAction");
  send("EP_crashed", 400);
  send("EP_startCrashAction");  // fury while a crash attack runs
  send("EP_crashed", 300);
  send("EP_stopCrashAction");
  EXPECT_TRUE(watcher->shown.empty());
  send("EP_stopCrashAction");
  EXPECT_EQ(watcher->shown, (std::vector<int>{kEmotionFun}));
  EXPECT_EQ(ep->crashDepth, 0);
}

// Attacks are counted, so only the change from 0 to 1 calls start and only the change from 1 to 0
// calls end.
TEST_F(EmotionTest, OverlappingAttacksCallTheHudOnceAtTheFirstStartAndTheLastEnd) {
  send("EP_addZephAttack");
  send("EP_addZephAttack");
  EXPECT_EQ(watcher->starts, 1);
  send("EP_subZephAttack");
  EXPECT_EQ(watcher->ends, 0);
  send("EP_subZephAttack");
  EXPECT_EQ(watcher->starts, 1);
  EXPECT_EQ(watcher->ends, 1);
}

// The two checks fall at 20.5 and 21.5 seconds, half a second on either side of the limit, so the
// exact frame of the yawn does not matter.
TEST_F(EmotionTest, TheBossYawnsAfterTwentyOneSecondsWithoutAnAttack) {
  platform.stepSeconds(20.5);
  EXPECT_TRUE(watcher->shown.empty());
  platform.stepSeconds(1.0);
  EXPECT_EQ(watcher->shown, (std::vector<int>{kEmotionBored}));
}

// Ten rounds of 6 seconds make a minute, far past the 21-second limit, but no gap between attacks
// comes near it.
TEST_F(EmotionTest, AttacksEveryFewSecondsKeepTheBossFromYawning) {
  for (int i = 0; i < 10; ++i) {
    platform.stepSeconds(5);
    send("EP_addZephAttack");
    platform.stepSeconds(1);
    send("EP_subZephAttack");
  }
  EXPECT_TRUE(watcher->shown.empty());
}

// Two separate switches are tested: setGameover() stops the bored clock, and isGameEnded blocks
// the crash messages. Without the second, a crash of no cells would show sorry.
TEST_F(EmotionTest, AfterGameOverNoBubbleAndTheGatedMessagesDoNothing) {
  ep->setGameover();
  platform.stepSeconds(30);
  EXPECT_TRUE(watcher->shown.empty());
  data().isGameEnded = true;
  send("EP_startCrashAction");
  send("EP_stopCrashAction");
  EXPECT_TRUE(watcher->shown.empty());
  EXPECT_EQ(ep->crashDepth, 0);
}

// ---- bubbles

class BubbleTest : public MinionTest {};

TEST_F(BubbleTest, ANewEmotionReplacesTheShownBubbleAtOnce) {
  build();
  MainCumber* boss = cp->mainCumber();
  boss->showEmotion(kEmotionAngry);
  // The Ref keeps the first bubble alive after its replacement, so its parent can still be read
  // below.
  pf::Ref<Emotion> angry = boss->emotion;
  ASSERT_TRUE(angry);
  EXPECT_EQ(angry->position(), (pf::Point{30, 20}));
  boss->showEmotion(kEmotionJoy);
  EXPECT_EQ(angry->parent(), nullptr);
  ASSERT_NE(boss->emotion, nullptr);
  EXPECT_EQ(boss->emotion->type, kEmotionJoy);
}

// The bubble lives 0.4 s of frames plus the 2 s fade, so it is checked at 2.2 s and at 2.6 s. The
// owner's pointer must become null, or it would point at a removed bubble.
TEST_F(BubbleTest, ABubbleRemovesItselfAfterItsFramesAndFadeAndTheOwnerForgetsIt) {
  build();
  SubCumber* m = spawn(IntPoint(80, 80));
  ASSERT_NE(m, nullptr);
  m->showEmotion(kEmotionSorry);  // four frames and a 2 s fade: 2.4 s
  ASSERT_NE(m->emotion, nullptr);
  EXPECT_EQ(m->emotion->position(), (pf::Point{20, 15}));
  platform.stepSeconds(2.2);
  EXPECT_NE(m->emotion, nullptr);
  platform.stepSeconds(0.4);
  EXPECT_EQ(m->emotion, nullptr);
}

TEST_F(BubbleTest, ABubbleThatOutlivesItsMinionCallsNoOwner) {
  build();
  pf::Ref<Emotion> bubble;
  {
    SubCumber* m = spawn(IntPoint(80, 80));
    ASSERT_NE(m, nullptr);
    m->showEmotion(kEmotionFun);
    bubble = m->emotion;
    // With life 1, the 100 damage is lethal at any of the element factors tested for minions; even
    // three tenths leaves 30.
    m->life = 1;
    hit(m, 100);  // the minion dies and is released; the bubble is still held here
  }
  // Draining the pool drops pending references, so the minion is destroyed before the bubble is
  // used again.
  pf::ReleasePool::drain();
  EXPECT_EQ(minions(), 0);
  // There is no assertion for this; the test passes if neither call touches the destroyed owner.
  bubble->selfRemove();  // would call the dead minion's end callback
  bubble = nullptr;      // and so would the destructor
}

}  // namespace
