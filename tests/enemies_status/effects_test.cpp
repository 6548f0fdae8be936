// Tests enemies/status_effects.h: the effects on the cursor in a running play.
#include <gtest/gtest.h>

#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemies/status_effects.h"
#include "field_fixture.h"
#include "play/maingame.h"
#include "play/zeph.h"
#include "tests/support/node_children.h"

namespace {

class EffectsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    startOnBox();
  }
  // Frames until the cursor is stunned, or -1.
  int framesUntilStunned(int limit) {
    // Frames are counted from this call, not from the start of the effect, so earlier steps have
    // to be added to the result.
    for (int f = 1; f <= limit; ++f) {
      platform.step();
      if (zeph->isStunned) return f;
    }
    return -1;
  }
};

TEST_F(EffectsTest, TheHammerStunsOnceWhenItsFirstSwingEndsAndAReplayOnlySwingsAgain) {
  data().communication("Zeph_createStunHammer");
  auto* hammer = dynamic_cast<StunHammer*>(zeph->stopEffect);
  ASSERT_NE(hammer, nullptr);
  int frames = framesUntilStunned(60);
  // At 60 frames a second 0.3 s is 18 frames; one more is allowed for rounding in the summed frame
  // times.
  EXPECT_GE(frames, 18);  // 0.3 s
  EXPECT_LE(frames, 19);
  EXPECT_FALSE(game->isTouchEnabled());
  ASSERT_NE(hammer->starPicture, nullptr);
  // The replay keeps the same hammer in the slot and only adds a temporary picture, which lasts
  // for one swing.
  data().communication("Zeph_createStunHammer");
  EXPECT_EQ(zeph->stopEffect, hammer);
  EXPECT_EQ(countChildren<pf::Sprite>(hammer), 2);  // the stars and the temporary hammer
  platform.step(20);
  EXPECT_EQ(countChildren<pf::Sprite>(hammer), 1);  // the temporary hammer has gone
  EXPECT_EQ(countChildren<StunHammer>(zeph), 1);
}

TEST_F(EffectsTest, TouchOnRemovesTheStopEffectAndEmptiesTheSlot) {
  data().communication("Zeph_createFog");
  // The stun has to be in force before touch is given back, or the checks on its removal would
  // prove nothing.
  ASSERT_NE(framesUntilStunned(60), -1);
  ASSERT_NE(dynamic_cast<IceFog*>(zeph->stopEffect), nullptr);
  data().communication("Main_touchOn");
  platform.step();
  EXPECT_EQ(zeph->stopEffect, nullptr);
  EXPECT_EQ(countChildren<IceFog>(zeph), 0);
  EXPECT_FALSE(zeph->isStunned);
  EXPECT_TRUE(game->isTouchEnabled());
}

TEST_F(EffectsTest, SleepRingsComeEveryTwelveFramesUntilTheSecondAndFinishShrinking) {
  data().communication("Zeph_createSleep");
  auto* sleep = dynamic_cast<Sleep*>(zeph->stopEffect);
  ASSERT_NE(sleep, nullptr);
  CircleCreater* rings = sleep->rings;
  ASSERT_NE(rings, nullptr);
  // The rings leave their parent later in the test; this reference keeps the object alive so that
  // its empty parent can still be read.
  pf::Ref<CircleCreater> keep(rings);
  platform.step(11);
  EXPECT_EQ(rings->childCount(), 0u);
  platform.step();
  EXPECT_EQ(rings->childCount(), 1u);  // frame 12
  platform.step(12);
  EXPECT_EQ(rings->childCount(), 2u);     // frame 24; the first is still shrinking (0.3 s)
  // The 24 frames already stepped and these 36 make 60, the full second.
  EXPECT_EQ(framesUntilStunned(60), 36);  // 1.0 s
  EXPECT_GT(rings->childCount(), 0u);     // the last rings still shrink
  EXPECT_NE(rings->parent(), nullptr);
  // Twenty frames outlast the 18 that a ring needs to shrink, so even one born just before the
  // stun is gone.
  platform.step(20);
  EXPECT_EQ(rings->parent(), nullptr);  // gone with its last ring
  EXPECT_NE(sleep->zzzPicture, nullptr);
}

TEST_F(EffectsTest, ReversedControlsTurnTheSwipesRoundAndBack) {
  MissileParent* mp = CumberParent::of(game)->missileParent();
  ASSERT_NE(mp, nullptr);
  mp->actionAP<33>();
  ASSERT_NE(zeph->chaosEffect, nullptr);
  // The two steps go to frame 59 and then 61, which leaves a frame on either side of the second
  // for rounding.
  platform.step(59);
  EXPECT_FALSE(zeph->isReversed);
  platform.step(2);  // 1.0 s
  ASSERT_TRUE(zeph->isReversed);
  swipe({100, 100}, {60, 0});  // right, taken as left
  // Lifting the finger ends this touch, so the same swipe further down begins afresh and differs
  // only in how it is read.
  platform.touchUp({160, 100});
  EXPECT_EQ(zeph->nextDirection, directionLeft);
  platform.step(300);  // the 300 frames are over: "Zeph_reverseOff"
  EXPECT_FALSE(zeph->isReversed);
  EXPECT_EQ(zeph->chaosEffect, nullptr);
  swipe({100, 100}, {60, 0});
  platform.touchUp({160, 100});
  EXPECT_EQ(zeph->nextDirection, directionRight);
}

TEST_F(EffectsTest, TheBarrierFlashLastsThreeTenthsOfASecondAndLeavesTheCursorAlone) {
  data().communication("Zeph_showMB");
  ASSERT_EQ(countChildren<MissileBarrier>(zeph), 1);
  int state = zeph->state;
  // The flash should last 18 frames: it must still be there after 17 and be gone after 20.
  platform.step(17);
  EXPECT_EQ(countChildren<MissileBarrier>(zeph), 1);
  platform.step(3);
  EXPECT_EQ(countChildren<MissileBarrier>(zeph), 0);
  // Unlike the stop effects, the flash must change neither the cursor's state nor its stun flag.
  EXPECT_EQ(zeph->state, state);
  EXPECT_FALSE(zeph->isStunned);
}

}  // namespace
