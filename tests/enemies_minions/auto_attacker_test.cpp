// Tests enemies/auto_attacker.h: which kind a stage has, each kind's interval and shot, the 80-point
// rule, and the pause by silence.
#include "enemies/auto_attacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>

#include "enemies/missile_parent.h"
#include "enemies/missile_unit.h"
#include "minion_fixture.h"

namespace {

// Fixture for one attacker without the container. A case calls make() to pick the stage and run
// the attacker, place() to set the distance that decides whether a due shot is fired, then
// startFraming() and platform.step() to count frames.
class AutoTest : public EnemyTest {
 protected:
  // The stage is chosen first because createForStage() takes no arguments and reads it from shared
  // state. Null is a valid result for a stage without an attacker, so it is returned unrun and the
  // caller must check it.
  AutoAttacker* make(int chapter, int stage) {
    useStage(chapter, stage);
    rec->attachAround();
    rec->attachContainer();
    attacker = AutoAttacker::createForStage();
    if (attacker) run(attacker);
    return attacker;
  }
  // Boss at cell (50, 50), cursor `dx` cells to its right.
  void place(int dx) {
    *data().mainCumberPoint = IntPoint(50, 50);
    // A cell is 2 points wide, so dx 60 gives 120 points and dx 40 gives exactly 80.
    putCursor(IntPoint(50 + dx, 50));
  }
  AutoAttacker* attacker = nullptr;
};

struct Kind {
  const char* name;
  int chapter, stage;
  const char* kind;  // null: none
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Kind& c, std::ostream* os) {
  *os << c.name;
}

class KindTest : public AutoTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(KindTest, TheStageHasItsChaptersKind) {
  AutoAttacker* a = make(GetParam().chapter, GetParam().stage);
  if (!GetParam().kind) {
    EXPECT_EQ(a, nullptr);
    return;
  }
  ASSERT_NE(a, nullptr);
  // The text of typeid names differs between compilers and is often mangled, so the class name is
  // searched for as a substring rather than compared whole.
  EXPECT_NE(std::string(typeid(*a).name()).find(GetParam().kind), std::string::npos) << typeid(*a).name();
}

// The last argument turns the case name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    ByChapter, KindTest,
    ::testing::Values(Kind{"ChapterOneStageOneHasNone", 1, 1, nullptr},
                      Kind{"ChapterOneStageTwoHasNone", 1, 2, nullptr},
                      Kind{"ChapterOneStageThree", 1, 3, "AutoATK1"}, Kind{"ChapterTwo", 2, 1, "AutoATK1"},
                      Kind{"ChapterFour", 4, 2, "AutoATK2"}, Kind{"ChapterFive", 5, 1, "AutoATK3"},
                      Kind{"ChapterEight", 8, 1, "AutoATK4"}, Kind{"ChapterNine", 9, 1, "AutoATK5"},
                      Kind{"ChapterElevenStageOne", 11, 1, "AutoATK1"},
                      Kind{"ChapterThirteen", 13, 1, "AutoATK2"}, Kind{"ChapterTwenty", 20, 5, "AutoATK5"}),
    [](const auto& i) { return std::string(i.param.name); });

struct Timing {
  const char* name;
  int chapter, stage;
  int interval;
  std::size_t children;  // what one shot adds to the attacker
};

void PrintTo(const Timing& c, std::ostream* os) {
  *os << c.name;
}

class TimingTest : public AutoTest, public ::testing::WithParamInterface<Timing> {};

// With interval 220, frames 1 to 219 must give no shot, frame 220 the first, frames 221 to 439 no
// more, and frame 440 the second. Checking one frame before and on the boundary catches a count
// that is off by one in either direction.
TEST_P(TimingTest, TheFirstShotComesAtTheIntervalAndTheNextOneIntervalLater) {
  const Timing& t = GetParam();
  ASSERT_NE(make(t.chapter, t.stage), nullptr);
  place(60);  // 120 points
  attacker->startFraming();
  platform.step(t.interval - 1);
  EXPECT_EQ(attacker->shots, 0);
  EXPECT_EQ(attacker->childCount(), 0u);
  platform.step();
  EXPECT_EQ(attacker->shots, 1);
  EXPECT_EQ(attacker->childCount(), t.children);
  platform.step(t.interval - 1);
  EXPECT_EQ(attacker->shots, 1);
  platform.step();
  EXPECT_EQ(attacker->shots, 2);
}

// Each kind appears once with an odd and once with an even chapter, since the interval depends on
// the stage chosen as well as on the kind.
INSTANTIATE_TEST_SUITE_P(ByKind, TimingTest,
                         ::testing::Values(Timing{"RingOddChapterStageThree", 1, 3, 220, 1},
                                           Timing{"RingEvenChapterStageOne", 2, 1, 280, 1},
                                           Timing{"SpiralOddChapterStageOne", 3, 1, 22, 1},
                                           Timing{"SpiralEvenChapterStageFive", 4, 5, 36, 1},
                                           Timing{"AimedOddChapterStageTwo", 5, 2, 85, 1},
                                           Timing{"AimedEvenChapterStageTwo", 6, 2, 110, 1},
                                           Timing{"CurvingOddChapterStageFour", 7, 4, 270, 1},
                                           Timing{"CurvingEvenChapterStageThree", 18, 3, 350, 1},
                                           Timing{"SpinOddChapterStageOne", 9, 1, 140, 1},
                                           Timing{"SpinEvenChapterStageFive", 10, 5, 320, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// A shot that falls due while the cursor is too near is dropped, not postponed. The count restarts
// at frame 22, so moving the cursor away then still costs another 22 frames.
TEST_F(AutoTest, ACursorWithinEightyPointsGetsNoShotUntilAFullIntervalLater) {
  ASSERT_NE(make(3, 1), nullptr);  // every 22 frames
  place(39);                       // 78 points
  attacker->startFraming();
  platform.step(22);
  EXPECT_EQ(attacker->shots, 0);
  place(40);  // 80 points: far enough
  platform.step(21);
  EXPECT_EQ(attacker->shots, 0);
  platform.step();
  EXPECT_EQ(attacker->shots, 1);
}

TEST_F(AutoTest, TheSpiralTurnsThirtySixDegreesAShot) {
  ASSERT_NE(make(3, 1), nullptr);
  place(60);
  attacker->startFraming();
  // Three intervals give three shots, and the check on the child count needs the first missile to
  // be still attached 44 frames after it was fired.
  platform.step(22 * 3);
  ASSERT_EQ(attacker->childCount(), 3u);
  float angles[3];
  for (int i = 0; i < 3; ++i) {
    auto* m = dynamic_cast<MissileUnit*>(attacker->children()[static_cast<std::size_t>(i)]);
    ASSERT_NE(m, nullptr);
    angles[i] = m->mover.angle;
  }
  for (int i = 1; i < 3; ++i) {
    // Adding 720 keeps the operand positive when the angle wraps, because fmod keeps the sign of
    // its first argument. Going from 334 to 10 gives -324 + 720 = 396, which is 36 modulo 360.
    float d = std::fmod(angles[i] - angles[i - 1] + 720.0f, 360.0f);
    EXPECT_NEAR(d, 36.0f, 0.01f) << i;
  }
}

TEST_F(AutoTest, TheAimedShotLeavesTowardTheCursor) {
  ASSERT_NE(make(5, 1), nullptr);  // every 80 frames
  *data().mainCumberPoint = IntPoint(50, 50);
  // Fifty cells are 100 points, beyond the 80-point limit, so the shot is not held back. Angles
  // are in degrees, with 90 pointing towards larger y.
  putCursor(IntPoint(50, 100));  // straight up
  attacker->startFraming();
  platform.step(80);
  ASSERT_EQ(attacker->childCount(), 1u);
  auto* m = dynamic_cast<MissileUnit*>(attacker->children().front());
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->mover.angle, 90.0f, 0.01f);
}

// ---- silence, through the container

class SilenceTest : public MinionTest {};

// The 10 frames counted before the silence must be lost. If they were kept, the shot would come 12
// frames after the silence ends instead of 22.
TEST_F(SilenceTest, SilencePausesTheAttackerAndItsEndStartsTheCountAgain) {
  build(3, 1);
  AutoAttacker* a = cp->missileParent()->autoAttacker;
  ASSERT_NE(a, nullptr);
  *data().mainCumberPoint = IntPoint(50, 50);
  // build() leaves the cursor at (1, 1), so boss and cursor are set here, 60 cells or 120 points
  // apart.
  putCursor(IntPoint(110, 50));
  a->startFraming();
  platform.step(10);
  data().communication("CP_silenceItem", true);
  EXPECT_TRUE(cp->mainCumber()->isSilenced);
  EXPECT_NE(cp->mainCumber()->silenceBubble, nullptr);
  // More than four intervals of 22 frames pass, so an attacker that was still counting would have
  // fired.
  platform.step(100);
  EXPECT_EQ(a->shots, 0);
  // Any non-zero value works here; it makes the later check for 0 prove that ending the silence
  // resets the ticks.
  cp->mainCumber()->ticks = 57;
  data().communication("CP_silenceItem", false);
  EXPECT_FALSE(cp->mainCumber()->isSilenced);
  EXPECT_EQ(cp->mainCumber()->silenceBubble, nullptr);
  EXPECT_EQ(cp->mainCumber()->ticks, 0);
  platform.step(21);
  EXPECT_EQ(a->shots, 0);
  platform.step();
  EXPECT_EQ(a->shots, 1);
}

// The silence begins during play and ends after it. Its end normally schedules framing again,
// which must not happen once endPlay() has run.
TEST_F(SilenceTest, AfterTheEndOfThePlaySilencesEndRestartsNothing) {
  build(3, 1);
  AutoAttacker* a = cp->missileParent()->autoAttacker;
  ASSERT_NE(a, nullptr);
  a->startFraming();
  data().communication("CP_silenceItem", true);
  data().endPlay();
  data().communication("CP_silenceItem", false);
  EXPECT_FALSE(a->isScheduled(pf::sel(&AutoAttacker::framing)));
}

TEST_F(SilenceTest, GameOverStopsTheAttacker) {
  build(3, 1);
  AutoAttacker* a = cp->missileParent()->autoAttacker;
  ASSERT_NE(a, nullptr);
  a->startFraming();
  // Called directly because the fixture binds MP_stopAutoAttacker to the recorder, so a hub
  // message would not reach this object.
  cp->missileParent()->stopAutoAttacker();
  EXPECT_FALSE(a->isScheduled(pf::sel(&AutoAttacker::framing)));
}

}  // namespace
