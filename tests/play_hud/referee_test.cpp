// The referee: payouts of share gains, clears, stars, progress and results.
#include <ostream>
#include <string>

#include "data/selected_map_data.h"
#include "hud_fixture.h"
#include "platform/scene/labels.h"
#include "play/hud_counters.h"

namespace {

// Played once for a report after the first, whether or not it pays, so counting it tells how many
// reports were handled as shots.
constexpr const char* kShot = "sound_zeph_basic_missile_shoot.mp3";

// 20000 of 34400 cells is 58.14 %, a huge gain if it were counted from zero. The first report just
// sets the base and the label, and stays under the 75 % target so that no clear gets in the way.
TEST_F(HudTest, FirstReportPaysNothingEvenWhenLarge) {
  build(1, 2);
  ui->setPercentage(share(20000));
  EXPECT_EQ(gold(), 1000);
  EXPECT_EQ(played(kShot), 0);
  EXPECT_EQ(rec->log, std::vector<std::string>{});
  EXPECT_EQ(ui->percentageLabel()->string(), "58.1");
}

struct Payout {
  int cells;
  int gold;
  const char* missiles;  // null: none sent
};

void PrintTo(const Payout& c, std::ostream* os) {
  *os << c.cells << " cells: gold " << c.gold << ", " << (c.missiles ? c.missiles : "no missiles");
}

class PayoutTest : public HudTest, public ::testing::WithParamInterface<Payout> {};

// The base is 3440 cells, 10 % of the field. The rows then gain 481 cells (1.40 %), 1060 (3.08 %)
// and 1600 (4.65 %): the first pays nothing, the others send missiles and pay 1 and 2 gold at a
// rate of 0.7. The first number in the missile message is the element selected here.
TEST_P(PayoutTest, GainFromThreeThousandFourHundredFortyCells) {
  const Payout& c = GetParam();
  hub().setIntegerForKey(kDSH_Key_lastSelectedElement, 2);
  build(1, 2);
  hub().goldRate = 0.7f;
  ui->setPercentage(share(3440));  // the start shape's report
  ui->setPercentage(share(3440));  // nothing gained: the shot sound only
  ui->setPercentage(share(c.cells));
  // Three reports but two shots, since the first is silent.
  EXPECT_EQ(played(kShot), 2);
  EXPECT_EQ(gold(), 1000 + c.gold);
  EXPECT_EQ(rec->log, c.missiles ? std::vector<std::string>{c.missiles} : std::vector<std::string>{});
  // The base moves up even when the gain was too small to pay, as in the row of 3921 cells.
  EXPECT_FLOAT_EQ(ui->lastPercentage, share(c.cells));
}

INSTANTIATE_TEST_SUITE_P(Cells, PayoutTest,
                         ::testing::Values(Payout{3921, 0, nullptr},
                                           Payout{4500, 1, "MP_createZephMissile 2 2 0.80"},
                                           Payout{5040, 2, "MP_createZephMissile 2 2 1.20"}));

// Returns the first direct child of type T, or null when there is none, so it serves to check both
// that an effect appeared and that it has gone.
template <typename T>
T* childOf(pf::Node* parent) {
  for (pf::Node* n : parent->children())
    if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

// A cell maps to the point 2 x - 1, 2 y - 1, which takes (80, 100) to (159, 199). The coins start
// there and the badge 30 points higher.
TEST_F(HudTest, PayingReportPopsCoinsAndTheGainAtTheCursorAndTheBadgeGoes) {
  build(1, 2);  // the cursor on (80, 100): the point (159, 199)
  ui->setPercentage(share(3440));
  ui->setPercentage(share(4500));  // 1,060 cells: 3.08 %
  GetGold* burst = childOf<GetGold>(ui);
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(burst->coinBatch, nullptr);
  EXPECT_EQ(burst->coinBatch->position(), (pf::Point{159, 199}));
  GetPercentage* badge = childOf<GetPercentage>(ui);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->position(), (pf::Point{159, 229}));
  ASSERT_NE(badge->numberLabel, nullptr);
  EXPECT_EQ(badge->numberLabel->string(), "3.1");
  // Three frames of 0.2 s, then a fade of 1.0 s.
  tp.stepSeconds(1.55);
  EXPECT_NE(childOf<GetPercentage>(ui), nullptr);
  tp.stepSeconds(0.1);
  EXPECT_EQ(childOf<GetPercentage>(ui), nullptr);
}

// The report of 9000 lies below the last one, yet it still plays the shot and becomes the new base
// without costing gold. The two shots counted come from the second and third reports.
TEST_F(HudTest, LowerReportAfterCrashesPaysNothingAndTheNextGainCountsFromIt) {
  build(1, 2);
  hub().goldRate = 1.0f;
  ui->setPercentage(share(10000));
  ui->setPercentage(share(10000));
  ui->setPercentage(share(9000));  // crashed cells taken back
  EXPECT_EQ(played(kShot), 2);
  EXPECT_EQ(gold(), 1000);
  // 520 cells above 9000 are just over 1.5 % of the field; from 10000 they would be nothing.
  ui->setPercentage(share(9520));
  EXPECT_EQ(rec->log, std::vector<std::string>{"MP_createZephMissile 0 1 0.80"});
  EXPECT_EQ(gold(), 1001);
}

struct ClearCase {
  int chapter;
  int cells;
  bool clears;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
  *os << "chapter " << c.chapter << ", " << c.cells << " cells: " << (c.clears ? "clear" : "no clear");
}

class ClearThresholdTest : public HudTest, public ::testing::WithParamInterface<ClearCase> {};

// 25800 cells are exactly 75 % of 34400 and 29240 exactly 85 %, the targets of chapters up to 10
// and above. Reaching the target is not enough; one cell more clears. The HUD, the shared state
// and the game data must agree on the outcome.
TEST_P(ClearThresholdTest, ShareMustExceedTheTarget) {
  const ClearCase& c = GetParam();
  build(c.chapter, 2);
  ui->setPercentage(share(100));
  ui->setPercentage(share(c.cells));
  EXPECT_EQ(ui->isEnded, c.clears);
  EXPECT_EQ(state().isClear, c.clears);
  EXPECT_EQ(GameData::sharedGameData()->isGameEnded, c.clears);
}

INSTANTIATE_TEST_SUITE_P(Targets, ClearThresholdTest,
                         ::testing::Values(ClearCase{5, 25800, false}, ClearCase{5, 25801, true},
                                           ClearCase{15, 29240, false}, ClearCase{15, 29241, true}));

struct StarCase {
  int chapter;
  int cells;
  int seconds;
  int stars;
};

void PrintTo(const StarCase& c, std::ostream* os) {
  *os << "chapter " << c.chapter << ", " << c.cells << " cells at " << c.seconds << " s: " << c.stars
      << " stars";
}

class ShareStarsTest : public HudTest, public ::testing::WithParamInterface<StarCase> {};

// The time is set after the small first report and before the clearing one, because the stars are
// worked out inside that second setPercentage.
TEST_P(ShareStarsTest, ByMarginOrTime) {
  const StarCase& c = GetParam();
  build(c.chapter, 2);
  ui->setPercentage(share(100));
  ui->playSeconds = c.seconds;
  ui->setPercentage(share(c.cells));
  ASSERT_TRUE(state().isClear);
  EXPECT_EQ(state().grade, c.stars);
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_stageRank, c.chapter, 2), c.stars);
}

// In both groups of chapters three stars ask for about 10 points above the target and two for
// about 5. Rows at 120 s are too late for the time rule, so they test the margin alone; those with
// 26144 cells have too small a margin, so they test the time alone.
INSTANTIATE_TEST_SUITE_P(Margins, ShareStarsTest,
                         ::testing::Values(StarCase{3, 30960, 120, 3},   // 0.90
                                           StarCase{3, 28208, 120, 2},   // 0.82
                                           StarCase{3, 26144, 99, 2},    // 0.76, within 100 s
                                           StarCase{3, 26144, 101, 1},   // 0.76 after 100 s
                                           StarCase{3, 26144, 50, 3},    // within 50 s
                                           StarCase{5, 29240, 120, 3},   // exactly 85 %
                                           StarCase{5, 29239, 120, 2},   //
                                           StarCase{5, 27520, 120, 2},   // exactly 80 %
                                           StarCase{5, 27519, 120, 1},   //
                                           StarCase{15, 32680, 120, 2},  // exactly 95 % misses by one cell
                                           StarCase{15, 32681, 120, 3},  //
                                           StarCase{15, 30960, 120, 1},  // exactly 90 % misses by one cell
                                           StarCase{15, 30961, 120, 2}));

TEST_F(HudTest, ClearByShareSendsItsMessagesInOrderOnceAndEndsAfterThreeSeconds) {
  build(2, 3);
  ui->setPercentage(share(100));
  ui->setPercentage(share(30000));
  // Must be an ASSERT, because the lines below index into the log and would read past its end if
  // messages were missing.
  ASSERT_EQ(rec->log.size(), 5u);
  // Just the name is compared here, as the count and factor depend on the size of the gain.
  EXPECT_EQ(rec->log[0].rfind("MP_createZephMissile", 0), 0u);
  EXPECT_EQ((std::vector<std::string>(rec->log.begin() + 1, rec->log.end())),
            (std::vector<std::string>{"MP_bombCumber", "CP_setGameover", "Main_allStopSchedule",
                                      "CP_startDieAnimation"}));
  ASSERT_NE(ui->endBanner(), nullptr);
  EXPECT_EQ(ui->endBanner()->rotation(), -25);
  // 2.9 s and then 3.1 s lie on either side of the three second wait before the result.
  tp.stepSeconds(2.9);
  EXPECT_EQ(rec->count("Main_gameover"), 0);
  tp.stepSeconds(0.2);
  EXPECT_EQ(rec->count("Main_gameover"), 1);
  EXPECT_EQ(rec->count("CP_setGameover"), 1);
}

// The two scores make 1000, and 1000 x (1 + 0.90) x 1.3 gives the expected 2470. At 70 s time
// alone would earn two stars, so the third comes from the margin.
TEST_F(HudTest, ResultsOfAClear) {
  build(2, 3);
  ui->addScore(600);
  ui->addScore(400);
  ui->setPercentage(share(100));
  ui->playSeconds = 70;
  ui->setPercentage(share(30960));  // 0.90 of a normal chapter: three stars, factor 1.3
  EXPECT_EQ(state().grade, 3);
  EXPECT_FLOAT_EQ(state().percentage, share(30960));
  EXPECT_NEAR(state().score, 2470.0f, 0.01f);
  EXPECT_EQ(state().playTime, 70);
}

struct BossCase {
  int seconds;
  int stars;
};

void PrintTo(const BossCase& c, std::ostream* os) {
  *os << "boss killed at " << c.seconds << " s: " << c.stars << " stars";
}

class BossStarsTest : public HudTest, public ::testing::WithParamInterface<BossCase> {};

// The share stays at 100 cells, far below any margin, so the stars can come from the time alone.
// The rows sit on both sides of the limits: 50 s still gives three and 100 s still gives two.
// MP_bombCumber belongs to a clear by share and must not be sent here.
TEST_P(BossStarsTest, ByTimeAlone) {
  build(2, 3, 70);
  ui->setPercentage(share(100));
  ui->playSeconds = GetParam().seconds;
  ui->subBossLife(1000);  // far more than the life
  EXPECT_EQ(ui->bossLife, 0);
  ASSERT_TRUE(ui->isEnded);
  EXPECT_EQ(state().grade, GetParam().stars);
  EXPECT_EQ(rec->count("MP_bombCumber"), 0);
}

INSTANTIATE_TEST_SUITE_P(Seconds, BossStarsTest,
                         ::testing::Values(BossCase{50, 3}, BossCase{51, 2}, BossCase{100, 2},
                                           BossCase{101, 1}));

// The first hit of 10 takes 7 off the life, since the element match scales it by 0.7, and leaves
// 43. The killing hit stops at zero, not below it. A hit after that must not run the clear again,
// so the message count and the stored rank stay put.
TEST_F(HudTest, OverkillEmptiesTheLifeAndLaterHitsOnlyMoveTheBar) {
  build(2, 3, 50);
  ui->subBossLife(10);
  EXPECT_FLOAT_EQ(ui->bossLife, 43);
  EXPECT_FALSE(ui->isEnded);
  ui->subBossLife(1000);
  EXPECT_EQ(ui->bossLife, 0);
  EXPECT_TRUE(ui->isEnded);
  int rank = hub().getIntegerForKey(kDSH_Key_stageRank, 2, 3);
  ui->subBossLife(1000);
  EXPECT_EQ(ui->bossLife, 0);
  EXPECT_EQ(rec->count("CP_setGameover"), 1);
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_stageRank, 2, 3), rank);
  // The late hit still lights the bar fully, which shows it was handled and not dropped at the
  // door.
  EXPECT_EQ(ui->bossLifeBar()->opacity(), 255);
}

TEST_F(HudTest, LifeBarShrinksToTheLifeLeftAndFadesBackInHalfASecond) {
  build(2, 3, 50);
  ui->subBossLife(10);  // 7 after the match: 43 of 50 left
  EXPECT_EQ(ui->bossLifeBar()->opacity(), 255);
  // Slightly over half a second, so both the shrinking and the fade have finished. The bar shrinks
  // in height alone, to 43 / 50 = 0.86.
  tp.stepSeconds(0.55);
  EXPECT_FLOAT_EQ(ui->bossLifeBar()->scaleY(), 0.86f);
  EXPECT_FLOAT_EQ(ui->bossLifeBar()->scaleX(), 1.0f);
  EXPECT_EQ(ui->bossLifeBar()->opacity(), 65);
}

// The rows follow the last digit of the chapter, so 13 matches 3 and 20 matches 10. Digits 1 and 2
// give element 1, except that stage 1 of chapters 1 and 11 gives 0; 3, 4, 9 and 0 give 2; 5 and 8
// give 3.
TEST(BossElementTest, ByChapterOfTenAndTheFirstStages) {
  struct Row {
    int chapter, stage, element;
  };
  for (Row r : {Row{1, 1, 0}, Row{11, 1, 0}, Row{1, 2, 1}, Row{2, 1, 1}, Row{12, 5, 1}, Row{3, 1, 2},
                Row{4, 4, 2}, Row{9, 2, 2}, Row{10, 5, 2}, Row{13, 1, 2}, Row{19, 3, 2}, Row{20, 5, 2},
                Row{5, 1, 3}, Row{8, 5, 3}, Row{15, 2, 3}, Row{18, 1, 3}})
    EXPECT_EQ(PlayUI::bossElementFor(r.chapter, r.stage), r.element)
        << "chapter " << r.chapter << " stage " << r.stage;
}

// keepBossLife marks the life to compare with, and checkBossLife reports on what was lost since
// then, so each row needs all three calls in this order. The losses add up to 240 of 1000, which
// keeps the boss alive throughout.
TEST_F(HudTest, BossEmotionFollowsTheShareOfLifeLost) {
  struct Row {
    float lost;
    int emotion;
  };
  build(2, 3, 1000);
  for (Row r : {Row{150, 2}, Row{50, 1}, Row{10, 3}, Row{30, 1}}) {
    ui->keepBossLife();
    // Dividing by 0.7 cancels the element match, so the life drops by the row's own figure: 150 /
    // 0.7 = 214.3 dealt takes off 150.
    ui->subBossLife(r.lost / 0.7f);
    ui->checkBossLife();
    EXPECT_EQ(rec->log.back(), "CP_mainCumberShowEmotion " + std::to_string(r.emotion)) << r.lost;
  }
}

// A kill at 120 s earns one star against a stored rank of three. The rank is not lowered, and the
// next stage and the brushes, which depend on an improvement, stay as they were; the result
// screen's values are still written.
TEST_F(HudTest, StarsNotAboveTheRankStoreOnlyTheResults) {
  hub().setIntegerForKey(kDSH_Key_stageRank, 4, 2, 3);
  build(4, 2, 70);
  ui->playSeconds = 120;
  ui->subBossLife(1000);
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_stageRank, 4, 2), 3);
  EXPECT_FALSE(hub().getBoolForKey(kDSH_Key_stageOpened, 4, 3));
  EXPECT_EQ(state().brushCount, 2);
  EXPECT_TRUE(state().isClear);
  EXPECT_EQ(state().grade, 1);
}

// The first line holds what is set before the clear, with rank as the best number of stars so far;
// the rest is what must hold after it.
struct Progress {
  int chapter, stage, rank, brushes, seconds;  // seconds: 50 three stars, 80 two, 120 one
  int brushesAfter, brushTimeAfter;
  bool nextStage, nextChapter, returnToChapter, hardNotice;
};

void PrintTo(const Progress& p, std::ostream* os) {
  *os << "chapter " << p.chapter << " stage " << p.stage << ", rank " << p.rank << ", brushes " << p.brushes
      << ", " << p.seconds << " s";
}

class ProgressTest : public HudTest, public ::testing::WithParamInterface<Progress> {};

// The old rank goes into the save before the clear, because the brushes gained are the new stars
// less that rank. The timer starts at 300 in both the save and the shared state, so that a wrong
// change in either one shows.
TEST_P(ProgressTest, OpensStagesAndChaptersAndAddsBrushes) {
  const Progress& p = GetParam();
  hub().setIntegerForKey(kDSH_Key_stageRank, p.chapter, p.stage, p.rank);
  hub().setIntegerForKey(kDSH_Key_brushTime, 300);
  hub().setIntegerForKey(kDSH_Key_lastSelectedChapter, p.chapter);
  build(p.chapter, p.stage, 70);
  state().brushCount = p.brushes;
  state().brushTime = 300;
  ui->playSeconds = p.seconds;
  ui->subBossLife(1000);
  const int c = p.chapter, s = p.stage;
  EXPECT_EQ(state().brushCount, p.brushesAfter);
  EXPECT_EQ(state().brushTime, p.brushTimeAfter);
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_brushTime), p.brushTimeAfter);
  // When no brush is added the save still holds the 2 from SetUp, not the row's count, so
  // comparing it would fail for the row with 7 brushes.
  if (p.brushesAfter != p.brushes) {
    EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_brushCount), p.brushesAfter);
  }
  EXPECT_EQ(hub().getBoolForKey(kDSH_Key_stageOpened, c, s + 1), p.nextStage);
  if (p.nextStage) {
    EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_lastSelectedStage, c), s + 1);
  }
  EXPECT_EQ(hub().getBoolForKey(kDSH_Key_chapterOpened, c + 1), p.nextChapter);
  // The last selected chapter moves on just when the next one opens; otherwise it stays on the
  // chapter played.
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_lastSelectedChapter), p.nextChapter ? c + 1 : c);
  EXPECT_EQ(state().isReturnToChapter, p.returnToChapter);
  EXPECT_EQ(state().showHardOpenNotice, p.hardNotice);
}

// Brushes grow by the new stars less the old rank: 80 s earns two stars, so rank 0 with 1 brush
// ends at 3, and 50 s over rank 2 turns 1 into 2. At 5 or more the brushes are full and the timer
// becomes -1; below that it keeps its 300. Stage 5 ends a chapter, so it opens no further stage.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProgressTest,
    ::testing::Values(
        // chapter, stage, rank, brushes, seconds -> brushes, timer, next stage, next chapter, back, notice
        Progress{1, 1, 0, 2, 120, 3, 300, true, false, false, false},   // one star, below full
        Progress{1, 4, 1, 3, 50, 5, -1, true, false, false, false},     // 3 + 3 - 1 fills up
        Progress{1, 4, 0, 7, 50, 7, -1, true, false, false, false},     // above full stays
        Progress{3, 5, 0, 1, 80, 3, 300, false, true, true, false},     // chapters 1 to 9 open the next
        Progress{9, 5, 2, 1, 50, 2, 300, false, true, true, false},     //
        Progress{10, 5, 0, 1, 120, 2, 300, false, false, true, true},   // chapter 10: the hard notice
        Progress{10, 5, 1, 1, 80, 2, 300, false, false, true, false},   // not on a later clear
        Progress{15, 5, 0, 1, 120, 2, 300, false, false, true, false},  // hard chapters open nothing
        Progress{20, 5, 0, 1, 120, 2, 300, false, false, true, false}));

// Crashes are collected and the label is redrawn at the thirtieth, when the counter goes back to
// zero. The start of 19975 cells is chosen so that 30 cells are enough to change the rounded
// figure.
TEST_F(HudTest, ThirtyCrashesRefreshTheShareLabelTwentyNineDoNot) {
  build(1, 2);
  ui->setPercentage(share(19975));  // 58.07
  for (int i = 0; i < 29; ++i) ui->decreasePercentage();
  EXPECT_EQ(ui->percentageLabel()->string(), "58.1");
  ui->decreasePercentage();
  EXPECT_EQ(ui->percentageLabel()->string(), "58.0");  // 57.98: 30 x 0.000029 lower
  EXPECT_EQ(ui->crashCount, 0);
}

TEST_F(HudTest, ScoreAddsToTheCounterTarget) {
  build(1, 2);
  ui->addScore(120);
  ui->addScore(30);
  // Read without stepping a frame, so this is the full sum at once and does not wait for the
  // counter to run up.
  EXPECT_EQ(ui->scoreValue(), 150);
}

TEST_F(HudTest, LineCutMarkerOnlyAtTheFirstCut) {
  build(1, 2);
  const std::size_t before = ui->childCount();
  ui->showLineDiePosition(IntPoint(10, 20));
  ui->showLineDiePosition(IntPoint(30, 40));
  // Just one child more after two cuts, and its place, (19, 39) for the cell (10, 20), shows that
  // it belongs to the first.
  ASSERT_EQ(ui->childCount(), before + 1);
  EXPECT_EQ(ui->children().back()->position(), (pf::Point{19, 39}));
}

}  // namespace
