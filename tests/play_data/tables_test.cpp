// The weighted draw, the balance tables, the damage and the price tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/balance_data.h"
#include "play/missile_damage_data.h"
#include "play/price_data.h"
#include "play/random_selector.h"
#include "play_fixture.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;  // (code, weight)

// Flattens the entries into (code, weight) pairs in their stored order, so one EXPECT_EQ covers
// codes, weights, order and repeated codes together.
Entries entriesOf(const RandomSelector& s) {
  Entries e;
  for (const MyNumerator& n : s.entries()) e.emplace_back(n.code, n.weight);
  return e;
}

// One draw whose outcome is fixed by its seed; code is -1 where the residue lies past the last
// running sum.
struct DrawCase {
  long seed;
  long residue;  // the seed's first lrand48() mod 40
  int code;
};

// The weights 10 and 20 give running sums 10 and 30 under a denominator of 40. Residues 0 to 9
// draw code 7, 10 to 29 draw code 9, and 30 to 39 belong to no entry and give -1. The cases sit on
// both edges of these three ranges.
TEST(RandomSelector, DrawFallsInTheEntryOfItsRunningSum) {
  RandomSelector s;
  s.denominator = 40;
  s.setNumerator(10, 7);
  s.setNumerator(20, 9);
  const DrawCase cases[] = {
      {68, 0, 7}, {62, 9, 7}, {24, 10, 9}, {22, 29, 9}, {69, 30, -1}, {26, 39, -1},
  };
  for (const DrawCase& c : cases) {
    srand48(c.seed);
    // Checks the seed table itself first: with another residue the expected code would mean
    // nothing, so the test stops here.
    ASSERT_EQ(lrand48() % 40, c.residue) << "fixture seed " << c.seed;
    // The check above used up the first number, so the seed is set again to let getRandomCode()
    // draw that same number.
    srand48(c.seed);
    EXPECT_EQ(s.getRandomCode(), c.code) << "residue " << c.residue;
  }
}

// Covers a usable denominator with no entries, then a zero and a negative denominator with one
// entry. The result is -1 in these cases, yet the call still advances the random sequence.
TEST(RandomSelector, NoDrawWithoutEntriesOrADenominator) {
  struct Case {
    int denominator;
    bool withEntries;
  };
  for (Case c : {Case{40, false}, Case{0, true}, Case{-5, true}}) {
    RandomSelector s;
    s.denominator = c.denominator;
    if (c.withEntries) s.setNumerator(10, 7);
    srand48(5);
    lrand48();
    // The second number of the sequence is the marker: if it comes next after the reseeded draw,
    // the draw took exactly one number. Taking none or two would shift later seeded results.
    long second = lrand48();
    srand48(5);
    EXPECT_EQ(s.getRandomCode(), -1) << c.denominator;
    EXPECT_EQ(lrand48(), second) << "one number is consumed, denominator " << c.denominator;
  }
}

class BalanceTest : public PlayDataTest {
 protected:
  // Fetched while the fixture is constructed, so it is held from before a test body runs; the
  // fixture does not own it.
  BalanceData* b = BalanceData::sharedInstance();
};

// The pointer in b was taken before the reset, so equality shows that the new selection refers to
// the same balance object and not to another one.
TEST_F(BalanceTest, SelectionKeepsTheBalanceSingleton) {
  SelectedMapData::resetShared();  // as no stage was chosen yet
  EXPECT_EQ(SelectedMapData::sharedInstance()->balance, b);
  EXPECT_EQ(SelectedMapData::sharedInstance()->selectedChapter, 0);
}

// Runs all 100 chapter and stage pairs and adds up the weights that setAttackPattern() stored.
TEST_F(BalanceTest, EveryAttackListSumsToItsDenominator) {
  for (int chapter = 1; chapter <= 20; ++chapter)
    for (int stage = 1; stage <= 5; ++stage) {
      RandomSelector s;
      // A separate fixed seed for each pair, 205 for 20-5, keeps the randomly chosen entries
      // repeatable.
      srand48(chapter * 10 + stage);
      b->setAttackPattern(&s, chapter, stage);
      int sum = 0;
      for (const MyNumerator& n : s.entries()) sum += n.weight;
      // Chapter 1 has no attacks, chapters 2 to 10 sum to 120 and chapters 11 to 20 to 140. For
      // example 2-1 has 20+50+10+30+10 = 120, and 12-1 has the same list plus one entry of 20.
      int expected = chapter == 1 ? 0 : chapter > 10 ? 140 : 120;
      EXPECT_EQ(sum, expected) << chapter << "-" << stage;
    }
}

struct ListCase {
  int chapter, stage;
  long seed;
  Entries entries;
};

// Compares whole lists, so the order of entries matters. A code may occur twice and is not merged:
// 11-4 holds code 25 in two entries of weight 20, and 17-5 does the same with code 26.
TEST_F(BalanceTest, AttackListsOfTheHardChapters) {
  const ListCase cases[] = {
      {1, 3, 1, {}},
      {2, 1, 1, {{1, 20}, {2, 50}, {3, 10}, {11, 30}, {30, 10}}},
      {12, 1, 1, {{1, 20}, {2, 50}, {3, 10}, {11, 30}, {30, 10}, {25, 20}}},
      {11, 4, 1, {{1, 20}, {2, 40}, {11, 30}, {25, 20}, {30, 10}, {25, 20}}},
      {14, 2, 1, {{1, 10}, {2, 20}, {4, 20}, {5, 20}, {14, 30}, {22, 10}, {30, 10}, {27, 20}}},
      {17, 5, 1, {{1, 10}, {5, 20}, {9, 10}, {13, 40}, {26, 20}, {30, 10}, {31, 10}, {26, 20}}},
  };
  for (const ListCase& c : cases) {
    RandomSelector s;
    // The last entry depends on the random sequence in the later chapters, so the list for 17-5
    // holds only with this seed.
    srand48(c.seed);
    b->setAttackPattern(&s, c.chapter, c.stage);
    EXPECT_EQ(entriesOf(s), c.entries) << c.chapter << "-" << c.stage;
  }
}

struct ExtraCase {
  int chapter;
  long seed;  // its first lrand48() is the decider
  int code;
};

TEST_F(BalanceTest, TheLastEntryIsDrawnInChapters15To20) {
  const ExtraCase cases[] = {
      {15, 2, 27}, {16, 1, 25},               // odd gives 27, even 25
      {19, 6, 25}, {20, 1, 26}, {19, 4, 27},  // mod 3: 0, 1, 2
  };
  for (const ExtraCase& c : cases) {
    srand48(c.seed);
    long r = lrand48();
    // Up to chapter 16 the right side is a truth value, so an odd number must go with code 27 and
    // an even one with 25. Later chapters use the remainder by 3 as an offset from 25: for {19, 4,
    // 27} it must be 2.
    ASSERT_EQ(c.chapter <= 16 ? r % 2 : r % 3, c.chapter <= 16 ? c.code == 27 : (c.code - 25))
        << "fixture seed " << c.seed;
    RandomSelector s;
    // Seeded again so that setAttackPattern() meets the number just checked as its first.
    srand48(c.seed);
    b->setAttackPattern(&s, c.chapter, 1);
    // Calling back() on an empty list is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(s.entries().empty());
    EXPECT_EQ(s.entries().back().code, c.code) << c.chapter;
    EXPECT_EQ(s.entries().back().weight, 20) << c.chapter;
  }
}

struct StageValue {
  int chapter, stage, value;
};

// The rates fall with the stage, by about 78 a step in chapter 1 and about 44 in chapter 9, and
// are whole numbers. Chapters 12 and 20 show the high and low ends again, 1500 and 822.
TEST_F(BalanceTest, AttackRate) {
  const StageValue cases[] = {
      {1, 1, 1500}, {1, 2, 1422}, {1, 3, 1344}, {1, 4, 1267},  {1, 5, 1189},
      {9, 1, 1000}, {9, 2, 956},  {9, 3, 911},  {9, 4, 867},   {9, 5, 822},
      {20, 5, 822}, {3, 5, 1089}, {5, 3, 1156}, {17, 2, 1133}, {12, 1, 1500},
  };
  for (const StageValue& c : cases)
    EXPECT_EQ(b->getAttackRate(c.chapter, c.stage), c.value) << c.chapter << "-" << c.stage;
}

// The life is a float but is compared exactly, so it must already be a whole number: 12-3 to 12-5
// climb by 18 a stage, 2200, 2218, 2236.
TEST_F(BalanceTest, BossLife) {
  const StageValue cases[] = {
      {1, 1, 400},   {12, 3, 2200}, {12, 4, 2218}, {12, 5, 2236},
      {17, 4, 2667}, {4, 3, 989},   {20, 5, 2942}, {11, 1, 2006},
  };
  for (const StageValue& c : cases)
    EXPECT_EQ(b->getMaxBossLife(c.chapter, c.stage), static_cast<float>(c.value))
        << c.chapter << "-" << c.stage;
}

TEST_F(BalanceTest, MinionCountsAndKinds) {
  const StageValue counts[] = {
      {1, 1, 0}, {1, 2, 1}, {11, 1, 1}, {11, 3, 2}, {2, 5, 4}, {12, 5, 4}, {10, 5, 6}, {20, 5, 6},
  };
  for (const StageValue& c : counts)
    EXPECT_EQ(b->getSubCumberCnt(c.chapter, c.stage), c.value) << c.chapter << "-" << c.stage;
  // Where the same stage is listed for chapters ten apart, the later one expects a kind ten
  // higher: 1-5 gives 5 and 11-5 gives 15.
  const StageValue kinds[] = {
      {1, 5, 5}, {11, 5, 15}, {2, 2, 8}, {12, 2, 18}, {8, 1, 10}, {18, 1, 20}, {6, 4, 2},
  };
  for (const StageValue& c : kinds)
    EXPECT_EQ(b->getSecondSubCumberType(c.chapter, c.stage), c.value) << c.chapter << "-" << c.stage;
}

TEST_F(BalanceTest, ShotRecordsByStage) {
  // The getters run while the table is built, so got already holds the result when the loop
  // starts. Patterns 1 and 18 return a pair whose first part is the shot record; side is the edge
  // of a square size.
  struct Case {
    const char* what;
    BD_P2 got;
    float speed, side;
    int count;
  };
  const Case cases[] = {
      {"p1 1-1", b->getValuePattern1(1, 1).first, 1, 6, 3},
      {"p1 2-4", b->getValuePattern1(2, 4).first, 1.6f, 6, 7},
      {"p1 13-1", b->getValuePattern1(13, 1).first, 2, 6, 7},
      {"p2 9-1", b->getValuePattern2(9, 1), 1.6f, 6, 25},
      {"p2 9-2", b->getValuePattern2(9, 2), 1.8f, 6, 25},
      {"p2 19-5", b->getValuePattern2(19, 5), 2, 6, 30},
      {"p5 5-1", b->getValuePattern5(5, 1), 1, 6, 10},
      {"p8 6-5", b->getValuePattern8(6, 5), 1.6f, 6, 6},
      {"p14 4-5", b->getValuePattern14(4, 5), 1.5f, 4, 4},
      {"p18 6-4", b->getValuePattern18(6, 4).first, 1.6f, 14, 5},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.got.speed, c.speed) << c.what;
    EXPECT_EQ(c.got.size, pf::Size(c.side, c.side)) << c.what;
    EXPECT_EQ(c.got.count, c.count) << c.what;
  }
  // The second parts of those pairs are not in the table, so one of each is checked here.
  EXPECT_FLOAT_EQ(b->getValuePattern1(2, 4).second, 20);
  EXPECT_EQ(b->getValuePattern18(6, 4).second, 5);
}

TEST_F(BalanceTest, OtherPatternRecords) {
  BD_P3 p3 = b->getValuePattern3(4, 3);  // b
  EXPECT_FLOAT_EQ(p3.speed, 1.2f);
  EXPECT_EQ(p3.totalFrame, 150);
  EXPECT_EQ(p3.interval, 15);
  BD_P4 p4 = b->getValuePattern4(14, 3);  // d
  EXPECT_FLOAT_EQ(p4.speed, 1.4f);
  EXPECT_EQ(p4.totalFrame, 60);
  EXPECT_EQ(p4.interval, 15);
  EXPECT_FLOAT_EQ(p4.halfSpread, 25);
  EXPECT_EQ(p4.count, 5);
  BD_P9 p9a = b->getValuePattern9(8, 4), p9c = b->getValuePattern9(7, 5);
  EXPECT_EQ(p9a.size, pf::Size(20, 20));
  EXPECT_EQ(p9a.interval, 20);
  EXPECT_FLOAT_EQ(p9c.speed, 1.8f);
  EXPECT_EQ(p9c.size, pf::Size(24, 24));
  auto p11 = b->getValuePattern11(2, 1);
  EXPECT_FLOAT_EQ(p11.first, 1.4f);
  EXPECT_EQ(p11.second, pf::Size(10, 10));
}

// The smallest radius, 70, goes with the largest count, 30, so the two numbers do not rise and
// fall together.
TEST_F(BalanceTest, Pattern28RadiusAndCount) {
  struct Case {
    int chapter, stage;
    std::pair<int, int> value;
  };
  const Case cases[] = {
      {5, 1, {100, 25}}, {6, 2, {90, 23}},  {16, 3, {80, 20}},  {8, 5, {90, 23}},
      {1, 1, {70, 30}},  {10, 3, {70, 30}}, {15, 5, {100, 25}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(b->getValuePattern28(c.chapter, c.stage), c.value) << c.chapter << "-" << c.stage;
}

struct HitCase {
  int element, level, enemyType;
  float dealt;  // of a hit of 100
};

// With a hit of 100 the expected value reads as a percentage. Types 4 and -1 match no rule and
// leave the hit at 100.
TEST_F(PlayDataTest, ElementMatchScalesAHit) {
  const HitCase cases[] = {
      {2, 1, 2, 80}, {2, 1, 3, 50}, {2, 1, 1, 120}, {2, 1, 0, 70},  {1, 1, 1, 77},
      {4, 9, 3, 6},  {3, 3, 1, 44}, {3, 3, 3, 74},  {3, 3, 2, 120}, {6, 5, 1, 18},
      {5, 2, 2, 27}, {0, 4, 1, 70}, {1, 9, 2, 23},  {2, 1, 4, 100}, {2, 1, -1, 100},
  };
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  for (const HitCase& c : cases) {
    hub->setIntegerForKey(kDSH_Key_lastSelectedElement, c.element);
    // The damage call is given neither element nor level, so both must be stored first. The key is
    // the base key plus the element, which needs the level keys for elements 0 to 6 to be
    // consecutive in the enum.
    hub->setIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + c.element), c.level);
    EXPECT_NEAR(MissileDamageData::getCorrelationDamage(100, c.enemyType), c.dealt, 1e-3)
        << "element " << c.element << " L" << c.level << " on type " << c.enemyType;
  }
}

// The seven elements share one row. Level 0 deals nothing, and from level 1 on the step grows by
// one each time: 10, then +3, +4, up to +10 for 62.
TEST(MissileDamageData, DamageByLevel) {
  const int row[10] = {0, 10, 13, 17, 22, 28, 35, 43, 52, 62};
  for (int element = 0; element <= 6; ++element)
    for (int level = 0; level <= 9; ++level)
      EXPECT_EQ(MissileDamageData::getElementDamage(element, level), row[level]) << element << " L" << level;
}

// The price depends on the element too: at level 8 it is 32000, 64000 or 128000 for elements 0, 3
// and 5. At level 9 the price is 0.
TEST(PriceData, UpgradePrices) {
  struct Case {
    int element, level, price;
  };
  const Case cases[] = {
      {5, 8, 128000}, {0, 1, 300},  {0, 8, 32000}, {1, 0, 300}, {3, 8, 64000},
      {4, 0, 600},    {2, 4, 4000}, {6, 4, 8000},  {3, 9, 0},   {6, 9, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PriceData::getUpgradePrice(c.element, c.level), c.price) << c.element << " L" << c.level;
}

}  // namespace
