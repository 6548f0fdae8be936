// Tests enemies/sub_cumber.h: the minions' capture and volley, hits with shields and the element
// correlation, the knock-back, the self-bomb's disc, replication and contact with the line.
#include <gtest/gtest.h>

#include <string>

#include "enemies/emotion.h"
#include "minion_fixture.h"
#include "play/balance_data.h"

namespace {

// A cell with its four direct neighbours. Painted from (49, 49), its centre lands on (50, 50),
// where the minion stands; the corners are not needed to enclose it.
const Picture kPlus = {".#.", "###", ".#."};

struct Capture {
  const char* name;
  int chapter;
  int kind;
};

void PrintTo(const Capture& c, std::ostream* os) {
  *os << c.name;
}

class CaptureTest : public MinionTest, public ::testing::WithParamInterface<Capture> {};

// The recorded text holds the kind, 4 missiles and the factor cut to three characters, so kind 1
// gives "1 4 1.2". The same step must send it once and take the minion off both the list and its
// parent.
TEST_P(CaptureTest, AnEnclosedMinionSendsItsVolleyAndLeaves) {
  build(GetParam().chapter, 2);
  // The Ref keeps the minion alive after its capture, so its parent can be checked at the end.
  pf::Ref<SubCumber> m = spawn(IntPoint(50, 50));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->kind, GetParam().kind);
  paintRows(kPlus, IntPoint(49, 49));
  platform.step();
  EXPECT_EQ(vrec->count("MP_createZephMissile " + std::to_string(GetParam().kind) + " 4 1.2"), 1);
  EXPECT_EQ(minions(), 0);
  EXPECT_EQ(m->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByChapter, CaptureTest,
                         ::testing::Values(Capture{"ChapterTwoIsKindOne", 2, 1},
                                           Capture{"ChapterThreeIsKindTwo", 3, 2},
                                           Capture{"ChapterFiveIsKindThree", 5, 3},
                                           Capture{"ChapterEightIsKindThree", 8, 3},
                                           Capture{"ChapterNineIsKindTwo", 9, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MinionTest, OneOpenSideKeepsTheMinionWalking) {
  build();
  SubCumber* m = spawn(IntPoint(50, 50));
  ASSERT_NE(m, nullptr);
  paintRows({"...", "##.", ".#."}, IntPoint(49, 49));  // its right-hand side is open
  platform.step();
  EXPECT_EQ(vrec->count("MP_createZephMissile 1 4 1.2"), 0);
  EXPECT_EQ(minions(), 1);
}

// Successive spawns switch between the two types, so the third has the chapter's own type again.
// The second type is read from the balance data, so a change of its values does not break the
// test.
TEST_F(MinionTest, MinionsAlternateTheChaptersOwnTypeAndTheSecondType) {
  build(4, 3);
  SubCumber* a = spawn(IntPoint(30, 30));
  SubCumber* b = spawn(IntPoint(60, 30));
  SubCumber* c = spawn(IntPoint(90, 30));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->type, 4);
  EXPECT_EQ(b->type, BalanceData::sharedInstance()->getSecondSubCumberType(4, 3));
  EXPECT_EQ(c->type, 4);
}

// Two minions are spawned because types alternate, so both the chapter's own type and the second
// one are checked for kind 0.
TEST_F(MinionTest, TheFirstStageOfChaptersOneAndElevenHasKindZero) {
  for (int chapter : {1, 11}) {
    build(chapter, 1);
    SubCumber* a = spawn(IntPoint(30, 30));
    SubCumber* b = spawn(IntPoint(60, 30));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->kind, 0) << chapter;
    EXPECT_EQ(b->kind, 0) << chapter;
  }
}

// ---- hits

struct Hit {
  const char* name;
  int element, level, chapter;
  int life;
  float damage;
  int lifeAfter;  // 0: the minion is gone
};

void PrintTo(const Hit& c, std::ostream* os) {
  *os << c.name;
}

class HitTest : public MinionTest, public ::testing::WithParamInterface<Hit> {};

// The life left is life minus damage times the element's factor, truncated to a whole number. The
// factor depends on the selected element, its level and the minion's kind, which the chapter sets.
TEST_P(HitTest, AHitTakesLifeByTheElementCorrelation) {
  const Hit& h = GetParam();
  build(h.chapter, 2);
  selectElement(h.element, h.level);
  pf::Ref<SubCumber> m = spawn(IntPoint(80, 100));
  ASSERT_TRUE(m);
  m->life = h.life;
  hit(m.get(), h.damage);
  // A minion that is gone has no knock-back to check, so the case ends here.
  if (h.lifeAfter == 0) {
    EXPECT_EQ(minions(), 0);
    EXPECT_EQ(m->parent(), nullptr);
    return;
  }
  EXPECT_EQ(m->life, h.lifeAfter);
  EXPECT_EQ(minions(), 1);
  EXPECT_TRUE(m->isScheduled(pf::sel(&SubCumber::springCumber)));
}

// With factor 0.7, 3 damage on 10 life leaves 7.9, stored as 7. With factor 1.2, 50 damage takes
// just over 60, so 100 life falls to 39 and 60 life is used up.
INSTANTIATE_TEST_SUITE_P(
    Correlation, HitTest,
    ::testing::Values(Hit{"NoElementTakesSevenTenths", 0, 1, 2, 100, 50, 65},
                      // 50 x 1.2 in single precision lies a hair above 60
                      Hit{"FireOnKindOneTakesOnePointTwo", 2, 1, 2, 100, 50, 39},
                      Hit{"WindOnKindThreeAtLevelOneTakesThreeTenths", 4, 1, 5, 100, 50, 85},
                      Hit{"LifeOnKindTwoAtLevelTwoTakesPointFourFour", 1, 2, 3, 100, 50, 78},
                      Hit{"TheRemainderIsTruncated", 0, 1, 2, 10, 3, 7},
                      Hit{"ALethalHitRemovesTheMinion", 2, 1, 2, 60, 50, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// The first hit costs the shield and neither life nor a knock-back; the second takes 50 x 0.7 = 35
// and leaves 65. If shields added up, the second hit would be absorbed too.
TEST_F(MinionTest, AShieldAnswersExactlyOneHit) {
  build();
  selectElement(0, 1);
  SubCumber* m = spawn(IntPoint(80, 100));
  ASSERT_NE(m, nullptr);
  m->life = 100;
  data().communication("CP_createAllCumberSheild");
  EXPECT_TRUE(m->shielded);
  EXPECT_TRUE(cp->mainCumber()->shielded);
  ASSERT_NE(m->shieldSprite, nullptr);
  EXPECT_FLOAT_EQ(m->shieldSprite->scale(), 0.5f);
  data().communication("CP_createAllCumberSheild");  // a second shield changes nothing
  hit(m, 50);
  EXPECT_FALSE(m->shielded);
  EXPECT_EQ(m->shieldSprite, nullptr);
  EXPECT_EQ(m->life, 100);
  EXPECT_FALSE(m->isScheduled(pf::sel(&SubCumber::springCumber)));
  hit(m, 50);
  EXPECT_EQ(m->life, 65);
}

TEST_F(MinionTest, AHitOnSomethingOutsideTheListIsIgnored) {
  build();
  // Made without the container, so it is missing from the list in which a hit looks up its target.
  pf::Ref<SubCumber> stray = SubCumber::create(IntPoint(10, 10));
  stray->life = 100;
  hit(stray.get(), 50);
  EXPECT_EQ(stray->life, 100);
}

// Angle 0 pushes along x, so y must not change. The high life lets the minion survive, and after
// 30 frames the knock-back is over: colour restored and walking scheduled, but no step taken yet
// that would shift the position.
TEST_F(MinionTest, AFullKnockBackCarriesTheMinionTenAndAHalfPointsNet) {
  build();
  selectElement(0, 1);
  SubCumber* m = spawn(IntPoint(80, 100));
  ASSERT_NE(m, nullptr);
  m->life = 1000;
  const pf::Point from = m->position();
  hit(m, 10, 0);
  EXPECT_EQ(m->body->color().g, 0);  // red
  platform.step(30);
  EXPECT_NEAR(m->position().x - from.x, 10.5f, 0.01f);
  EXPECT_NEAR(m->position().y, from.y, 0.01f);
  EXPECT_EQ(m->body->color().g, 255);
  EXPECT_TRUE(m->isScheduled(pf::sel(&SubCumber::moving)));
}

// Game over arrives while the knock-back is running. The push may finish within the 40 frames, but
// it must not hand over to walking as it normally does, so the position stays the same for 20
// more.
TEST_F(MinionTest, AfterGameOverAKnockedBackMinionStaysWhereItEnds) {
  build();
  selectElement(0, 1);
  SubCumber* m = spawn(IntPoint(80, 100));
  ASSERT_NE(m, nullptr);
  m->life = 1000;
  hit(m, 10, 90);
  data().communication("CP_setGameover");
  platform.step(40);
  const pf::Point end = m->position();
  platform.step(20);
  EXPECT_EQ(m->position(), end);
  EXPECT_EQ(m->mainCumberState, 0);
  EXPECT_FALSE(m->isScheduled(pf::sel(&SubCumber::moving)));
}

// ---- the self-bomb

const Picture kAfterBomb = {
    "#################################", "############---------############",
    "#########----.......----#########", "#######---.............---#######",
    "######--.................--######", "#####--...................--#####",
    "####--.....................--####", "###--.......................--###",
    "###-.........................-###", "##--.........................--##",
    "##-...........................-##", "##-...........................-##",
    "#--...........................--#", "#-.............................-#",
    "#-.............................-#", "#-.............................-#",
    "#-.............................-#", "#-.............................-#",
    "#-.............................-#", "#-.............................-#",
    "#--...........................--#", "##-...........................-##",
    "##-...........................-##", "##--.........................--##",
    "###-.........................-###", "###--.......................--###",
    "####--.....................--####", "#####--...................--#####",
    "######--.................--######", "#######---.............---#######",
    "#########----.......----#########", "############---------############",
    "#################################",
};

TEST_F(MinionTest, TheSelfBombReddensForSixtyFramesThenCutsADiscOf665CellsAndLeaves) {
  build();
  pf::Ref<SubCumber> m = spawn(IntPoint(60, 60));
  ASSERT_TRUE(m);
  // Everything is held area except the minion's own cell, so the count of empty cells starts at 1
  // and then shows exactly what the bomb cuts.
  fill(mapHeldArea);
  cell(60, 60) = mapEmpty;
  data().communication("CP_subCumberBomb");
  platform.step();
  // Green and blue drop by 3 a frame: 252 after the first frame and 255 - 180 = 75 after the
  // sixtieth.
  EXPECT_EQ(m->body->color(), (pf::Color3B{255, 252, 252}));
  data().communication("CP_subCumberBomb");  // a second order starts nothing new
  platform.step(58);
  // One frame and then 58 make 59. Had the second order restarted the countdown, this would be 58.
  EXPECT_EQ(m->selfBombFrames, 59);
  EXPECT_EQ(count({mapEmpty}), 1);
  platform.step();
  EXPECT_EQ(m->body->color(), (pf::Color3B{255, 75, 75}));
  EXPECT_EQ(count({mapEmpty}), 665);
  // The 33 x 33 window is centred on (60, 60). The disc is 29 cells wide: offset (12, 8), squared
  // distance 208, is cut, while (14, 4), at 212, is not. The cells touching it, diagonals
  // included, form the rim, and the untouched border shows that nothing further out changed.
  EXPECT_EQ(dump(IntPoint(44, 44), 33, 33), joined(kAfterBomb));
  // Ground lost to a bomb must not add to the crashed cells that the boss's emotions react to.
  EXPECT_EQ(vrec->count("EP_crashed"), 0);
  EXPECT_EQ(vrec->count("MS_resetRects"), 1);  // the reveal follows the lost ground
  // The minion outlasts the cut for a moment and is gone within the next 0.6 s.
  EXPECT_EQ(minions(), 1);
  platform.stepSeconds(0.6);
  EXPECT_EQ(minions(), 0);
  EXPECT_EQ(m->parent(), nullptr);
}

// The cursor stands on the line at offset (5, 10), squared distance 125, well inside the disc. Its
// death is sent once although eleven line cells are hit, and the position reported is the line
// cell with the lowest x.
TEST_F(MinionTest, TheSelfBombKillsTheCursorItReachesAndCutsTheLine) {
  build();
  SubCumber* m = spawn(IntPoint(60, 60));
  ASSERT_NE(m, nullptr);
  for (int x = 55; x <= 65; ++x) cell(x, 70) = mapNewLine;  // dy 10 lies inside the disc
  putCursor(IntPoint(65, 70));
  data().communication("CP_subCumberBomb");
  platform.step(60);
  EXPECT_EQ(vrec->count("Main_allStopSchedule"), 1);
  EXPECT_EQ(vrec->count("Zeph_startDieEffect"), 1);
  EXPECT_EQ(vrec->count("UI_showLineDiePosition (55,70)"), 1);
}

TEST_F(MinionTest, AHitInTheCountdownDefusesTheBomb) {
  build();
  selectElement(0, 1);
  fill(mapHeldArea);
  // Both ends are included, giving a room of 41 x 41 cells around the minion, with space to be
  // knocked back and to walk on.
  for (int x = 40; x <= 80; ++x)
    for (int y = 40; y <= 80; ++y) cell(x, y) = mapEmpty;
  SubCumber* m = spawn(IntPoint(60, 60));
  ASSERT_NE(m, nullptr);
  m->life = 1000;
  data().communication("CP_subCumberBomb");
  platform.step(30);
  hit(m, 10, 0);
  EXPECT_FALSE(m->isBombing);
  // Halfway through the countdown the bomb's own tint would be 255 - 90 = 165, so a green and blue
  // of 0 can only come from the knock-back.
  EXPECT_EQ(m->body->color(), (pf::Color3B{255, 0, 0}));  // the knock-back's red
  // These frames run well past the sixtieth, when the bomb would have gone off. The minion must
  // still be listed and have its normal colour back.
  platform.step(100);
  EXPECT_EQ(count({mapEmpty}), 41 * 41);
  EXPECT_EQ(minions(), 1);
  EXPECT_EQ(m->body->color().g, 255);
}

// ---- replication and contact

TEST_F(MinionTest, ReplicationDoublesTheMinionsEachNewOneOnItsParentsCell) {
  build();
  const IntPoint cells[3] = {{30, 30}, {60, 90}, {120, 150}};
  for (IntPoint c : cells) ASSERT_NE(spawn(c), nullptr);
  data().communication("CP_subCumberReplication");
  // Three parents give three new minions; those created by the message do not replicate in turn.
  ASSERT_EQ(minions(), 6);
  for (int i = 0; i < 3; ++i) {
    // New minions are appended in the order of their parents, so index 3 + i belongs to cells[i].
    // No frame has run since, so none has walked off its cell.
    EXPECT_EQ(cp->minion(static_cast<std::size_t>(3 + i))->cell, cells[i]);
    EXPECT_TRUE(cp->minion(static_cast<std::size_t>(3 + i))->isScheduled(pf::sel(&SubCumber::moving)));
  }
}

TEST_F(MinionTest, TouchingTheLineAwayFromTheCursorStartsAShockWaveAndShowsJoy) {
  build();
  SubCumber* m = spawn(IntPoint(50, 50));
  ASSERT_NE(m, nullptr);
  // A closed ring of line cells around the minion, so whichever way it walks, it meets the line.
  paintRows({"+++", "+.+", "+++"}, IntPoint(49, 49));
  putCursor(IntPoint(100, 100));
  auto touched = [&] {
    // Searched by prefix because the rest of the message varies with the place of contact.
    for (const std::string& s : vrec->log)
      if (s.rfind("SW_createSW ", 0) == 0) return true;
    return false;
  };
  // The frame of contact is not known beforehand, so the test waits for the message and fails if
  // 300 frames pass without it.
  ASSERT_TRUE(platform.stepUntil(touched, 300));
  ASSERT_NE(m->emotion, nullptr);
  EXPECT_EQ(m->emotion->type, kEmotionJoy);
  EXPECT_EQ(vrec->count("Zeph_startDieEffect"), 0);
}

TEST_F(MinionTest, SteppingOntoTheDrawingCursorKillsItWithFun) {
  build();
  SubCumber* m = spawn(IntPoint(50, 50));
  ASSERT_NE(m, nullptr);
  paintRows({"-+-", "+.+", "-+-"}, IntPoint(49, 49));
  // The cursor is on one of the four line cells around the minion, so the minion may touch the
  // others first; hence the longer limit of 600 frames.
  putCursor(IntPoint(51, 50));
  ASSERT_TRUE(platform.stepUntil([&] { return vrec->count("Zeph_startDieEffect") > 0; }, 600));
  EXPECT_EQ(vrec->count("Main_allStopSchedule"), 1);
  EXPECT_EQ(vrec->count("Zeph_startDieEffect"), 1);
  ASSERT_NE(m->emotion, nullptr);
  EXPECT_EQ(m->emotion->type, kEmotionFun);
  // The kill also stops the minion's walking, so it cannot step onto the cursor and report a
  // second death.
  EXPECT_FALSE(m->isScheduled(pf::sel(&SubCumber::moving)));
}

}  // namespace
