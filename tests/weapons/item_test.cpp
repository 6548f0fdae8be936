// Tests weapons/attack_item.h and weapons/element_storms.h.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "app/alert_engine.h"
#include "data/data_storage_hub.h"
#include "weapons/attack_item.h"
#include "weapons/element_storms.h"
#include "weapons_fixture.h"

namespace {

class ItemTest : public WeaponTest {
 protected:
  // The boss must be on the field before any item is cast, since the storms' hits on it are what
  // most tests read from rec.
  void SetUp() override {
    WeaponTest::SetUp();
    rec->attach(true);
    addBoss({160, 300});
    run(nullptr);
  }
  // The item shown on the field (600 frames after its cast).
  AttackItem* shownItem(int element, int level) {
    // Selects the element and level before the item is created. For an element without an item the
    // result is null, and nothing is added to the field.
    select(element, level);
    AttackItem* item = AttackItem::createForElement(element);
    if (!item) return nullptr;
    host->addChild(item, 3);
    item->startCast();
    platform.step(600);
    return item;
  }
  // Marks the four direct neighbours of a cell as held, which is what takes the item. Neighbours
  // outside the grid of 160 by 215 cells, counted from 1, are skipped so that cell() is not asked
  // for them.
  void enclose(IntPoint c) {
    for (IntPoint n :
         {IntPoint(c.x - 1, c.y), IntPoint(c.x + 1, c.y), IntPoint(c.x, c.y - 1), IntPoint(c.x, c.y + 1)})
      if (n.x >= 1 && n.x <= 160 && n.y >= 1 && n.y <= 215) cell(n.x, n.y) = mapHeldLine;
  }
  float total(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0f); }
};

// Codes 1 to 6 are the ones with an item; these are the values just outside on either side.
TEST_F(ItemTest, TheEmptyElementAndUnknownCodesHaveNoItem) {
  EXPECT_EQ(AttackItem::createForElement(0), nullptr);
  EXPECT_EQ(AttackItem::createForElement(7), nullptr);
}

struct BudgetCase {
  const char* name;
  int level;
  float budget;
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
  *os << c.name;
}

class BudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetTest, GrowsWithTheLevel) {
  EXPECT_FLOAT_EQ(AttackItem::budgetFor(3, GetParam().level), GetParam().budget);
}

// The budget is the total damage of one storm. It grows faster than the level: 50 at level 1, 78
// at level 2, 806 at level 9.
INSTANTIATE_TEST_SUITE_P(Levels, BudgetTest,
                         ::testing::Values(BudgetCase{"level0", 0, 0}, BudgetCase{"level1", 1, 50},
                                           BudgetCase{"level2", 2, 78}, BudgetCase{"level5", 5, 252},
                                           BudgetCase{"level8", 8, 624}, BudgetCase{"level9", 9, 806}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, AnItemShowsTenSecondsAfterItsCastOnEmptyGround) {
  select(1, 1);
  AttackItem* item = AttackItem::createForElement(1);
  host->addChild(item, 3);
  item->startCast();
  platform.step(599);
  // A cell of (-1, -1) means that the item is not on the field; frame 600 is the first that gives
  // it a place.
  EXPECT_EQ(item->itemCell, IntPoint(-1, -1));
  platform.step();
  IntPoint c = item->itemCell;
  ASSERT_GE(c.x, 1);
  ASSERT_LE(c.x, 160);
  ASSERT_GE(c.y, 1);
  ASSERT_LE(c.y, 215);
  EXPECT_EQ(cell(c.x, c.y), mapEmpty);
  ASSERT_NE(item->itemSprite, nullptr);
  // Cells are 2 points wide and counted from 1, so the centre of cell n is at 2n - 1: cell 1 at 1,
  // cell 160 at 319.
  EXPECT_EQ(item->itemSprite->position(),
            (pf::Point{static_cast<float>(2 * c.x - 1), static_cast<float>(2 * c.y - 1)}));
}

// At level 9 the budget is 806. Each of the six ticks takes a tenth, 80.6, together 483.6, and the
// closing hit pays the remaining 322.4.
TEST_F(ItemTest, ALifeStormTakenByEnclosureTicksSixTimesAndPaysTheRestAtItsEnd) {
  AttackItem* item = shownItem(1, 9);
  ASSERT_NE(item, nullptr);
  enclose(item->itemCell);
  // The item looks at its neighbours once per frame, so the enclosure takes effect in the next
  // step: the picture goes and the storm begins.
  platform.step();
  EXPECT_EQ(rec->adds, 1);
  EXPECT_EQ(item->itemSprite, nullptr);
  // rfind with position 0 matches at the start of the text alone, so the call may carry further
  // arguments after the file name.
  EXPECT_EQ(platform.sound().state().calls.back().rfind("playEffect sound_pil_life.mp3", 0), 0u);
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 400));
  ASSERT_EQ(rec->bossHits.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(rec->bossHits[static_cast<std::size_t>(i)], 80.6f, 0.001f);
  EXPECT_NEAR(rec->bossHits[6], 322.4f, 0.01f);
  EXPECT_EQ(item->childCount(), 0u);
  // And waits again: shown 600 frames later.
  IntPoint before = item->itemCell;
  // Clears the marks that enclose() made, so the ground is as empty as before for the next
  // placement.
  for (IntPoint n : {IntPoint(before.x - 1, before.y), IntPoint(before.x + 1, before.y),
                     IntPoint(before.x, before.y - 1), IntPoint(before.x, before.y + 1)})
    if (n.x >= 1 && n.x <= 160 && n.y >= 1 && n.y <= 215) cell(n.x, n.y) = mapEmpty;
  platform.step(599);
  EXPECT_EQ(item->itemSprite, nullptr);
  platform.step();
  EXPECT_NE(item->itemSprite, nullptr);
}

struct StormCase {
  const char* name;
  int element;
  // Hits before the closing one, which the test adds as ticks + 1.
  int ticks;
  // The storm lasts until its pictures are gone, so its last frame is given as a range; for
  // lightning it is exact.
  int endFrom, endTo;  // storm frames
};

void PrintTo(const StormCase& c, std::ostream* os) {
  *os << c.name;
}

class StormTest : public ItemTest, public ::testing::WithParamInterface<StormCase> {};

TEST_P(StormTest, TicksOnItsFramesAndEndsWhenItsPicturesAreGone) {
  const StormCase& c = GetParam();
  AttackItem* item = shownItem(c.element, 3);
  ASSERT_NE(item, nullptr);
  enclose(item->itemCell);
  platform.step();
  // The frame that notices the enclosure is storm frame 0; the range for the end is counted from
  // there.
  ASSERT_EQ(item->stormFrame, 0);
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 700));
  int end = item->stormFrame;
  EXPECT_GE(end, c.endFrom);
  EXPECT_LE(end, c.endTo);
  EXPECT_EQ(static_cast<int>(rec->bossHits.size()), c.ticks + 1);  // and the last hit
  // However the ticks divide it, the boss must receive the whole budget, with the closing hit
  // making up the difference.
  EXPECT_NEAR(total(rec->bossHits), AttackItem::budgetFor(c.element, 3), 0.01f);
  EXPECT_EQ(rec->adds, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, StormTest,
    ::testing::Values(StormCase{"life", 1, 6, 85, 97}, StormCase{"fire", 2, 21, 235, 247},
                      StormCase{"ice", 3, 17, 405, 425}, StormCase{"wind", 4, 4, 270, 282},
                      StormCase{"lightning", 5, 19, 177, 177}, StormCase{"plasma", 6, 16, 190, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, AWindStormUnderAShieldPaysTheWholeBudgetWithItsLastHit) {
  rec->shield = 1;
  AttackItem* item = shownItem(4, 2);  // T = 78
  enclose(item->itemCell);
  // One frame to notice the enclosure and 200 of the storm. All four ticks fall in this time and
  // are lost on the shield, but the budget is not reduced by them, so the closing hit is the full
  // 78.
  platform.step(201);
  EXPECT_TRUE(rec->bossHits.empty());
  rec->shield = 0;
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 200));
  ASSERT_EQ(rec->bossHits.size(), 1u);
  EXPECT_FLOAT_EQ(rec->bossHits[0], 78);
}

// The shield stays up to the end, so even the closing hit passes the boss by. The minion's damage
// still adds up to the full 78.
TEST_F(ItemTest, ALifeStormUnderAShieldGivesTheBossNothingAndTheMinionsAll) {
  rec->shield = 1;
  addMinion({50, 50});
  AttackItem* item = shownItem(1, 2);  // T = 78
  enclose(item->itemCell);
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 400));
  EXPECT_TRUE(rec->bossHits.empty());
  EXPECT_NEAR(total(rec->minionDamage), 78, 0.001f);
}

TEST_F(ItemTest, AMinionKilledByAHitDoesNotSpareTheNext) {
  select(2, 1);
  pf::Node* a = addMinion({10, 10});
  pf::Node* b = addMinion({20, 20});
  pf::Node* c = addMinion({30, 30});
  // The first minion dies while the hit is being dealt out. If the attack walked the list that the
  // dead minion leaves, the next one would be skipped; the check below wants all three, in order.
  rec->dies = a;
  AttackItem* item = AttackItem::createForElement(2);
  host->addChild(item);
  item->attack(5);
  EXPECT_EQ(rec->minionsHit, (std::vector<pf::Object*>{a, b, c}));
  EXPECT_EQ(rec->count("MP_explosion"), 4);  // the boss and three minions
}

TEST_F(ItemTest, AnItemOnTheEdgeNeedsOnlyItsInnerNeighbours) {
  AttackItem* item = shownItem(6, 1);
  ASSERT_NE(item, nullptr);
  // The item is moved by hand. Of its neighbours, (0, 215) and (1, 216) lie outside the grid, so
  // (2, 215) and (1, 214) decide. One held neighbour is not enough, and held area counts as well
  // as held line.
  item->itemCell = {1, 215};  // the top-left corner cell
  cell(2, 215) = mapHeldArea;
  platform.step();
  EXPECT_EQ(rec->adds, 0);
  cell(1, 214) = mapHeldLine;
  platform.step();
  EXPECT_EQ(rec->adds, 1);
}

TEST_F(ItemTest, AnUntakenItemVanishesAfterTwentySecondsAndShowsAgainTenLater) {
  AttackItem* item = shownItem(3, 1);
  ASSERT_NE(item->itemSprite, nullptr);
  // Twenty seconds are 1200 frames, counted from the frame in which the item appeared; the picture
  // goes in the last of them. The next wait of 600 frames starts there.
  platform.step(1199);
  EXPECT_NE(item->itemSprite, nullptr);
  platform.step();
  EXPECT_EQ(item->itemSprite, nullptr);
  platform.step(599);
  EXPECT_EQ(item->itemSprite, nullptr);
  platform.step();
  EXPECT_NE(item->itemSprite, nullptr);
  EXPECT_EQ(rec->adds, 0);
}

TEST_F(ItemTest, WithoutEmptyGroundTheItemSaysSoOnceAndWaitsForItsNextCast) {
  // Makes the dialog call known to the test host, so that it is recorded and its arguments can be
  // read.
  platform.host().provide("com.nuvoka.lib.QVActivityBase", "addSingleDialog",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  // No cell is left empty, so the placement at frame 600 fails, and so does the next one 600
  // frames later. In between the item does not try again, which the count after 599 frames shows.
  fill(mapHeldArea);
  AttackItem* item = shownItem(5, 1);
  EXPECT_EQ(item->failedPlacements, 1);
  auto shown = platform.host().callsOf("addSingleDialog");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args[1], pf::HostValue::text("item position infinity loop"));
  platform.step(599);
  EXPECT_EQ(item->failedPlacements, 1);
  platform.step();
  EXPECT_EQ(item->failedPlacements, 2);
  // The exit dialog's tag answers nothing of the item's.
  std::size_t open = AlertEngine::sharedInstance()->openDialogs();
  AlertEngine::sharedInstance()->doAction(1, 0);
  EXPECT_EQ(AlertEngine::sharedInstance()->openDialogs(), open);
  // Answers with the item's own tag until no dialog is open. The engine is shared, so dialogs left
  // here would still be open in the next test.
  while (AlertEngine::sharedInstance()->openDialogs() > 0)
    AlertEngine::sharedInstance()->doAction(AttackItem::kDialogTag, 0);
}

TEST_F(ItemTest, AfterTheEndOfThePlayAStormOnlyExplodes) {
  addMinion({40, 40});
  AttackItem* item = shownItem(1, 5);
  enclose(item->itemCell);
  platform.step(10);
  // Play ends with the storm already running, before its first tick. The storm still runs to its
  // end and shows explosions, but neither boss nor minion takes damage.
  data().endPlay();
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 400));
  EXPECT_TRUE(rec->bossHits.empty());
  EXPECT_TRUE(rec->minionDamage.empty());
  EXPECT_EQ(rec->count("MP_bombCumber"), 0);
  EXPECT_GT(rec->count("MP_explosion"), 0);
}

// ---- the storms' own motion

TEST_F(WeaponTest, TheThreeTornadosReachTheCentreTogetherInFrame240) {
  run(nullptr);
  std::vector<Tornado*> ts;
  for (pf::Point start : {pf::Point{-100, 100}, pf::Point{420, 100}, pf::Point{160, 520}}) {
    Tornado* t = Tornado::create(start, {160, 230});
    host->addChild(t);
    t->frameCount = 0;
    t->schedule(pf::sel(&Tornado::action1));
    ts.push_back(t);
  }
  // Angles are measured from the centre to the start: the first tornado is 260 to the left and 130
  // below, which gives -153.43 degrees.
  EXPECT_NEAR(ts[0]->angle, -153.43f, 0.01f);
  EXPECT_NEAR(ts[1]->angle, -26.57f, 0.01f);
  EXPECT_NEAR(ts[2]->angle, 90.0f, 0.01f);
  // The third starts straight above the centre, 520 - 230 = 290 points away.
  EXPECT_NEAR(ts[2]->radius, 290.0f, 0.01f);
  float largestStep = 0;
  pf::Point last = ts[0]->position();
  for (int frame = 1; frame <= 240; ++frame) {
    platform.step();
    largestStep = std::fmax(largestStep, pf::distance(last, ts[0]->position()));
    last = ts[0]->position();
  }
  for (Tornado* t : ts) EXPECT_LT(pf::distance(t->position(), {160, 230}), 0.05f);
  // Crossing -180 degrees makes no jump: no step is longer than a turn of 3 degrees at full radius.
  EXPECT_LT(largestStep, 16.0f);
  // Each tornado stops its own action on arrival, so it stays at the centre.
  for (Tornado* t : ts) EXPECT_FALSE(t->isScheduled(pf::sel(&Tornado::action1)));
}

TEST_F(WeaponTest, FireArrowsLandOnTheFieldAfterAFallOfFortyOneFrames) {
  run(nullptr);
  // A fixed seed gives the same twenty landing points in each run.
  srand48(3);
  for (int i = 0; i < 20; ++i) {
    FireArrow* a = new FireArrow;
    // The arrow is made with new, so the test runs myInit itself and then hands its reference to
    // the autorelease pool; the host keeps the arrow from addChild on.
    ASSERT_TRUE(a->myInit());
    a->autorelease();
    host->addChild(a);
    pf::Point land = a->landingPoint;
    EXPECT_GE(land.x, 0);
    EXPECT_LE(land.x, 319);
    EXPECT_GE(land.y, 0);
    EXPECT_LE(land.y, 349);
    EXPECT_EQ(a->position(), (land + pf::Point{0, 500}));
    a->schedule(pf::sel(&FireArrow::myAction));
    // The action still runs after 40 frames and unschedules itself in the 41st, the frame of the
    // landing.
    platform.step(40);
    EXPECT_TRUE(a->isScheduled(pf::sel(&FireArrow::myAction)));
    platform.step();
    EXPECT_FALSE(a->isScheduled(pf::sel(&FireArrow::myAction)));
  }
}

}  // namespace
