// Tests enemies/keep_patterns.h: the timed states of the keep slots, their restart and their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/keep_patterns.h"
#include "status_fixture.h"
#include "tests/support/launched.h"

namespace {

using Messages = std::vector<std::string>;

struct TimedCase {
  const char* name;
  int code;
  int keepIndex;  // the slot, in the order 25, 23, 26, 27, 33, 24, 34
  int frames;
  Messages atStart;
  Messages atEnd;  // in order
};

// Cobweb and Darkness expect empty lists: they send no message at either end, and their effect is
// read from the speed ratio and the sprites in the tests further down.
const TimedCase kTimed[] = {
    {"StunHammer", 25, 0, 200, {"Zeph_createStunHammer"}, {"Main_touchOn"}},
    {"FreezingFog", 26, 2, 200, {"Zeph_createFog"}, {"Main_touchOn"}},
    {"Sleep", 27, 3, 200, {"Zeph_createSleep"}, {"Main_touchOn"}},
    {"ReversedControls", 33, 4, 300, {"Zeph_createChaos"}, {"Zeph_reverseOff"}},
    {"InvisibleBoss", 34, 6, 300, {"CP_mainCumberInvisibleOn"}, {"CP_mainCumberInvisibleOff"}},
    {"Cobweb", 23, 1, 300, {}, {}},
    {"Darkness", 24, 5, 300, {}, {}},
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// TimedCase; failures then print the name.
void PrintTo(const TimedCase& c, std::ostream* os) {
  *os << c.name;
}

class TimedStateTest : public StatusTest, public ::testing::WithParamInterface<TimedCase> {
 protected:
  // actionAP takes the code as a template argument, so a code known only at run time needs one
  // case each. FAIL leaves only this function, not the calling test.
  void complete(int code) {
    switch (code) {
      case 23:
        mp->actionAP<23>();
        break;
      case 24:
        mp->actionAP<24>();
        break;
      case 25:
        mp->actionAP<25>();
        break;
      case 26:
        mp->actionAP<26>();
        break;
      case 27:
        mp->actionAP<27>();
        break;
      case 33:
        mp->actionAP<33>();
        break;
      case 34:
        mp->actionAP<34>();
        break;
      default:
        FAIL() << code;
    }
  }
  // The log from `from` on, without the boss's resumes.
  Messages since(std::size_t from) const {
    // The resume is left out because it would sit among the states' own start messages; the tests
    // check it through srec->resumes instead.
    Messages out;
    for (std::size_t i = from; i < srec->log.size(); ++i)
      if (srec->log[i] != "CP_movingMainCumber") out.push_back(srec->log[i]);
    return out;
  }
};

TEST_P(TimedStateTest, StartsHoldsItsFramesAndEndsWithItsMessages) {
  const TimedCase& c = GetParam();
  complete(c.code);
  EXPECT_EQ(since(0), c.atStart);
  EXPECT_EQ(srec->resumes, 1);
  ASSERT_NE(mp->keep[c.keepIndex], nullptr);
  std::size_t mark = srec->log.size();
  // For 200 frames, 199 steps must still find the state running and silent, and the 200th must end
  // it, so a count one too short or too long fails.
  platform.step(c.frames - 1);
  EXPECT_EQ(since(mark), Messages{});
  EXPECT_NE(mp->keep[c.keepIndex], nullptr);
  platform.step();
  EXPECT_EQ(since(mark), c.atEnd);
  EXPECT_EQ(mp->keep[c.keepIndex], nullptr);
  // The slot is already empty here; the launched pattern may take some more frames to go, and its
  // going must not resume the boss again.
  EXPECT_TRUE(platform.stepUntil([&] { return launched(mp) == 0; }, 60));
  EXPECT_EQ(srec->resumes, 1);
}

TEST_P(TimedStateTest, ADrawWhileRunningRestartsTheCountOnOnePattern) {
  const TimedCase& c = GetParam();
  complete(c.code);
  AttackPattern* first = mp->keep[c.keepIndex];
  // 100 frames are fewer than the shortest state's 200, so the second draw meets a running one.
  platform.step(100);
  std::size_t mark = srec->log.size();
  complete(c.code);
  EXPECT_EQ(mp->keep[c.keepIndex], first);
  EXPECT_EQ(srec->resumes, 2);
  // Only the stop effects show themselves again.
  bool replays = c.code == 25 || c.code == 26 || c.code == 27;
  EXPECT_EQ(since(mark), replays ? c.atStart : Messages{});
  // Without the restart, a 200-frame state would end 100 frames into these steps.
  platform.step(c.frames - 1);
  EXPECT_NE(mp->keep[c.keepIndex], nullptr);
  platform.step();
  EXPECT_EQ(mp->keep[c.keepIndex], nullptr);
  // The sizes add up replayed starts and ends: 1 + 1 = 2 for the stun, 0 + 1 = 1 for reversed
  // controls, 0 for darkness.
  EXPECT_EQ(since(mark).size(), (replays ? 1u : 0u) + c.atEnd.size());
}

INSTANTIATE_TEST_SUITE_P(EveryTimedState, TimedStateTest, ::testing::ValuesIn(kTimed),
                         [](const ::testing::TestParamInfo<TimedCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(StatusTest, StunDrawnTwiceHundredFiftyFramesApartGivesTouchBackTwoHundredAfterTheSecond) {
  mp->actionAP<25>();
  platform.step(150);
  mp->actionAP<25>();
  EXPECT_EQ(srec->count("Zeph_createStunHammer"), 2);
  // The first count alone would have ended 50 frames after the second draw.
  EXPECT_EQ(framesUntil("Main_touchOn", 1, 400), 200);
}

TEST_F(StatusTest, InvisibilityEndsBeforeItsSlotIsEmptied) {
  mp->actionAP<34>();
  platform.step(50);
  mp->actionAP<34>();
  EXPECT_EQ(srec->count("CP_mainCumberInvisibleOn"), 1);
  EXPECT_EQ(framesUntil("CP_mainCumberInvisibleOff", 1, 400), 300);
  // The recorder reads keep[6] inside the message's handler, which makes the order within that
  // single frame visible.
  EXPECT_TRUE(srec->keepSetAtInvisibleOff);
  EXPECT_EQ(mp->keep[6], nullptr);
}

TEST_F(StatusTest, FogAndStunCountSideBySideAndTheFirstToEndGivesTouchBack) {
  mp->actionAP<26>();
  platform.step(50);
  mp->actionAP<25>();
  // The fog had 200 - 50 = 150 frames left; the stun, drawn at frame 50, ends at frame 250, 50
  // after the fog.
  EXPECT_EQ(framesUntil("Main_touchOn", 1, 400), 150);
  EXPECT_EQ(mp->keep[2], nullptr);
  EXPECT_NE(mp->keep[0], nullptr);
  EXPECT_EQ(framesUntil("Main_touchOn", 2, 400), 50);
  EXPECT_EQ(mp->keep[0], nullptr);
}

TEST_F(StatusTest, TheProtectedEndEmptiesTheSlotWithoutTheCountsMessage) {
  data().communication("MP_protectedAP33");  // nothing running: nothing happens
  EXPECT_TRUE(srec->log.empty());
  mp->actionAP<33>();
  mp->actionAP<25>();
  platform.step(10);
  data().communication("MP_protectedAP33");
  data().communication("MP_protectedAP25");
  EXPECT_EQ(mp->keep[4], nullptr);
  EXPECT_EQ(mp->keep[0], nullptr);
  // Longer than either count (300 and 200), so one that had kept running would have sent its
  // message by now.
  platform.step(400);
  EXPECT_EQ(srec->count("Zeph_reverseOff"), 0);
  EXPECT_EQ(srec->count("Main_touchOn"), 0);
  EXPECT_EQ(launched(mp), 0u);
}

TEST_F(StatusTest, TheProtectedEndActsOnceAndALaterDrawStartsAFreshPattern) {
  mp->actionAP<27>();
  AttackPattern* first = mp->keep[3];
  data().communication("MP_protectedAP27");
  data().communication("MP_protectedAP27");
  mp->actionAP<27>();
  EXPECT_NE(mp->keep[3], nullptr);
  EXPECT_NE(mp->keep[3], first);
  EXPECT_EQ(srec->count("Zeph_createSleep"), 2);
  // A Main_touchOn from either protected end would already be in the log and make this return 1.
  EXPECT_EQ(framesUntil("Main_touchOn", 1, 400), 200);
}

TEST_F(StatusTest, TeleportAsksTheBossOnceAndLeavesNoPattern) {
  mp->actionAP<32>();
  EXPECT_EQ(srec->count("CP_startTeleport"), 1);
  EXPECT_EQ(srec->count("CP_movingMainCumber"), 0);
  platform.step(2);
  EXPECT_EQ(launched(mp), 0u);
}

// ---- the cobweb and the speed it shares

// The frames on which the cursor's speed ratio changed, with the new value.
struct SpeedChange {
  int frame;
  float ratio;
  bool operator==(const SpeedChange&) const = default;
};

void PrintTo(const SpeedChange& s, std::ostream* os) {
  *os << "frame " << s.frame << " -> " << s.ratio;
}

TEST_F(StatusTest, CobwebDrawnAgainTwoHundredFramesInHoldsHalfSpeedThreeHundredMoreAndReturnsOnce) {
  mp->actionAP<23>();
  EXPECT_FLOAT_EQ(data().speedRatio, 0.5f);
  std::vector<SpeedChange> changes;
  float last = data().speedRatio;
  for (int f = 1; f <= 700; ++f) {
    // Drawn before the step of frame 201, so 300 more frames end with frame 500; the first count
    // alone would have ended at 300.
    if (f == 201) mp->actionAP<23>();
    platform.step();
    // Braces evaluate left to right, and the assignment both stores the new ratio and yields it
    // for the entry.
    if (data().speedRatio != last) changes.push_back({f, last = data().speedRatio});
  }
  EXPECT_EQ(changes, (std::vector<SpeedChange>{{500, 1.0f}}));
}

TEST_F(StatusTest, CobwebAndFastPetEachTakeBackOnlyTheirOwnShare) {
  mp->actionAP<23>();
  platform.step(100);
  data().changeZephSpeedShare(GameData::speedShareFastPet, 1.5f);
  // The shares multiply: 0.5 * 1.5 = 0.75. Ending one sets only its own factor back to 1.
  EXPECT_FLOAT_EQ(data().speedRatio, 0.75f);
  platform.step(200);  // the cobweb's 300 frames are over
  EXPECT_EQ(mp->keep[1], nullptr);
  EXPECT_FLOAT_EQ(data().speedRatio, 1.5f);
  data().changeZephSpeedShare(GameData::speedShareFastPet, 1.0f);
  EXPECT_FLOAT_EQ(data().speedRatio, 1.0f);
}

TEST_F(StatusTest, FastPetEndingDuringCobwebLeavesHalfSpeed) {
  data().changeZephSpeedShare(GameData::speedShareFastPet, 1.5f);
  mp->actionAP<23>();
  EXPECT_FLOAT_EQ(data().speedRatio, 0.75f);
  data().changeZephSpeedShare(GameData::speedShareFastPet, 1.0f);
  EXPECT_FLOAT_EQ(data().speedRatio, 0.5f);
}

// ---- darkness

std::vector<SightOut*> sights(pf::Node* pattern) {
  // The order of children() is kept, so with two sprites the one at index 1 came from the repeat.
  std::vector<SightOut*> out;
  for (pf::Node* n : pattern->children())
    if (auto* s = dynamic_cast<SightOut*>(n)) out.push_back(s);
  return out;
}

TEST_F(StatusTest, DarknessGrowsHoldsAndFadesAndARepeatGrowsASecondOverIt) {
  mp->actionAP<24>();
  AttackPattern* dark = mp->keep[5];
  ASSERT_EQ(sights(dark).size(), 1u);
  SightOut* first = sights(dark)[0];
  platform.step(10);
  EXPECT_FLOAT_EQ(first->scale(), 2.0f);
  platform.step(10);
  EXPECT_FLOAT_EQ(first->scale(), 4.0f);
  platform.step(80);  // frame 100: still dark
  EXPECT_EQ(first->opacity(), 255);
  platform.step();  // frame 101: 255 - 1.275
  EXPECT_EQ(first->opacity(), 253);
  platform.step(49);  // frame 150
  mp->actionAP<24>();
  ASSERT_EQ(sights(dark).size(), 2u);
  SightOut* second = sights(dark)[1];
  platform.step(5);
  // Growth is 0.2 a frame, so 5 frames give 1.0. The first sprite, 55 frames into its fade, is
  // near 255 - 55 * 1.275 = 184.
  EXPECT_FLOAT_EQ(second->scale(), 1.0f);
  EXPECT_LT(first->opacity(), 200);
  platform.step(145);  // the first's 300th frame
  EXPECT_EQ(sights(dark).size(), 1u);
  EXPECT_NE(mp->keep[5], nullptr);
  platform.step(150);  // 300 frames after the repeat
  EXPECT_EQ(mp->keep[5], nullptr);
  EXPECT_TRUE(sights(dark).empty());  // the second sprite ended in the same frame
  platform.step();
  EXPECT_EQ(launched(mp), 0u);
}

}  // namespace
