// Tests enemies/shock_wave.h: the wave's reach and kill, the stop on a closed line or a finished
// walk back, one wave at a time, and the starter's fun.
#include "enemies/shock_wave.h"

#include <gtest/gtest.h>

#include "app/audio_engine.h"
#include "enemies/emotion.h"
#include "enemies/missile_parent.h"
#include "minion_fixture.h"
#include "play/zeph.h"

namespace {

class Starter : public pf::Node {
 public:
  std::vector<int> shown;
  void show(int type) { shown.push_back(type); }
};

class WaveTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    starter = pf::Ref<Starter>(new Starter);
    starter->release();
    rec->attachContainer();
    sw = SW_Parent::create();
    ASSERT_NE(sw, nullptr);
    run(sw);
    scene->addChild(starter.get());  // the starter stands on the stage, as a minion or the boss does
    rec->attachAround();
    ASSERT_TRUE(
        data().regBlock(HubBlock::SW, sw, {pf::sel(&SW_Parent::createSW), pf::sel(&SW_Parent::stopAllSW)}));
    data().currentZephState = zephStateDrawing;
  }
  void touch(IntPoint c) {
    data().communication("SW_createSW", c, starter.get(), static_cast<SelInt>(pf::sel(&Starter::show)));
  }
  int loops() {
    int n = 0;
    for (const auto& l : AudioEngine::sharedInstance()->getLoopEffects())
      n += l.fileName == "sound_bomb_wave.wav";
    return n;
  }
  bool killed() { return rec->count("Zeph_startDieEffect") > 0; }

  pf::Ref<Starter> starter;
  SW_Parent* sw = nullptr;
};

// Cells 40 apart in x: their centres lie 80 points apart.
TEST_F(WaveTest, ACursorEightyPointsAwayDiesInTheWavesFifty1stFrame) {
  putCursor(IntPoint(90, 100));
  touch(IntPoint(50, 100));
  EXPECT_EQ(loops(), 1);
  platform.step(50);  // radius 80: not yet inside
  EXPECT_FALSE(killed());
  platform.step();
  EXPECT_TRUE(killed());
  EXPECT_EQ(rec->count("Main_allStopSchedule"), 1);
  EXPECT_TRUE(rec->before("Main_allStopSchedule", "Zeph_startDieEffect"));
  EXPECT_EQ(starter->shown, (std::vector<int>{kEmotionFun}));
  EXPECT_EQ(loops(), 0);
}

TEST_F(WaveTest, AStarterThatLeftTheStageShowsNoFunButItsWaveStillKills) {
  putCursor(IntPoint(60, 100));
  touch(IntPoint(50, 100));
  platform.step(3);
  starter->removeFromParent(true);
  ASSERT_TRUE(platform.stepUntil([&] { return killed(); }, 30));
  EXPECT_TRUE(starter->shown.empty());
}

TEST_F(WaveTest, TheWaveMeasuresTheStraightDistance) {
  putCursor(IntPoint(74, 132));  // (147, 263) from (99, 199): 80 points along a diagonal
  touch(IntPoint(50, 100));
  platform.step(50);
  EXPECT_FALSE(killed());
  platform.step();
  EXPECT_TRUE(killed());
}

TEST_F(WaveTest, ASecondTouchWhileAWaveGrowsOrFadesStartsNothing) {
  putCursor(IntPoint(150, 200));
  touch(IntPoint(50, 100));
  platform.step(5);
  touch(IntPoint(60, 100));
  EXPECT_EQ(sw->childCount(), 1u);
  EXPECT_EQ(loops(), 1);
  data().communication("SW_stopAllSW");
  touch(IntPoint(60, 100));  // fading
  EXPECT_EQ(sw->childCount(), 1u);
  EXPECT_EQ(loops(), 0);
}

TEST_F(WaveTest, AClosedLineStopsTheWaveAndItFadesAwayWithoutAKill) {
  putCursor(IntPoint(60, 100));
  touch(IntPoint(50, 100));
  platform.step(5);
  data().communication("SW_stopAllSW");
  EXPECT_EQ(loops(), 0);
  platform.step(35);
  EXPECT_EQ(sw->childCount(), 1u);
  platform.step(2);
  EXPECT_EQ(sw->childCount(), 0u);
  EXPECT_FALSE(killed());
}

TEST_F(WaveTest, AWaveWhoseLineWasWalkedBackKillsNoOneOnHeldGround) {
  putCursor(IntPoint(70, 100));
  touch(IntPoint(50, 100));
  platform.step(10);
  data().currentZephState = zephStateBackTracking;
  platform.step(5);
  data().currentZephState = zephStateNormal;  // the walk back is over: no line left
  platform.step(60);                          // the radius would have passed the cursor
  EXPECT_FALSE(killed());
  EXPECT_EQ(loops(), 0);
  EXPECT_EQ(sw->childCount(), 0u);
}

TEST_F(WaveTest, AWaveGoesOnWhileTheCursorWalksBack) {
  putCursor(IntPoint(60, 100));
  touch(IntPoint(50, 100));
  data().currentZephState = zephStateBackTracking;
  ASSERT_TRUE(platform.stepUntil([&] { return killed(); }, 30));
}

// A still minion at (50, 50) whose wave starts at (51, 50), the cursor drawing at `cursor`.
class MinionWaveTest : public MinionTest {
 protected:
  SubCumber* minionWave(IntPoint cursor) {
    build();
    sw = cp->missileParent()->shockWaves;
    if (!sw ||
        !data().regBlock(HubBlock::SW, sw, {pf::sel(&SW_Parent::createSW), pf::sel(&SW_Parent::stopAllSW)}))
      return nullptr;
    data().currentZephState = zephStateDrawing;
    SubCumber* m = spawn(IntPoint(50, 50));
    if (!m) return nullptr;
    m->stopMoving();
    putCursor(cursor);
    data().communication("SW_createSW", IntPoint(51, 50), static_cast<pf::Object*>(m),
                         static_cast<SelInt>(pf::sel(&SubCumber::showEmotion)));
    return m;
  }
  bool killed() { return vrec->count("Zeph_startDieEffect") > 0; }

  SW_Parent* sw = nullptr;
};

// The minion hands its own bubble to the wave.
TEST_F(MinionWaveTest, AMinionsWaveMakesThatMinionShowFun) {
  SubCumber* m = minionWave(IntPoint(55, 50));
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(platform.stepUntil([&] { return killed(); }, 30));
  ASSERT_NE(m->emotion, nullptr);
  EXPECT_EQ(m->emotion->type, kEmotionFun);
}

// Found by the play fuzzer: the minion left the play (nothing else held it) while its wave grew,
// and the kill then called the freed minion.
TEST_F(MinionWaveTest, AWaveOutlivesTheMinionThatStartedIt) {
  SubCumber* m = minionWave(IntPoint(58, 50));
  ASSERT_NE(m, nullptr);
  platform.step(2);
  m->selfRemove();  // as after its self-bomb: off the list and off the field
  platform.step();  // the frame's release pool empties
  ASSERT_TRUE(platform.stepUntil([&] { return killed(); }, 40));
  EXPECT_EQ(sw->childCount(), 1u);  // the wave fades
  platform.step(40);
  EXPECT_EQ(sw->childCount(), 0u);
}

}  // namespace
