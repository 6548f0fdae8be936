// Tests enemies/cumber.h and enemies/cumber_parent.h: the boss's walk, anger, knock-back, teleport,
// its crash of one cell, its placement, game over and the death animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/jni_tasker.h"
#include "enemies/charge_node.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemy_fixture.h"

namespace {

// Drives the boss through the real container while a recorder takes the place of the attack
// dispatcher and logs the messages sent to the other parts. A case builds the stage, paints cells,
// places the boss and writes its fields directly, then advances the platform by whole frames. It
// checks the fields, the recorder's log and the map afterwards. Because the container already
// places the boss while it is being built, a case about placement has to fill the field before it
// calls build, whereas other cases paint after it.
class BossTest : public EnemyTest {
 protected:
  // The stage comes first because the boss's settings depend on the chapter: its anger threshold
  // is 11 in chapter 2 and 3 in chapter 20. The return type must stay void, as ASSERT_NE leaves
  // the function with a plain return.
  void build(int chapter = 2) {
    useStage(chapter, 1);
    putCursor(IntPoint(1, 1));
    cp = buildContainer();
    ASSERT_NE(cp, nullptr);
    rec->attachDispatcher();  // the recorder stands in for the dispatcher
    boss = cp->mainCumber();
    // The draw is certain once the ticks reach the rate less one. At a rate of 1073741824 that
    // lies far beyond the few thousand frames a case can run.
    boss->attackRate = 1 << 30;  // no ordinary attack unless a case asks for one
  }
  // Asks the scheduler whether the walk callback is registered, so it stays independent of
  // mainCumberState, which the cases check separately.
  bool walking() const { return boss->isScheduled(pf::sel(&MainCumber::moving)); }
  // Both corners belong to the box.
  bool inside(IntPoint c, IntPoint lo, IntPoint hi) const {
    return c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y;
  }
  void walk() { boss->startMoving(); }

  CumberParent* cp = nullptr;
  MainCumber* boss = nullptr;
};

// A closed ring of held line, one cell thick, around 5 by 3 empty cells. The boss can't leave it,
// so it bumps often enough for the counts below.
const Picture kPocket = {
    "-------", "-.....-", "-.....-", "-.....-", "-------",
};
const IntPoint kPocketAt{40, 40};  // empty x 41..45, y 41..43

TEST_F(BossTest, HeldGroundTurnsTheBossBackAndItCountsOneBumpAFrameAtMost) {
  build(1);
  paintRows(kPocket, kPocketAt);
  placeBoss(boss, IntPoint(43, 42));
  walk();
  // The picture before the walk is compared with the one after it, to show that bumping leaves the
  // held ground as it was.
  const std::string before = dump(kPocketAt, 7, 5);
  int bumps = 0;
  for (int frame = 0; frame < 300; ++frame) {
    platform.step();
    ASSERT_TRUE(inside(boss->cell, {41, 41}, {45, 43})) << frame;
    // The shared data must follow the boss in the same frame, since other code reads its cell from
    // there.
    ASSERT_EQ(data().getMainCumberPoint(), boss->cell);
    // One frame may contain several blocked attempts, yet they may add one bump at most.
    ASSERT_LE(boss->bumpCount - bumps, 1) << frame;
    bumps = boss->bumpCount;
  }
  EXPECT_EQ(dump(kPocketAt, 7, 5), before);
  // More than 12 bumps exceeds the highest threshold used in the anger cases, so the empty list
  // below can't be explained by too few bumps.
  EXPECT_GT(bumps, 12);
  EXPECT_TRUE(rec->firedAt.empty());  // the chapter-1 boss never gets angry
}

struct Anger {
  const char* name;
  int chapter;
  int threshold;
};

class AngerTest : public BossTest, public ::testing::WithParamInterface<Anger> {};

// The bump that reaches the threshold casts within the same frame and sets the count back to 0.
// The highest count a case can see between frames is therefore one less: 10 in chapter 2, where
// the 11th bump fires.
TEST_P(AngerTest, TheBossGetsAngryAtItsThresholdAndCastsACrashAttack) {
  build(GetParam().chapter);
  EXPECT_EQ(boss->angerThreshold, GetParam().threshold);
  paintRows(kPocket, kPocketAt);
  placeBoss(boss, IntPoint(43, 42));
  walk();
  int most = 0;
  ASSERT_TRUE(platform.stepUntil(
      [&] {
        // Sampling stops at the first shot, because the count restarts from 0 there.
        if (rec->firedAt.empty()) most = std::max(most, boss->bumpCount);
        return !rec->firedAt.empty();
      },
      3000));
  EXPECT_EQ(most, GetParam().threshold - 1);
  ASSERT_EQ(rec->firedCrash.size(), 1u);
  EXPECT_TRUE(rec->firedCrash[0]);
  EXPECT_TRUE(boss->isCasting);
  EXPECT_EQ(boss->bumpCount, 0);
  EXPECT_EQ(boss->mainCumberState, 0);
  EXPECT_FALSE(walking());
  EXPECT_EQ(boss->shownEmotion, 1);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Chapters, AngerTest,
                         ::testing::Values(Anger{"Chapter2", 2, 11}, Anger{"Chapter11", 11, 12},
                                           Anger{"Chapter20", 20, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(BossTest, NoBumpCountsWhileTheBossCasts) {
  // Chapter 20 has the lowest threshold of the table, 3, so 200 frames in the pocket would bring
  // on anger many times over if casting did not hold the count.
  build(20);
  paintRows(kPocket, kPocketAt);
  placeBoss(boss, IntPoint(43, 42));
  boss->isCasting = true;
  walk();
  platform.step(200);
  EXPECT_EQ(boss->bumpCount, 0);
  EXPECT_TRUE(rec->firedAt.empty());
  // With the cast over, bumps count again from 0 and the boss gets angry within the limit, which
  // shows that the block is lifted.
  data().communication("CP_setCasting", false);  // the crash charge ended
  ASSERT_TRUE(platform.stepUntil([&] { return !rec->firedAt.empty(); }, 500));
}

TEST_F(BossTest, TheDrawHitsForCertainOnceTheTicksReachTheRateLessOne) {
  build(2);
  placeBoss(boss, IntPoint(80, 100));
  boss->attackRate = 822;
  walk();
  // One frame raises 820 to 821, which is 822 less one, so the outcome does not depend on the
  // random draw.
  boss->ticks = 820;
  platform.step();  // ticks 821
  ASSERT_EQ(rec->firedAt.size(), 1u);
  EXPECT_FALSE(rec->firedCrash[0]);
  EXPECT_EQ(rec->firedAt[0], boss->position());
  // The attack starts the tick count afresh and takes the boss off its walk.
  EXPECT_EQ(boss->ticks, 0);
  EXPECT_EQ(boss->shownEmotion, 5);
  EXPECT_FALSE(walking());
}

TEST_F(BossTest, ABlockedHitLetsTheTicksRiseAndTheNextFreeFrameAttacks) {
  build(2);
  placeBoss(boss, IntPoint(80, 100));
  boss->attackRate = 822;
  // While this flag is set the boss walks and its ticks rise, but no attack leaves. Ten frames
  // take 820 to 830, past the point where the hit is certain, and the first frame after the flag
  // clears fires once.
  boss->isMovingShoot = true;
  walk();
  boss->ticks = 820;
  platform.step(10);
  EXPECT_TRUE(rec->firedAt.empty());
  EXPECT_EQ(boss->ticks, 830);
  boss->isMovingShoot = false;
  platform.step();
  EXPECT_EQ(rec->firedAt.size(), 1u);
}

TEST_F(BossTest, AHeadingOf270StepsDown) {
  build(1);
  placeBoss(boss, IntPoint(80, 100));
  walk();
  // Headings are in degrees, counterclockwise from the x axis. A step of 1.5 points turned by 10
  // degrees still falls by 1.5 * cos 10 = 1.48 and drifts sideways by 1.5 * sin 10 = 0.26, which
  // gives the two bounds.
  boss->heading = 270;
  pf::Point from = boss->position();
  platform.step();
  pf::Point d = boss->position() - from;
  EXPECT_LT(d.y, -1.4f);  // 1.5 points, turned by at most 10 degrees
  EXPECT_LT(std::fabs(d.x), 0.3f);
}

TEST_F(BossTest, TouchingTheLineAwayFromTheCursorStartsAShockWaveAndTurnsAway) {
  build(1);
  // The plus sign is the line being drawn, at (83,100). The empty cells 80 to 82 form a corridor
  // one cell high, so the boss heading right has to meet the line.
  paintRows({"-------", "...+---", "-------"}, IntPoint(80, 99));
  placeBoss(boss, IntPoint(82, 100));
  boss->setPosition(164, 200);  // the middle of its cell: a turn of 10 degrees keeps it in the row
  walk();
  boss->heading = 0;
  platform.step(3);
  // At least one wave is asked for, not exactly one, because the boss may touch the line again
  // within the three frames.
  EXPECT_GE(rec->count("SW_createSW (83,100)"), 1);
  EXPECT_EQ(boss->shownEmotion, 5);
  EXPECT_EQ(rec->count("Main_allStopSchedule"), 0);
  EXPECT_NE(boss->cell, IntPoint(83, 100));
  // The touch leaves the line in place, and the boss must not be standing on it.
  EXPECT_EQ(cell(83, 100), mapNewLine);
}

TEST_F(BossTest, SteppingOntoTheDrawingCursorKillsIt) {
  build(1);
  paintRows({"-------", "...+---", "-------"}, IntPoint(80, 99));
  // The corridor is the same as in the case before, but the cursor now stands on the line cell.
  // That alone turns a shock wave into a kill.
  putCursor(IntPoint(83, 100));
  placeBoss(boss, IntPoint(82, 100));
  boss->setPosition(164, 200);  // the middle of its cell: a turn of 10 degrees keeps it in the row
  walk();
  boss->heading = 0;
  platform.step(3);
  // Comparing the whole log also proves that no shock wave was asked for, and that everything is
  // stopped before the death effect starts.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"Main_allStopSchedule", "Zeph_startDieEffect"}));
  EXPECT_EQ(boss->shownEmotion, 6);
  EXPECT_FALSE(walking());
  EXPECT_EQ(boss->mainCumberState, 0);
  EXPECT_TRUE(data().isPlayOver);
}

struct Spring {
  const char* name;
  float angle;
  // The expected flip of the body: in the table the two angles below zero are mirrored, and the
  // two above are not.
  bool mirrored;
};

class KnockBackTest : public BossTest, public ::testing::WithParamInterface<Spring> {};

TEST_P(KnockBackTest, ThirtyFramesOfFallingSpeedAlongTheAngle) {
  build(1);
  placeBoss(boss, IntPoint(80, 100));
  pf::Point from = boss->position();
  data().communication("CP_startSpringMainCumber", GetParam().angle);
  EXPECT_EQ(boss->body->color(), (pf::Color3B{255, 0, 0}));
  EXPECT_EQ(boss->body->isFlipX(), GetParam().mirrored);
  EXPECT_FALSE(walking());
  // The knock-back lasts exactly 30 frames. After 29 the walk is still off, and the 30th brings
  // back both the walk and the white colour.
  platform.step(29);
  EXPECT_FALSE(walking());
  platform.step();
  double r = GetParam().angle * 3.141592653589793 / 180;
  // 46.5 is the sum of thirty speeds falling by 0.1 from 3.0 to 0.1. The tolerance leaves room for
  // rounding over thirty additions.
  EXPECT_NEAR(boss->position().x, from.x + 46.5 * std::cos(r), 1e-2);
  EXPECT_NEAR(boss->position().y, from.y + 46.5 * std::sin(r), 1e-2);
  EXPECT_TRUE(walking());
  EXPECT_EQ(boss->body->color(), (pf::Color3B{255, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Angles, KnockBackTest,
                         ::testing::Values(Spring{"DownLeft", -135, true}, Spring{"UpRight", 45, false},
                                           Spring{"StraightUp", 90, false},
                                           Spring{"StraightDown", -90, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(BossTest, AKnockBackIntoHeldGroundEndsAtOnceAndTheBossWalksOn) {
  build(1);
  // Columns 81 and 82 are held, directly to the right of the boss, so the first step at angle 0 is
  // blocked.
  paintRows({"..--", "..--", "..--"}, IntPoint(79, 99));
  placeBoss(boss, IntPoint(80, 100));
  pf::Point from = boss->position();
  data().communication("CP_startSpringMainCumber", 0.0f);
  platform.step();
  // The blocked frame moves the boss by nothing at all: the walk is scheduled again but takes no
  // step yet.
  EXPECT_EQ(boss->position(), from);
  EXPECT_TRUE(walking());
}

TEST_F(BossTest, AfterGameOverAKnockBackOrATeleportLeavesTheBossStanding) {
  build(2);
  placeBoss(boss, IntPoint(80, 100));
  data().communication("CP_setGameover");
  // The second message must have no effect, or the auto attacker would be stopped twice.
  data().communication("CP_setGameover");
  EXPECT_EQ(rec->count("MP_stopAutoAttacker"), 1);
  data().communication("CP_startSpringMainCumber", 45.0f);
  // Forty frames outlast the 30 of a knock-back, and the 60 further down outlast a teleport. Both
  // normally end by restarting the walk, so the checks come after that moment.
  platform.step(40);
  EXPECT_FALSE(walking());
  data().communication("CP_startTeleport");
  platform.step(60);
  EXPECT_FALSE(walking());
  data().communication("CP_movingMainCumber");
  EXPECT_FALSE(walking());
}

TEST_F(BossTest, ATeleportTakesFourStepsToAnEmptyCellAndWalksOn) {
  build(1);
  fill(mapHeldArea);
  // With a single empty cell left, the random choice of a target has one possible result. The
  // field is filled after build, so the first placement still finds room.
  cell(20, 30) = mapEmpty;
  placeBoss(boss, IntPoint(80, 100));
  data().communication("CP_startTeleport");
  // The move is still running after 40 frames and must end within the next 20.
  platform.step(40);
  EXPECT_FALSE(walking());
  ASSERT_TRUE(platform.stepUntil([&] { return walking(); }, 20));
  EXPECT_LE(pf::distance(boss->position(), {39, 59}), 2.0f);  // the centre of (20, 30), one step on at most
  EXPECT_FLOAT_EQ(boss->scale(), 1);
  EXPECT_EQ(boss->teleportLight, nullptr);
  EXPECT_TRUE(walking());
}

TEST_F(BossTest, ThreeThousandFailedAttemptsEndInATeleport) {
  build(1);
  placeBoss(boss, IntPoint(80, 100));
  // Filled after the boss is placed, so it stands where no step can succeed. The 3000 attempts are
  // used up inside one frame, hence the single step below.
  fill(mapHeldArea);  // not one step can be taken
  walk();
  platform.step();
  EXPECT_FALSE(walking());
  EXPECT_NE(boss->teleportLight, nullptr);
}

TEST_F(BossTest, PlacementOnAFullFieldShowsTheDialogOnceAndKeepsNoCell) {
  // The host method must exist before build, because the dialog is raised while the container
  // places the boss.
  platform.host().provide("com.nuvoka.lib.QVActivityBase", "addSingleDialog",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  // The tasker is a shared instance and has to be bound again to the host that this case reads.
  JNITasker::getInstance()->setJNI(JNITasker::kActivityClass);  // this case's host
  fill(mapHeldLine);
  build(1);
  // (-1,-1) stands for a boss without a cell.
  EXPECT_EQ(data().getMainCumberPoint(), IntPoint(-1, -1));
  auto shown = platform.host().callsOf("addSingleDialog");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args[0], pf::HostValue::text("error"));
  EXPECT_EQ(shown[0].args[1], pf::HostValue::text("maincumber init infinity loop"));
  EXPECT_EQ(shown[0].args[2], pf::HostValue::text("ok"));
  pf::Point stays = boss->position();
  // A teleport needs an empty cell too. Finding none, it leaves the boss in place and shows no
  // second dialog.
  data().communication("CP_startTeleport");
  platform.step(60);
  EXPECT_EQ(boss->position(), stays);
  EXPECT_EQ(platform.host().callsOf("addSingleDialog").size(), 1u);
}

TEST_F(BossTest, PlacementTakesTheOnlyEmptyCell) {
  fill(mapHeldLine);
  cell(1, 215) = mapEmpty;
  build(1);
  EXPECT_EQ(data().getMainCumberPoint(), IntPoint(1, 215));
  // A cell's centre is twice its index less one: 2 * 1 - 1 = 1 and 2 * 215 - 1 = 429.
  EXPECT_EQ(boss->position(), (pf::Point{1, 429}));
}

// ---- the crash of one cell

const Picture kBox = {
    "-----", "-###-", "-###-", "-###-", "-----",
};

TEST_F(BossTest, ACrashedHeldLineCellTurnsTheAreaBesideItIntoHeldLine) {
  build(1);
  paintRows(kBox, kPocketAt);
  boss->crashMapForIntPoint(IntPoint(42, 44));
  // The first string is the row with the highest y, here 44. The dot is the crashed cell, and the
  // three area cells touching it, diagonals included, at (41,43) to (43,43) become line. The area
  // therefore stays bordered by held line around the hole.
  EXPECT_EQ(dump(kPocketAt, 5, 5), joined({
                                       "--.--",
                                       "-----",
                                       "-###-",
                                       "-###-",
                                       "-----",
                                   }));
  EXPECT_EQ(rec->log, (std::vector<std::string>{"EP_crashed", "MFP_createNewFragment (42,44)",
                                                "VS_divideRect (42,44)"}));
}

TEST_F(BossTest, CrashingEmptyGroundChangesNothing) {
  build(1);
  boss->crashMapForIntPoint(IntPoint(100, 100));
  // Column 0 would have its centre at x -1, left of the first column, and must be ignored as
  // quietly as empty ground.
  boss->crashMapForIntPoint(IntPoint(0, 100));
  EXPECT_TRUE(rec->log.empty());
  EXPECT_EQ(cell(100, 100), mapEmpty);
}

TEST_F(BossTest, CrashingTheCursorsCellKillsIt) {
  build(1);
  paintRows(kBox, kPocketAt);
  putCursor(IntPoint(40, 42));
  boss->crashMapForIntPoint(IntPoint(40, 42));
  // The cell is crashed completely before the cursor dies, so the three crash messages come ahead
  // of the two of the kill.
  EXPECT_EQ(rec->log,
            (std::vector<std::string>{"EP_crashed", "MFP_createNewFragment (40,42)", "VS_divideRect (40,42)",
                                      "Main_allStopSchedule", "Zeph_startDieEffect"}));
  EXPECT_EQ(boss->shownEmotion, 6);
}

TEST_F(BossTest, CrashingTheLineKillsTheCursorAndMarksTheCell) {
  build(1);
  cell(60, 60) = mapNewLine;
  boss->crashMapForIntPoint(IntPoint(60, 60));
  // A line cell is not broken up: no crash, fragment or divide message appears, and the cell keeps
  // its value. The cursor at (1,1) dies although it is far from (60,60).
  EXPECT_EQ(rec->log, (std::vector<std::string>{"Main_allStopSchedule", "Zeph_startDieEffect",
                                                "UI_showLineDiePosition (60,60)"}));
  EXPECT_EQ(cell(60, 60), mapNewLine);
}

TEST_F(BossTest, AfterTheEndOfThePlayNothingIsCrashed) {
  build(1);
  paintRows(kBox, kPocketAt);
  data().endPlay();
  boss->crashMapForIntPoint(IntPoint(42, 44));
  EXPECT_EQ(cell(42, 44), mapHeldLine);
  EXPECT_TRUE(rec->log.empty());
}

// ---- the end

TEST_F(BossTest, TheDeathAnimationRunsOnceWithNineBurstsAndShrinksToNothing) {
  build(2);
  placeBoss(boss, IntPoint(80, 100));
  data().communication("CP_setGameover");
  data().communication("CP_startDieAnimation");
  data().communication("CP_startDieAnimation");
  // The first burst comes with the message itself. A second start would make this 2.
  EXPECT_EQ(rec->count("MP_explosion"), 1);
  // One frame before the end, eight bursts are out and the scale is 0.125. Frame 180 adds the
  // ninth and reaches zero.
  platform.step(179);
  EXPECT_EQ(rec->count("MP_explosion"), 8);
  EXPECT_FLOAT_EQ(boss->scale(), 5.0f / 40);
  platform.step();
  EXPECT_EQ(rec->count("MP_explosion"), 9);
  EXPECT_FLOAT_EQ(boss->scale(), 0);
  // Further frames check that the animation has unscheduled itself.
  platform.step(60);
  EXPECT_EQ(rec->count("MP_explosion"), 9);
  EXPECT_FALSE(walking());
}

TEST_F(BossTest, AtGoTheBossWalksUnlessTheEnemiesAreOver) {
  build(1);
  cp->startEnemies();
  EXPECT_TRUE(walking());
  EXPECT_EQ(boss->mainCumberState, 1);
  cp->allStop();
  EXPECT_FALSE(walking());
  EXPECT_EQ(boss->mainCumberState, 0);
  // Game over is remembered by the boss, so a later start no longer sets it walking.
  data().communication("CP_setGameover");
  cp->startEnemies();
  EXPECT_FALSE(walking());
}

TEST_F(BossTest, StopAllPausesAStandingBossesDispatcherButNotItsCharges) {
  // The container is built here without build(), as that would put the recorder in place of the
  // real dispatcher this case needs.
  useStage(2, 1);
  cp = buildContainer();
  ASSERT_NE(cp, nullptr);
  MissileParent* mp = cp->missileParent();
  // Sixty frames leave the charge unfinished after the ten stepped below.
  ChargeNode* charge = ChargeNode::create({10, 10}, 60, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  mp->addChild(charge);
  charge->startCharge();
  cp->mainCumber()->mainCumberState = 2;  // charging an attack
  cp->allStop();
  // The pause stops the dispatcher's own callbacks but not those of its child, so the charge
  // counts ten frames in ten steps.
  EXPECT_TRUE(mp->isNodePaused());
  platform.step(10);
  EXPECT_EQ(charge->chargeCount, 10);
}

TEST_F(BossTest, AHitOnTheShieldedBossBreaksTheShield) {
  build(2);
  boss->shielded = true;
  // The sprite is set up by hand. The child count at the end shows that it left the tree, and not
  // just that the pointer was cleared.
  boss->shieldSprite = pf::Sprite::create("sheild.png");
  boss->addChild(boss->shieldSprite);
  EXPECT_EQ(data().getCommunication("CP_getMainCumberSheild"), 1);
  data().communication("CP_decreaseLifeForSubCumber", static_cast<pf::Object*>(boss), 10.0f, 0.0f);
  EXPECT_EQ(data().getCommunication("CP_getMainCumberSheild"), 0);
  EXPECT_EQ(boss->shieldSprite, nullptr);
  EXPECT_EQ(boss->childCount(), 1u);  // the body alone
}

TEST_F(BossTest, AfterTheEndOfThePlayTheHubCannotRestartOrKnockTheBoss) {
  build(2);
  placeBoss(boss, IntPoint(80, 100));
  // Ending the play blocks the boss without the game over message, so both conditions are guarded
  // separately.
  data().endPlay();
  data().communication("CP_movingMainCumber");
  EXPECT_FALSE(walking());
  pf::Point stays = boss->position();
  data().communication("CP_startSpringMainCumber", 45.0f);
  platform.step(10);
  EXPECT_EQ(boss->position(), stays);
}

}  // namespace
