// The play clock, the count-up counters and the coin bursts.
#include <iterator>
#include <ostream>
#include <string>

#include "hud_fixture.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/hud_counters.h"

namespace {

// The sound whose plays and live loop the clock tests look up by name.
constexpr const char* kWarning = "sound_time_noti.mp3";

// The rows follow the order in which the children were added, so a new or moved child shifts the
// indexes used at the end of the test.
TEST_F(HudTest, LayoutOfTheDisplay) {
  struct Row {
    const char* picture;  // null for a label or the menu
    pf::Point position;
    pf::Point anchor;  // checked for the labels and the bar
  };
  const Row rows[] = {
      {"maingame_gold.png", {15, 410}, {0.5f, 0.5f}},
      {nullptr, {25, 410}, {0, 0.5f}},
      {"maingame_score.png", {310, 410}, {0.5f, 0.5f}},
      {nullptr, {300, 410}, {1, 0.5f}},
      {"maingame_percentage.png", {310, 390}, {0.5f, 0.5f}},
      {nullptr, {300, 390}, {1, 0.5f}},
      {"maingame_time.png", {140, 410}, {0.5f, 0.5f}},
      {nullptr, {180, 410}, {0.5f, 0.5f}},
      {"maingame_boss_hp_case.png", {300, 215}, {0.5f, 0.5f}},
      {"maingame_boss_hp_inner.png", {300, 117}, {0.5f, 0}},
      {nullptr, {20, 380}, {}},
  };
  build(1, 2);
  // Stops on a wrong count, since the loop below indexes the children by row.
  ASSERT_EQ(ui->childCount(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    pf::Node* n = ui->children()[i];
    EXPECT_EQ(n->position(), rows[i].position) << i;
    EXPECT_EQ(n->zOrder(), 0) << i;
    // The last row is the menu, whose anchor is left empty in the table and is not compared.
    if (i + 1 < std::size(rows)) {
      EXPECT_EQ(n->anchor(), rows[i].anchor) << i;
    }
    if (rows[i].picture) {
      auto* sprite = dynamic_cast<pf::Sprite*>(n);
      ASSERT_TRUE(sprite && sprite->texture()) << i;
      // Only the end of the key is compared, so a folder in front of the file name makes no
      // difference.
      EXPECT_TRUE(sprite->texture()->key().ends_with(rows[i].picture)) << sprite->texture()->key();
    }
  }
  EXPECT_EQ(ui->children()[1], ui->goldCounter());
  EXPECT_EQ(ui->children()[3], ui->scoreCounter());
  EXPECT_EQ(ui->percentageLabel()->string(), "0");
  // The label shows the seconds left, from 150 down, while playSeconds counts up.
  EXPECT_EQ(ui->timeLabel()->string(), "150");
  EXPECT_FLOAT_EQ(ui->timeLabel()->scale(), 1.3f);
  EXPECT_EQ(ui->bossLifeBar()->opacity(), 65);
  EXPECT_EQ(ui->children()[10], ui->homeMenu());
}

// One warning of the clock. The shown text is 150 minus the second, so second 130 shows "20".
struct Tick {
  int second;
  pf::Color3B colour;
  float settledScale;
  bool looped;
  const char* shown;
};

void PrintTo(const Tick& t, std::ostream* os) {
  *os << "second " << t.second << (t.looped ? ", looped" : "");
}

// HudTest is already a fixture, so only the parameter interface is added to it.
class ClockTest : public HudTest, public ::testing::WithParamInterface<Tick> {};

TEST_P(ClockTest, WarningsAtTheirSecond) {
  const Tick& t = GetParam();
  build(1, 2);
  ui->startClock();
  // Set one second short, so the next tick reaches the warning. A second is 60 frames: after 59
  // nothing may have played, and the 60th brings the count, text, colour and sound together.
  ui->playSeconds = t.second - 1;
  tp.step(59);
  EXPECT_EQ(played(kWarning), 0);
  tp.step(1);
  EXPECT_EQ(ui->playSeconds, t.second);
  EXPECT_EQ(ui->timeLabel()->string(), t.shown);
  EXPECT_EQ(played(kWarning), 1);
  EXPECT_EQ(loopLive(kWarning), t.looped);
  EXPECT_EQ(ui->timeLabel()->color(), t.colour);
  // The scale is animated, so it is read only once it has had time to settle.
  tp.stepSeconds(0.8);
  EXPECT_FLOAT_EQ(ui->timeLabel()->scale(), t.settledScale);
}

INSTANTIATE_TEST_SUITE_P(Seconds, ClockTest,
                         ::testing::Values(Tick{50, {255, 255, 0}, 1.0f, false, "100"},
                                           Tick{100, {255, 127, 0}, 1.3f, false, "50"},
                                           Tick{130, {255, 0, 0}, 1.6f, true, "20"}));

// Even with the full percentage set, running out of time ends the play as a game over and leaves
// isClear false.
TEST_F(HudTest, TimeOutAtOneHundredFiftySecondsEndsWithoutResults) {
  build(1, 2);
  ui->setPercentage(share(100));
  ui->startClock();
  ui->playSeconds = 128;
  tp.stepSeconds(2);  // 130: the looped warning
  ASSERT_TRUE(loopLive(kWarning));
  // Jumps ahead to save frames. One second later the clock is at 149 and nothing may be logged;
  // the next second reaches 150 and ends the play.
  ui->playSeconds = 148;
  tp.stepSeconds(1);
  EXPECT_TRUE(rec->log.empty());
  tp.stepSeconds(1);
  EXPECT_EQ(ui->timeLabel()->string(), "0");
  // The log is compared whole, so Main_gameover must not have been called yet; it follows during
  // the five seconds below, and just once.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"Main_allStopSchedule", "CP_setGameover"}));
  EXPECT_FALSE(loopLive(kWarning));
  EXPECT_EQ(played("sound_stamp.wav"), 1);
  ASSERT_NE(ui->endBanner(), nullptr);
  EXPECT_FALSE(ui->isEnded);
  EXPECT_FALSE(state().isClear);
  tp.stepSeconds(5);
  EXPECT_EQ(ui->playSeconds, 150);  // the clock stopped
  EXPECT_EQ(rec->count("Main_gameover"), 1);
}

// A second target during a count-up does not blend with the first. The label jumps to 1000 and
// counts on from there.
TEST_F(HudTest, ScoreSetTwiceWithinOneCountUpCountsOnFromTheFirstTarget) {
  build(1, 2);
  ScoreLabel* score = ui->scoreCounter();
  score->setString("1000");
  tp.step(10);
  ASSERT_TRUE(score->isCounting());
  std::string midway = score->string();
  EXPECT_NE(midway, "0");
  EXPECT_NE(midway, "1000");
  score->setString("1500");
  EXPECT_EQ(score->string(), "1000");  // the first count-up ends at its own target
  tp.step(1);
  EXPECT_EQ(score->string(), "1004");  // 500 over about two seconds: 4 a frame
  // At 4 a frame the 500 points need 125 frames, and 2.5 seconds give 150.
  tp.stepSeconds(2.5);
  EXPECT_FALSE(score->isCounting());
  EXPECT_EQ(score->string(), "1500");
}

TEST_F(HudTest, LowerScoreShowsAtOnce) {
  build(1, 2);
  ScoreLabel* score = ui->scoreCounter();
  score->setString("300");
  // Lets the count up to 300 finish, so that the drop to 200 is not mixed with a running count.
  tp.stepSeconds(3);
  score->setString("200");
  tp.step(1);
  EXPECT_EQ(score->string(), "200");
  EXPECT_FALSE(score->isCounting());
}

TEST_F(HudTest, GoldCounterShowsGoldWonInThePlay) {
  build(1, 2);
  GoldLabel* counter = ui->goldCounter();
  EXPECT_EQ(counter->string(), "0");
  // The play state holds the counter, which is how setGold() below reaches the display.
  EXPECT_EQ(state().goldLabel, counter);
  state().setGold(1250);
  // The play starts with 1000 gold, so a total of 1250 counts as 250 won. The target is set at
  // once, while the visible text needs time to get there.
  EXPECT_EQ(counter->targetText(), "250");
  tp.stepSeconds(1.5);
  EXPECT_EQ(counter->string(), "250");
}

// Below 60 a burst makes one coin a frame, and at least one even for a value of 0. A value of 60
// gives 30 coins over 60 frames, one every second frame, and 120 gives 40 over 120, one every
// third.
struct Burst {
  int value;
  int coins;
  int lastCoinFrame;
};

void PrintTo(const Burst& b, std::ostream* os) {
  *os << "worth " << b.value << ": " << b.coins << " coins";
}

class BurstTest : public HudTest, public ::testing::WithParamInterface<Burst> {};

TEST_P(BurstTest, CoinsPerValue) {
  const Burst& b = GetParam();
  build(1, 2);
  GetGold* burst = GetGold::create({100, 100}, b.value);
  ASSERT_NE(burst, nullptr);
  pf::Ref<GetGold> keep(burst);       // still readable once it has removed itself
  EXPECT_EQ(gold(), 1000 + b.value);  // credited at once
  ui->addChild(burst);
  // The burst is started by hand: the frame counter must be zero before myAction is scheduled, as
  // the expected frames count from there.
  burst->frameCounter = 0;
  burst->schedule(pf::sel(&GetGold::myAction));
  // One frame before the end exactly one coin is still due, which pins down the frame of the last
  // coin.
  tp.step(b.lastCoinFrame - 1);
  EXPECT_EQ(burst->coinsMade, b.coins - 1);
  tp.step(1);
  EXPECT_EQ(burst->coinsMade, b.coins);
  // Long enough for the burst to take itself off the display, and to show that no further coin is
  // made.
  tp.step(200);
  EXPECT_EQ(burst->coinsMade, b.coins);
  EXPECT_EQ(burst->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Values, BurstTest,
                         ::testing::Values(Burst{0, 1, 1}, Burst{30, 30, 30}, Burst{59, 59, 59},
                                           Burst{60, 30, 60}, Burst{120, 40, 120}),
                         [](const auto& info) { return "Worth" + std::to_string(info.param.value); });

TEST_F(HudTest, CoinIsGoneAfterSixtyOneFrames) {
  build(1, 2);
  pf::SpriteBatch* batch = pf::SpriteBatch::create(GetGold::kPicture, 29);
  ui->addChild(batch);
  MyGold* coin = MyGold::create();
  batch->addChild(coin);
  // The coin gets its starting speed by hand before moving() is scheduled.
  coin->verticalSpeed = coin->bounceSpeed;
  coin->schedule(pf::sel(&MyGold::moving));
  tp.step(60);
  EXPECT_EQ(batch->childCount(), 1u);
  // After 60 frames the opacity has dropped by 240, 4 a frame, leaving 15. The coin is still in
  // the batch and is removed on the next frame, before it is fully transparent.
  EXPECT_EQ(coin->opacity(), 255 - 240);
  tp.step(1);
  EXPECT_EQ(batch->childCount(), 0u);
}

}  // namespace
