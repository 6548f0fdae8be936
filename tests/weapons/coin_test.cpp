// Tests weapons/coin_burst.h.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "platform/scene/sprite.h"
#include "weapons/coin_burst.h"
#include "weapons_fixture.h"

namespace {

// Expected outcome for an amount of gold: how many different coins appear, and for how many frames
// the burst goes on emitting.
struct BurstCase {
  const char* name;
  int gold;
  int coins;
  int frames;
};

void PrintTo(const BurstCase& c, std::ostream* os) {
  *os << c.name;
}

// The weapon fixture is not itself parameterized, so the parameter comes in through
// WithParamInterface.
class BurstTest : public WeaponTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, CreditsAtOnceAndShowsItsCoinsOverAsManyFramesAsGold) {
  const BurstCase& c = GetParam();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->setIntegerForKey(kDSH_Key_savedGold, 1000);
  run(nullptr);
  pf::Ref<GetGold2> burst(GetGold2::create({100, 100}, c.gold));  // held past its removal
  ASSERT_TRUE(burst);
  // Checked before the burst is on the field: create() itself books the gold, whatever becomes of
  // the coins.
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_savedGold), 1000 + c.gold);
  host->addChild(burst.get());
  burst->frameCount = 0;
  burst->schedule(pf::sel(&GetGold2::myAction));
  std::vector<pf::Ref<pf::Node>> seen;  // held, so no address is reused
  std::set<pf::Node*> known;
  int emittingFrames = 0;
  // The 70 extra frames leave room for the last coin, which lives 61. A burst that stays on the
  // field ends the loop at this bound and then fails the parent check.
  for (int frame = 1; frame <= c.frames + 70 && burst->parent(); ++frame) {
    // Sampled before the step, so the frame in which myAction unschedules itself is still counted.
    if (burst->isScheduled(pf::sel(&GetGold2::myAction))) ++emittingFrames;
    platform.step();
    if (!burst->parent()) break;
    // Coins come and go while the burst runs, so the batch is searched after each frame and each
    // coin is counted once, at first sight.
    for (pf::Node* coin : burst->coinBatch->children())
      if (known.insert(coin).second) seen.emplace_back(coin);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), c.coins);
  EXPECT_EQ(emittingFrames, c.frames);
  EXPECT_EQ(burst->parent(), nullptr);  // gone once its last coin is
}

// Zero gold credits nothing but still shows a coin. Up to 59 there is one coin per gold; 60 gives
// 30 coins, one for two frames on average, and 120 gives 40, one for three.
INSTANTIATE_TEST_SUITE_P(Golds, BurstTest,
                         ::testing::Values(BurstCase{"zero_shows_one_coin", 0, 1, 1},
                                           BurstCase{"one", 1, 1, 1}, BurstCase{"fifty_nine", 59, 59, 59},
                                           BurstCase{"sixty", 60, 30, 60},
                                           BurstCase{"hundred_twenty", 120, 40, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, ACoinLivesSixtyOneFramesAndBouncesAtHalfItsLaunch) {
  run(nullptr);
  pf::SpriteBatch* batch = pf::SpriteBatch::create("gold.png", 29);
  host->addChild(batch);
  MyGold2* coin = MyGold2::create();
  ASSERT_NE(coin, nullptr);
  EXPECT_GE(coin->bounceSpeed, 6);
  EXPECT_LE(coin->bounceSpeed, 8);
  float launch = coin->bounceSpeed;
  batch->addChild(coin);
  // The launch is set up by hand here: the upward speed starts at the bounce speed, then moving
  // takes over frame by frame.
  coin->heightSpeed = coin->bounceSpeed;
  coin->schedule(pf::sel(&MyGold2::moving));
  float lowest = launch;
  while (coin->frameCount < 40 && coin->bounceSpeed == launch) platform.step();
  // The loop above stops at the first change of bounceSpeed, which is the first landing, or at
  // frame 40 if there was none; then the comparison with half the launch speed fails.
  lowest = coin->bounceSpeed;
  EXPECT_FLOAT_EQ(lowest, launch / 2);
  // Brings the coin to frame 60 wherever the bounce left it: from frame 30, say, it steps 30 more.
  // The next frame removes the coin, so from there on the test looks at the batch and not at the
  // coin.
  platform.step(60 - coin->frameCount);
  EXPECT_EQ(coin->parent(), batch);
  platform.step();
  EXPECT_EQ(batch->childCount(), 0u);
}

struct DepthCase {
  const char* name;
  int degrees, depth;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.name;
}

class DepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DepthTest, CoinsComingDownAreDrawnInFront) {
  EXPECT_EQ(MyGold2::depthFor(GetParam().degrees), GetParam().depth);
}

// The depth is the angle between the direction and straight up. For -135 the difference to 90 is
// 225 degrees, which is 135 the shorter way round.
INSTANTIATE_TEST_SUITE_P(Angles, DepthTest,
                         ::testing::Values(DepthCase{"straight_up", 90, 0},
                                           DepthCase{"straight_down", -90, 180}, DepthCase{"right", 0, 90},
                                           DepthCase{"left", -180, 90}, DepthCase{"down_left", -135, 135}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, AFastMarkerDashesForFourTenthsOfASecondAndGoes) {
  run(nullptr);
  pf::Ref<SpeedChangeEffect> fast(SpeedChangeEffect::create(true));  // held past their removal
  pf::Ref<SpeedChangeEffect> again(SpeedChangeEffect::create(true));
  host->addChild(fast.get());
  host->addChild(again.get());
  fast->startAction();
  again->startAction();
  // Four tenths of a second are 24 frames; the checks at 20 and 28 leave four frames of room on
  // either side.
  platform.step(20);
  EXPECT_EQ(fast->parent(), host);
  EXPECT_EQ(again->parent(), host);  // two changes, two markers
  platform.step(8);
  EXPECT_EQ(fast->parent(), nullptr);
  EXPECT_EQ(again->parent(), nullptr);
}

TEST_F(WeaponTest, ASlowMarkerStopsItsRingsAfterASecondAndGoesWithThem) {
  // Static, so the lambdas below can use them without a capture. They outlive the test, hence the
  // reset of stops before use.
  static pf::Node* lastRings = nullptr;
  static int stops = 0;
  stops = 0;
  // Replaces the shared pair of functions that make and stop the rings, so the test can count the
  // stops and decide when the rings end. The pair is emptied at the end, or later tests would get
  // these lambdas.
  SpeedChangeEffect::ringMaker() = {[](int colour) {
                                      EXPECT_EQ(colour, 0xffff);  // yellow
                                      lastRings = pf::Node::create();
                                      return lastRings;
                                    },
                                    [](pf::Node*) { ++stops; }};
  run(nullptr);
  pf::Ref<SpeedChangeEffect> slow(SpeedChangeEffect::create(false));
  host->addChild(slow.get());
  slow->startAction();
  ASSERT_NE(lastRings, nullptr);
  EXPECT_EQ(lastRings->parent(), slow.get());
  // The stop is due at 60 frames: none yet after 55, exactly one after 65.
  platform.step(55);
  EXPECT_EQ(stops, 0);
  platform.step(10);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(slow->parent(), host);  // its rings are still there
  // Stands in for the rings running out. The marker waits for this and leaves in the next frame.
  lastRings->removeFromParent(true);
  platform.step();
  EXPECT_EQ(slow->parent(), nullptr);
  SpeedChangeEffect::ringMaker() = {};
  lastRings = nullptr;
}

}  // namespace
