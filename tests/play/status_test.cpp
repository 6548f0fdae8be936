// What attacks and pets do to the cursor: death, the one stop-effect slot, confusion, speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_fixture.h"
#include "platform/scene/sprite.h"
#include "play/zeph.h"
#include "play/zeph_effects.h"

namespace {

// The maker functions and the fakes have no fixture to write to, so they share this list. It
// outlives a test, which is why SetUp has to clear it.
std::vector<std::string> events;  // what the test effects were asked to do

class TestStop : public StopEffects {
 public:
  explicit TestStop(StopEffectKind k) : kind_(k) {}
  StopEffectKind kind() const override { return kind_; }
  void startAction() override { events.emplace_back("start " + name()); }
  void replay() override { events.emplace_back("replay " + name()); }
  // The order matters: the text is logged first, the hub message then empties the cursor's slot,
  // and leaving the parent comes last because that may drop the final reference. Nothing may touch
  // a member after it.
  void selfRemove() override {
    events.emplace_back("remove " + name());
    GameData::sharedGameData()->communication("Zeph_resetStopEffects");
    removeFromParent(true);
  }
  // Anything but hammer and fog reads as sleep, so a further kind needs its own branch here.
  std::string name() const {
    return kind_ == StopEffectKind::hammer ? "hammer" : kind_ == StopEffectKind::fog ? "fog" : "sleep";
  }

 private:
  StopEffectKind kind_;
};

class TestChaos : public ChaosEffect {
 public:
  explicit TestChaos(Zeph* t) : target(t) {}
  void afterAction() override {
    events.emplace_back("chaos hit");
    target->reverseOn();
  }
  void showCircle() override { events.emplace_back("chaos replay"); }
  // A raw pointer that takes no reference, so the cursor must still exist when afterAction runs.
  Zeph* target;
};

// A maker is a plain function pointer that receives just the cursor, so the kind has to be fixed
// as a template argument. The new effect is autoreleased and lives on only if its receiver takes a
// reference, as adding it to a parent does.
template <StopEffectKind K>
StopEffects* makeStop(Zeph*) {
  auto* e = new TestStop(K);
  e->autorelease();
  return e;
}

ChaosEffect* makeChaos(Zeph* z) {
  auto* e = new TestChaos(z);
  e->autorelease();
  return e;
}

pf::Node* makeMarker(bool fast) {
  events.emplace_back(fast ? "marker fast" : "marker slow");
  return pf::Node::create();
}

}  // namespace

class StatusTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    events.clear();
    ZephEffectMakers& m = zephEffectMakers();
    m.hammer = &makeStop<StopEffectKind::hammer>;
    m.fog = &makeStop<StopEffectKind::fog>;
    m.sleep = &makeStop<StopEffectKind::sleep>;
    m.chaos = &makeChaos;
    m.speedMarker = &makeMarker;
    box(20, 20, 60, 30);
    makeCursor(IntPoint(25, 20));
  }
  void TearDown() override {
    // The makers are shared between tests, so the defaults go back in; otherwise later tests would
    // build these fakes.
    zephEffectMakers() = ZephEffectMakers();
    FieldTest::TearDown();
  }
};

TEST_F(StatusTest, TheDeathPictureGrowsHoldsAndEndsThePlayOnFrame81) {
  record({HubBlock::Main});
  data().communication("Zeph_startDieEffect");
  data().communication("Zeph_startDieEffect");  // ignored while dying
  ASSERT_TRUE(zeph->isDying);
  ASSERT_NE(zeph->plainPicture, nullptr);
  EXPECT_FLOAT_EQ(zeph->plainPicture->scale(), 0.2f);
  std::vector<float> scales;
  for (int frame = 1; frame <= 81; ++frame) {
    platform.step();
    scales.push_back(zeph->plainPicture->scale());
    // Silence through frame 80, together with the one message found after the loop, pins
    // Main_gameover to frame 81.
    if (frame == 80) {
      EXPECT_TRUE(recorder->heard.empty());
    }
  }
  // The picture gains 0.02 a frame from 0.2: frame 1 gives 0.22, and frame 44, at index 43, gives
  // 0.2 + 44 * 0.02 = 1.08. It keeps that size through frame 80.
  EXPECT_NEAR(scales[0], 0.22f, 1e-5);
  EXPECT_NEAR(scales[43], 1.08f, 1e-5);
  EXPECT_FLOAT_EQ(scales[79], scales[43]);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Main_gameover"}));
  platform.step(5);
  EXPECT_EQ(recorder->heard.size(), 1u);
}

TEST_F(StatusTest, AfterAClearTheDeathMessageDoesNotReachTheCursor) {
  data().isGameEnded = true;
  data().communication("Zeph_startDieEffect");
  EXPECT_FALSE(zeph->isDying);
}

TEST_F(StatusTest, TheStopSlotHoldsOneEffectAndARepeatOnlyReplaysIt) {
  data().communication("Zeph_createStunHammer");
  data().communication("Zeph_createStunHammer");
  data().communication("Zeph_createFog");  // another kind finds the slot taken
  EXPECT_EQ(events, (std::vector<std::string>{"start hammer", "replay hammer"}));
  ASSERT_NE(zeph->stopEffect, nullptr);
  EXPECT_EQ(zeph->stopEffect->kind(), StopEffectKind::hammer);
  EXPECT_EQ(zeph->stopEffect->parent(), zeph);

  // The fake sends Zeph_resetStopEffects from here, and that frees the slot so that sleep can
  // start below.
  zeph->stopEffect->selfRemove();
  EXPECT_EQ(zeph->stopEffect, nullptr);
  data().communication("Zeph_createSleep");
  EXPECT_EQ(events.back(), "start sleep");
}

TEST_F(StatusTest, ConfusionReversesAfterOneSecondAndOutlivesAStopEffect) {
  data().communication("Zeph_createChaos");
  data().communication("Zeph_createFog");
  // With 60 steps to the second, step 59 is just short, and step 60 runs afterAction, which turns
  // the reversal on.
  platform.step(59);
  EXPECT_FALSE(zeph->isReversed);
  platform.step();
  EXPECT_TRUE(zeph->isReversed);
  data().communication("Zeph_createChaos");
  zeph->stopEffect->selfRemove();
  EXPECT_TRUE(zeph->isReversed);
  ASSERT_NE(zeph->chaosEffect, nullptr);
  // Fog starts although chaos was created before it, so confusion does not occupy the stop slot.
  // The second chaos request replays the running effect instead of hitting again.
  EXPECT_EQ(events, (std::vector<std::string>{"start fog", "chaos hit", "chaos replay", "remove fog"}));

  data().communication("Zeph_reverseOff");
  EXPECT_FALSE(zeph->isReversed);
  EXPECT_EQ(zeph->chaosEffect, nullptr);
  EXPECT_EQ(zeph->childCount(), 3u);  // the plain, drawing and barrier pictures
}

struct SpeedCase {
  float ratio;
  std::vector<std::string> markers;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << "speed ratio " << c.ratio;
}

class SpeedMarkerTest : public StatusTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedMarkerTest, AChangeShowsTheMarkerOfItsWayAndAnEqualSpeedNone) {
  // The cursor starts at ratio 1, so 0.5 shows the slow marker, 1.5 the fast one and 1 none. The
  // base speed takes the ratio at once while the current speed stays at 1.
  data().changeZephSpeed(GetParam().ratio);
  EXPECT_EQ(events, GetParam().markers);
  EXPECT_FLOAT_EQ(zeph->baseSpeed, GetParam().ratio);
  EXPECT_FLOAT_EQ(zeph->speed, 1.0f);  // from the next cell on
  EXPECT_FLOAT_EQ(data().speedRatio, GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(Ratios, SpeedMarkerTest,
                         ::testing::Values(SpeedCase{1.0f, {}}, SpeedCase{0.5f, {"marker slow"}},
                                           SpeedCase{1.5f, {"marker fast"}}));
