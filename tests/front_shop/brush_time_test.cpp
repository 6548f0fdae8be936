// front/brush_time.h: the brush widget's refill on the server's clock, its count down, the start
// question and the spending of a brush.
#include "front/brush_time.h"

#include <ostream>
#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "front_fixture.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"

namespace {

// Exercises the brush widget, which earns one brush per 360 seconds while it holds fewer than five
// and spends one per play. A case first writes the count, timer and server time into the save and
// shared state, then builds the widget with make(), because the refill is worked out from those
// values. Results are read back from labels, icons and saved keys. When the cached server time is
// marked invalid, the widget has to ask the loopback server, and pump() runs until the answer is
// in. The device clock stands still unless a case moves it with stepSeconds or advance.
class BrushTimeTest : public FrontTest {
 protected:
  // Puts the widget on the running scene so that its ticks run; a null from create is passed on
  // for the case to check.
  BrushTime* make() {
    BrushTime* b = BrushTime::create(&owner, pf::sel(&Owner::called));
    if (b) scene->addChild(b);
    return b;
  }
  // The seconds are padded with a space to two places, so 360 reads "6: 0" and 65 reads "1: 5".
  // "none" means that either label is absent, as it is once the count reaches five.
  std::string shown(BrushTime* b) {
    if (!b->minutesLabel() || !b->secondsLabel()) return "none";
    return b->minutesLabel()->string() + ":" + b->secondsLabel()->string();
  }
  long long storedTimerAt() {
    return DataStorageHub::sharedInstance()->saveData->getValue(BrushTime::kTimerAtName, -1);
  }
  Owner owner;
};

// One stored state and what the widget must make of it. A timer or expectRemaining of -1 means no
// count down is running, and expectMax holds for exactly five brushes, not for a surplus.
struct RefillCase {
  const char* name;
  int count, timer;
  long long elapsed;  // server seconds since the stored timer's time
  int expectCount, expectRemaining;
  const char* expectShown;  // the count down, or "none"
  bool expectMax;
};

// The case's name in listings (the default printout shows raw bytes).
void PrintTo(const RefillCase& c, std::ostream* os) {
  *os << c.name;
}

class BrushRefill : public BrushTimeTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(BrushRefill, CountsTheServerSecondsSinceTheStoredTimer) {
  const RefillCase& c = GetParam();
  // The stored time is set back from the server's 1000 by the elapsed seconds: 200 elapsed stores
  // 800, and -50 stores 1050, a time still to come.
  storedBrushes(c.count, c.timer, 1000 - c.elapsed);
  serverTimeIs(1000);
  BrushTime* b = make();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isReady());
  EXPECT_EQ(b->brushCount(), c.expectCount);
  EXPECT_EQ(b->remaining(), c.expectRemaining);
  EXPECT_EQ(shown(b), c.expectShown);
  EXPECT_EQ(b->maxSign() != nullptr, c.expectMax);
  // Icons stop at five; a surplus of brushes adds none.
  EXPECT_EQ(b->iconCount(), static_cast<std::size_t>(std::min(c.expectCount, 5)));
  EXPECT_EQ(key(kDSH_Key_brushCount), c.expectCount);
  EXPECT_EQ(RaziDodeData::sharedInstance()->brushCount, c.expectCount);
  // A timer runs only below five. At exactly five the saved timer must be cleared to -1, and above
  // five the saved timer is left unchecked.
  if (c.expectCount < 5) {
    EXPECT_EQ(key(kDSH_Key_brushTime), c.expectRemaining);
  } else if (c.expectCount == 5) {
    EXPECT_EQ(key(kDSH_Key_brushTime), -1);
  }
}

// The first seconds use up the stored timer, then each 360 give another brush. Three brushes with
// 100 left after 1000 seconds: 900 remain after the fourth brush, 540 after the fifth, and the
// rest is dropped at five. Two with 50 left after 410: 50 gives the third, 360 the fourth, and
// nothing is left over, so a full 360 starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrushRefill,
    ::testing::Values(RefillCase{"FirstRunFullAndNoCountDown", 5, -1, 0, 5, -1, "none", true},
                      RefillCase{"ThreeWith100LeftAfter1000sFillsToFive", 3, 100, 1000, 5, -1, "none", true},
                      RefillCase{"FourWith300LeftAfter200sShows1m40", 4, 300, 200, 4, 100, "1:40", false},
                      RefillCase{"TwoWith50LeftAfter410sGivesTwoAndAFresh360", 2, 50, 410, 4, 360, "6: 0",
                                 false},
                      RefillCase{"NoTimerBelowFiveGivesOneBrushAtOnce", 3, -1, 0, 4, 360, "6: 0", false},
                      RefillCase{"ClockGoneBackCountsNothing", 3, 100, -50, 3, 100, "1:40", false},
                      RefillCase{"StoredTimerAbove360IsHeldAt360", 3, 5000, 0, 3, 360, "6: 0", false},
                      RefillCase{"SurplusShowsPlusThreeAndNoTimer", 8, -1, 0, 8, -1, "none", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The timer and the time it refers to must be saved as a pair. After 250 seconds the save holds 50
// left at 1250, so a return at 1255 takes off only 5. With the old time of 1000 beside the new 50,
// 255 seconds would count and give a brush too many.
TEST_F(BrushTimeTest, LeavingAndComingBackCountsNoSecondTwice) {
  storedBrushes(3, 300);
  serverTimeIs(1000);
  BrushTime* b = make();
  ASSERT_EQ(b->remaining(), 300);
  tp.stepSeconds(250);
  EXPECT_EQ(shown(b), "0:50");
  b->moveScene();
  b->removeFromParent();
  EXPECT_EQ(key(kDSH_Key_brushTime), 50);
  EXPECT_EQ(storedTimerAt(), 1250);

  serverTimeIs(1255);
  BrushTime* again = make();
  EXPECT_EQ(again->brushCount(), 3);
  EXPECT_EQ(again->remaining(), 45);
  EXPECT_EQ(shown(again), "0:45");
}

// With no time stored beside the timer there is nothing to measure from. Taking the missing time
// as zero would turn the server's 1800000000 seconds into a full set of brushes.
TEST_F(BrushTimeTest, UnknownCachedServerTimeCreditsNothing) {
  storedBrushes(3, 100);  // an older save: no time stored with the timer
  serverTimeIs(-1, false);
  BrushTime* b = make();
  EXPECT_FALSE(b->isReady());
  ASSERT_TRUE(pump([&] { return b->isReady(); }));
  EXPECT_EQ(RaziDodeData::sharedInstance()->serverTime, kServerSeconds);
  EXPECT_EQ(b->brushCount(), 3);
  EXPECT_EQ(b->remaining(), 100);
}

TEST_F(BrushTimeTest, FailedServerTimeShowsTheErrorAndItsAnswerLeavesWithTheTimerKept) {
  storedBrushes(2, 200, 900);
  serverTimeIs(-1, false);
  // Starting and stopping a second server yields an address where nothing listens, so the request
  // fails at the connection.
  qvtest::GameServer gone(pf::settings::get(pf::settings::kSecretKey));
  ASSERT_TRUE(gone.start());
  pf::settings::set(pf::settings::kServerBase, gone.base());
  gone.stop();
  BrushTime* b = make();
  ASSERT_TRUE(pump([&] { return !dialogs().empty(); }));
  EXPECT_EQ(dialogs(), std::vector<std::string>{"addSingleDialog|error|Cannot connect to the server.|Ok|0"});
  Owner start;
  b->gameStart(&start, pf::sel(&Owner::startAnswer));
  // Without the server's time a start is refused at once rather than left waiting.
  EXPECT_EQ(start.starts, std::vector<bool>{false});
  b->alertAction(0, 0);
  EXPECT_EQ(owner.calls, 1);
  // The failed request must leave count, timer and stored time as they were, so the seconds since
  // 900 can still be credited on a later visit.
  EXPECT_EQ(key(kDSH_Key_brushCount), 2);
  EXPECT_EQ(key(kDSH_Key_brushTime), 200);
  EXPECT_EQ(storedTimerAt(), 900);
}

// Three brushes without a timer earn one at once, so acting on an answer changes the save. The
// removed widget's request is still under way when the second widget asks, and only one of the two
// answers may credit a brush.
TEST_F(BrushTimeTest, TwoAnswersOfTwoBuildsAreActedOnOnce) {
  storedBrushes(3, -1);
  serverTimeIs(-1, false);
  server->queue(qvtest::Scripted().delay(300));
  server->queue(qvtest::Scripted().delay(300));
  BrushTime* first = make();
  first->removeFromParent();  // the scene rebuilds its widget before the answer
  tp.step();
  BrushTime* second = make();
  ASSERT_TRUE(pump([&] { return second->isReady(); }));
  EXPECT_EQ(second->brushCount(), 4);
  EXPECT_EQ(second->remaining(), 360);
  ASSERT_TRUE(settle());  // the other answer arrives too
  EXPECT_GE(server->requestCount(), 2u);
  EXPECT_EQ(second->brushCount(), 4);
  EXPECT_EQ(second->iconCount(), 4u);
  EXPECT_EQ(key(kDSH_Key_brushCount), 4);
}

// No device second passes here, so the start question itself meets the invalid time. It is held as
// pending until the delayed answer comes, then answered true, with the widget still counting and
// its three brushes unchanged.
TEST_F(BrushTimeTest, AStartQuestionAfterTheBackgroundIsAnsweredAndNoRebuildComesBetween) {
  storedBrushes(3, 100);
  serverTimeIs(1000);
  BrushTime* b = make();
  ASSERT_TRUE(b->isCounting());
  RaziDodeData::sharedInstance()->isServerTimeValid = false;  // back from the background
  server->queue(qvtest::Scripted().delay(1500));
  Owner start;
  b->gameStart(&start, pf::sel(&Owner::startAnswer));
  EXPECT_TRUE(b->isStartPending());
  ASSERT_TRUE(pump([&] { return !start.starts.empty(); }));
  EXPECT_EQ(start.starts, std::vector<bool>{true});
  EXPECT_TRUE(b->isReady());
  EXPECT_TRUE(b->isCounting());
  EXPECT_EQ(b->brushCount(), 3);
}

TEST_F(BrushTimeTest, BackgroundRebuildsAndRefusesAStartUntilTheServerAnswers) {
  storedBrushes(3, 100);
  serverTimeIs(1000);
  BrushTime* b = make();
  RaziDodeData::sharedInstance()->isServerTimeValid = false;
  server->queue(qvtest::Scripted().delay(1500));
  // This tick is what notices the invalid time and makes the widget unready. A start asked after
  // it is refused, whereas one asked before it would wait for the server.
  tp.stepSeconds(1);
  EXPECT_FALSE(b->isReady());
  Owner start;
  b->gameStart(&start, pf::sel(&Owner::startAnswer));
  EXPECT_EQ(start.starts, std::vector<bool>{false});
  ASSERT_TRUE(pump([&] { return b->isReady(); }));
}

// Only 10 seconds are missing for the fifth brush and the server's answer lies far beyond them, so
// the rebuild ends at five with no timer.
TEST_F(BrushTimeTest, ALongBackgroundRebuildsToFiveWithoutACountDownAndLaterTicksChangeNothing) {
  storedBrushes(4, 10, 1000);
  serverTimeIs(1000);
  BrushTime* b = make();
  ASSERT_TRUE(b->isCounting());
  RaziDodeData::sharedInstance()->isServerTimeValid = false;  // the server's clock is far on now
  tp.stepSeconds(1);
  ASSERT_TRUE(pump([&] { return b->isReady(); }));
  EXPECT_EQ(b->brushCount(), 5);
  EXPECT_EQ(shown(b), "none");
  EXPECT_NE(b->maxSign(), nullptr);
  EXPECT_FALSE(b->isCounting());
  // A late tick must find the count down stopped; it may not bring back a timer or add a sixth
  // brush.
  b->timeFlow(1);  // a tick that was already due
  tp.stepSeconds(3);
  EXPECT_EQ(b->brushCount(), 5);
  EXPECT_EQ(b->iconCount(), 5u);
  EXPECT_EQ(key(kDSH_Key_brushTime), -1);
}

// While ticking, zero is shown for one second before the brush is given, unlike the refill at
// build, which credits it as soon as the elapsed seconds equal the timer. Tick 361 gives the brush
// and already counts as the first second of the new timer, hence 5:59. From 359, 294 ticks leave
// 65, and 66 more pass zero and give the fifth.
TEST_F(BrushTimeTest, AFresh360GivesItsBrushOnTick361AndTheNextAfter360More) {
  storedBrushes(3, 360, 1000);
  serverTimeIs(1000);
  BrushTime* b = make();
  EXPECT_EQ(shown(b), "6: 0");
  tp.stepSeconds(360);
  EXPECT_EQ(b->brushCount(), 3);
  EXPECT_EQ(shown(b), "0: 0");
  tp.stepSeconds(1);
  EXPECT_EQ(b->brushCount(), 4);
  EXPECT_EQ(shown(b), "5:59");
  EXPECT_EQ(key(kDSH_Key_brushCount), 4);
  tp.stepSeconds(294);
  EXPECT_EQ(shown(b), "1: 5");
  tp.stepSeconds(66);
  EXPECT_EQ(b->brushCount(), 5);
  EXPECT_FALSE(b->isCounting());
  EXPECT_EQ(shown(b), "none");
  EXPECT_NE(b->maxSign(), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushTime), -1);
}

// Expected state after one play. The surplus label shows the count above five, so 7 reads "+2",
// and at five or fewer there is no label.
struct SpendCase {
  const char* name;
  int count;
  int expectCount;
  const char* expectSurplus;  // or "none"
  int expectIcons;
};

// The case's name in listings (the default printout shows raw bytes).
void PrintTo(const SpendCase& c, std::ostream* os) {
  *os << c.name;
}

class BrushSpend : public BrushTimeTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(BrushSpend, APlaySpendsTheSurplusFirst) {
  const SpendCase& c = GetParam();
  storedBrushes(c.count, -1);
  BrushTime* b = make();
  Owner start;
  b->gameStart(&start, pf::sel(&Owner::startAnswer));
  EXPECT_EQ(start.starts, std::vector<bool>{true});
  // gameStart only answers whether a play may begin; the brush is taken by this separate call.
  b->successGameStart();
  EXPECT_EQ(b->brushCount(), c.expectCount);
  EXPECT_EQ(key(kDSH_Key_brushCount), c.expectCount);
  EXPECT_EQ(b->surplusLabel() ? b->surplusLabel()->string() : std::string("none"), c.expectSurplus);
  EXPECT_EQ(b->iconCount(), static_cast<std::size_t>(c.expectIcons));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrushSpend,
                         ::testing::Values(SpendCase{"EightLeavesPlusTwo", 8, 7, "+2", 5},
                                           SpendCase{"SixLeavesFiveWithoutTheSurplusLabel", 6, 5, "none", 5},
                                           SpendCase{"FiveLeavesFourIcons", 5, 4, "none", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Dropping from five to four must start the timer at the present server time, which is the cached
// 1000 plus the 30 device seconds since it was taken. Storing the cached value itself would give
// those 30 seconds away as refill.
TEST_F(BrushTimeTest, SpendingTheFifthStartsA360TimerFromNow) {
  storedBrushes(5, -1);
  serverTimeIs(1000);
  BrushTime* b = make();
  tp.clock().advance(30);  // device seconds since the server's time was taken
  b->successGameStart();
  EXPECT_EQ(key(kDSH_Key_brushTime), 360);
  EXPECT_EQ(storedTimerAt(), 1030);
}

// The count stays 0 throughout: the play takes nothing, and the brush that a missing timer below
// five would otherwise earn at build is not given either.
TEST_F(BrushTimeTest, InfiniteAnswersAtOnceAndSpendsNothing) {
  storedBrushes(0, -1);
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_isBoughtInfinityBrush, true);
  BrushTime* b = make();
  Owner start;
  b->gameStart(&start, pf::sel(&Owner::startAnswer));
  EXPECT_EQ(start.starts, std::vector<bool>{true});
  b->successGameStart();
  EXPECT_EQ(key(kDSH_Key_brushCount), 0);
  EXPECT_EQ(b->iconCount(), 0u);
}

// The stored time equals the server's, so no seconds are credited and the count is still 0 at the
// question. The review then sets five brushes and must also end the running count down, on screen
// and in the save.
TEST_F(BrushTimeTest, NoBrushRefusesAndTheReviewFillsToFive) {
  storedBrushes(0, 200, 1000);
  serverTimeIs(1000);
  BrushTime* b = make();
  Owner start;
  b->gameStart(&start, pf::sel(&Owner::startAnswer));
  EXPECT_EQ(start.starts, std::vector<bool>{false});
  b->rightingReview();
  EXPECT_EQ(b->iconCount(), 5u);
  EXPECT_NE(b->maxSign(), nullptr);
  EXPECT_FALSE(b->isCounting());
  EXPECT_EQ(key(kDSH_Key_brushCount), 5);
  EXPECT_EQ(key(kDSH_Key_brushTime), -1);
}

}  // namespace
