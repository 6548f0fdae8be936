/*
 * Answers difficulty questions from constant tables and keeps no changing state. Chapter and stage
 * are checked before any table is indexed: the plain getters answer 0 when they are out of range,
 * while the pattern getters fall back to their first record. Most lookups fold chapters 11..20
 * onto 1..10 and then add what the hard chapters have extra. The pattern getters share one path: a
 * letter from kPatternRows picks a record, which is then repacked as the caller's type. Attack
 * lists are instead written into the selector passed in, sometimes after a random draw.
 */
#include "play/balance_data.h"

#include <cmath>
#include <cstdlib>

#include "play/random_selector.h"

namespace {

constexpr int kStages = 5;

// Guards the table lookups: the code after it subtracts 1 from chapter and stage and indexes
// without further checks.
bool known(int chapter, int stage) {
  return chapter >= 1 && chapter <= 20 && stage >= 1 && stage <= kStages;
}

// Chapters c and c + 10 share most tables.
int easyChapter(int chapter) {
  // Subtracting 1 first keeps the tens in place: 10 gives 10, 11 gives 1 and 20 gives 10. A plain
  // chapter % 10 would turn 10 and 20 into 0, and so into index -1.
  return (chapter - 1) % 10 + 1;
}

// ---- boss life, by chapter 1..20, stages 1..5
constexpr int kBossLife[20][kStages] = {
    {400, 425, 450, 475, 500},      {540, 580, 620, 660, 700},      {736, 771, 807, 843, 879},
    {914, 950, 989, 1028, 1067},    {1106, 1144, 1183, 1222, 1261}, {1300, 1329, 1357, 1386, 1414},
    {1443, 1471, 1500, 1529, 1557}, {1586, 1614, 1643, 1671, 1700}, {1728, 1756, 1783, 1811, 1839},
    {1867, 1894, 1922, 1950, 1978}, {2006, 2033, 2061, 2089, 2117}, {2144, 2172, 2200, 2218, 2236},
    {2254, 2272, 2290, 2308, 2326}, {2344, 2362, 2380, 2398, 2416}, {2434, 2452, 2470, 2488, 2506},
    {2524, 2542, 2560, 2578, 2596}, {2614, 2632, 2650, 2667, 2684}, {2702, 2719, 2736, 2753, 2770},
    {2788, 2805, 2822, 2839, 2856}, {2873, 2891, 2908, 2925, 2942},
};

// ---- minions at the start and the second minion kind, by c' 1..10
constexpr int kSubCumberCntChapter1[kStages] = {0, 1, 0, 1, 1};
// Chapters 1 and 11 fold to the same row but have different counts, so each has its own array and
// the first row below is never read.
constexpr int kSubCumberCntChapter11[kStages] = {1, 1, 2, 1, 2};
constexpr int kSubCumberCnt[10][kStages] = {
    {0, 0, 0, 0, 0},  // c' 1: one of the two rows above
    {2, 3, 2, 3, 4}, {1, 2, 2, 3, 2}, {3, 3, 3, 4, 4}, {2, 3, 3, 4, 3}, {3, 2, 3, 4, 4},
    {3, 3, 4, 4, 3}, {3, 2, 4, 4, 5}, {3, 4, 3, 5, 3}, {3, 4, 3, 5, 6},
};
// Values for chapters 1..10; the hard chapters read the same row and add kHardKindOffset.
constexpr int kSubCumberKind[10][kStages] = {
    {1, 1, 3, 1, 5},  {4, 8, 6, 8, 10}, {3, 1, 5, 1, 7},   {6, 8, 10, 6, 10}, {1, 3, 7, 1, 9},
    {4, 10, 8, 2, 8}, {1, 9, 5, 3, 5},  {10, 2, 4, 4, 10}, {1, 3, 5, 7, 1},   {4, 6, 8, 2, 4},
};
constexpr int kHardKindOffset = 10;

// ---- attack rate: (start, end) by c' 1..10, stepped down over the five stages
struct RateRange {
  int start, end;
};
constexpr RateRange kAttackRate[10] = {
    {1500, 800}, {1500, 800}, {1400, 700}, {1400, 700}, {1300, 650},
    {1300, 650}, {1200, 600}, {1200, 600}, {1000, 600}, {1000, 600},
};

// ---- attack lists: code:weight in the order appended; weight 0 ends a list
struct Attack {
  // Entries left out of an initialiser are zero, which gives shorter lists their end mark. A list
  // may also fill all eight places, as chapter 4 stage 4 does, and then the array's end stops the
  // loop. An entry with weight 0 in the middle would hide those after it.
  int code, weight;
};
using AttackList = Attack[8];

// Chapters 2..11 (chapter 1 never attacks; chapters 12..20 reuse chapter - 10).
constexpr AttackList kAttackLists[10][kStages] = {
    // chapter 2
    {{{1, 20}, {2, 50}, {3, 10}, {11, 30}, {30, 10}},
     {{1, 20}, {2, 40}, {11, 30}, {25, 20}, {30, 10}},
     {{1, 40}, {3, 30}, {11, 40}, {30, 10}},
     {{1, 30}, {2, 40}, {3, 10}, {11, 30}, {30, 10}},
     {{1, 20}, {2, 40}, {3, 10}, {11, 30}, {25, 10}, {30, 10}}},
    // chapter 3
    {{{2, 40}, {4, 20}, {11, 30}, {22, 20}, {30, 10}},
     {{2, 30}, {4, 30}, {14, 30}, {22, 20}, {30, 10}},
     {{2, 30}, {4, 30}, {14, 30}, {27, 20}, {30, 10}},
     {{4, 30}, {5, 30}, {14, 30}, {22, 20}, {30, 10}},
     {{4, 30}, {5, 30}, {11, 20}, {14, 20}, {22, 10}, {30, 10}}},
    // chapter 4
    {{{4, 20}, {5, 30}, {14, 30}, {22, 10}, {27, 20}, {30, 10}},
     {{1, 10}, {2, 20}, {4, 20}, {5, 20}, {14, 30}, {22, 10}, {30, 10}},
     {{3, 10}, {4, 30}, {5, 30}, {14, 30}, {22, 10}, {30, 10}},
     {{1, 10}, {2, 10}, {4, 20}, {5, 20}, {14, 30}, {22, 10}, {27, 10}, {30, 10}},
     {{2, 10}, {4, 20}, {5, 20}, {11, 20}, {14, 20}, {22, 10}, {27, 10}, {30, 10}}},
    // chapter 5
    {{{4, 10}, {5, 20}, {8, 30}, {18, 40}, {21, 10}, {30, 10}},
     {{5, 20}, {8, 30}, {18, 40}, {21, 20}, {30, 10}},
     {{5, 10}, {8, 30}, {18, 40}, {21, 20}, {28, 10}, {30, 10}},
     {{3, 10}, {5, 10}, {8, 20}, {11, 20}, {18, 20}, {21, 10}, {28, 20}, {30, 10}},
     {{5, 20}, {8, 30}, {18, 40}, {21, 10}, {28, 10}, {30, 10}}},
    // chapter 6
    {{{2, 20}, {8, 30}, {18, 40}, {28, 20}, {30, 10}},
     {{1, 20}, {8, 30}, {18, 40}, {21, 10}, {28, 10}, {30, 10}},
     {{2, 10}, {8, 30}, {18, 40}, {21, 20}, {28, 10}, {30, 10}},
     {{2, 10}, {8, 30}, {18, 40}, {21, 20}, {28, 10}, {30, 10}},
     {{2, 10}, {8, 30}, {18, 40}, {21, 20}, {28, 10}, {30, 10}}},
    // chapter 7
    {{{2, 30}, {3, 10}, {9, 10}, {13, 40}, {28, 10}, {30, 10}, {31, 10}},
     {{2, 30}, {4, 10}, {9, 10}, {13, 40}, {26, 10}, {30, 10}, {31, 10}},
     {{2, 20}, {5, 10}, {9, 10}, {13, 30}, {18, 20}, {26, 10}, {30, 10}, {31, 10}},
     {{5, 20}, {9, 10}, {13, 30}, {18, 20}, {26, 20}, {30, 10}, {31, 10}},
     {{1, 10}, {5, 20}, {9, 10}, {13, 40}, {26, 20}, {30, 10}, {31, 10}}},
    // chapter 8
    {{{5, 30}, {9, 10}, {13, 20}, {14, 20}, {26, 10}, {29, 10}, {30, 10}, {31, 10}},
     {{5, 20}, {9, 10}, {13, 40}, {26, 10}, {28, 10}, {30, 20}, {31, 10}},
     {{5, 30}, {9, 10}, {11, 20}, {13, 20}, {26, 10}, {30, 10}, {31, 10}, {34, 10}},
     {{1, 10}, {2, 20}, {5, 10}, {9, 10}, {13, 40}, {26, 10}, {30, 10}, {31, 10}},
     {{5, 20}, {9, 10}, {13, 40}, {26, 10}, {29, 10}, {30, 10}, {31, 10}, {34, 10}}},
    // chapter 9
    {{{2, 20}, {6, 10}, {9, 20}, {13, 40}, {24, 20}, {30, 10}},
     {{2, 20}, {6, 10}, {10, 10}, {15, 40}, {24, 20}, {30, 10}, {32, 10}},
     {{2, 30}, {6, 10}, {15, 30}, {17, 20}, {24, 20}, {30, 10}},
     {{4, 20}, {6, 10}, {15, 30}, {17, 20}, {24, 10}, {30, 10}, {32, 20}},
     {{2, 10}, {6, 10}, {10, 10}, {15, 20}, {17, 20}, {24, 20}, {30, 10}, {32, 20}}},
    // chapter 10
    {{{2, 20}, {6, 10}, {15, 30}, {17, 20}, {24, 10}, {30, 10}, {32, 20}},
     {{3, 20}, {6, 10}, {15, 30}, {17, 20}, {24, 20}, {30, 10}, {32, 10}},
     {{5, 20}, {6, 10}, {10, 10}, {15, 40}, {24, 10}, {30, 10}, {32, 20}},
     {{2, 20}, {6, 10}, {13, 20}, {17, 30}, {24, 20}, {30, 10}, {32, 10}},
     {{5, 20}, {6, 10}, {10, 10}, {15, 30}, {17, 20}, {24, 10}, {30, 10}, {32, 10}}},
    // chapter 11
    {{{1, 30}, {2, 50}, {11, 30}, {30, 10}},
     {{1, 50}, {3, 30}, {11, 30}, {30, 10}},
     {{1, 20}, {2, 50}, {3, 10}, {11, 30}, {30, 10}},
     {{1, 20}, {2, 40}, {11, 30}, {25, 20}, {30, 10}},
     {{1, 40}, {3, 30}, {11, 40}, {30, 10}}},
};

// The hard chapters' one more entry.
constexpr int kHardExtraWeight = 20;

int hardExtraCode(int chapter) {
  // Meant for chapters 11..20; any other number would land in the default branch, so the caller
  // checks first. Chapters 15, 16, 19 and 20 use up one lrand48() value, and adding or dropping a
  // draw would shift the sequence for all later users of that generator.
  switch (chapter) {
    case 11:
    case 12:
      return 25;
    case 13:
    case 14:
      return 27;
    case 15:
    case 16:
      return lrand48() % 2 == 1 ? 27 : 25;
    case 17:
    case 18:
      return 26;
    default: {  // 19, 20
      static constexpr int kCodes[3] = {25, 26, 27};
      // lrand48() is never negative, so the remainder is 0, 1 or 2 and always a valid index.
      return kCodes[lrand48() % 3];
    }
  }
}

// ---- attack parameters: records a, b, c, ... of each pattern, and which record each stage gets
struct Shot {  // BD_P2 fields in record order
  float speed;
  float side;
  int count;
};
struct ShotWith {  // a shot and one more number
  Shot shot;
  float extra;
};

// (speed; side x side; count; radius)
constexpr ShotWith kP1[] = {{{1, 6, 3}, 12}, {{1.3f, 6, 5}, 15}, {{1.6f, 6, 7}, 20}, {{2, 6, 7}, 20}};
// In these record tables the position is the letter: 'a' is the first record, 'b' the second.
// Append new records at the end, since inserting one would silently change what the existing
// letters mean.
constexpr Shot kP2[] = {{1, 6, 10}, {1.2f, 6, 15}, {1.4f, 6, 20}, {1.6f, 6, 25}, {1.8f, 6, 25}, {2, 6, 30}};
struct P3 {
  float speed, side;
  int totalFrame, interval;
};
constexpr P3 kP3[] = {{1, 6, 90, 15}, {1.2f, 6, 150, 15}, {1.4f, 6, 180, 15}, {1.6f, 6, 180, 12}};
struct P4 {
  float speed, side;
  int totalFrame, interval;
  float halfSpread;
  int count;
};
// The records do not rise steadily: 'a' is the fastest of the four and has the most shots, and it
// serves chapters 1, 2, 11 and 12.
constexpr P4 kP4[] = {
    {2.2f, 6, 30, 10, 35, 7}, {1, 6, 30, 15, 20, 3}, {1.2f, 6, 60, 15, 20, 4}, {1.4f, 6, 60, 15, 25, 5}};
constexpr Shot kP5[] = {{2, 6, 35}, {1, 6, 10}, {1.2f, 6, 15}, {1.4f, 6, 20}, {1.6f, 6, 25}};
constexpr Shot kP8[] = {{2, 6, 14}, {1.2f, 6, 6}, {1.4f, 6, 8}, {1.6f, 6, 6}};
struct P9 {
  float speed, side;
  int interval;
};
constexpr P9 kP9[] = {{2.5f, 20, 20}, {1.5f, 26, 40}, {1.8f, 24, 30}};
struct P11 {
  float speed, side;
};
// The second record is reached only from chapters 2 and 12; the other rows hold 'a' throughout.
constexpr P11 kP11[] = {{1.2f, 8}, {1.4f, 10}};
constexpr Shot kP14[] = {{1.5f, 4, 5}, {1, 4, 2}, {1.2f, 4, 3}, {1.5f, 4, 4}};
constexpr ShotWith kP18[] = {{{1.8f, 14, 6}, 5}, {{1.2f, 8, 3}, 4}, {{1.4f, 8, 4}, 3}, {{1.6f, 14, 5}, 5}};
struct P28 {
  int radius, count;
};
constexpr P28 kP28[] = {{70, 30}, {100, 25}, {90, 23}, {80, 20}};

// One letter per stage 1..5 for each pattern, by c' 1..10.
struct PatternRow {
  const char *p1, *p2, *p3, *p4, *p5, *p8, *p9, *p11, *p14, *p18, *p28;
};
// Each string needs five letters, because the stage indexes it directly. A column may use only
// letters its record table has: 'f' appears under pattern 2 alone, whose table has six records.
constexpr PatternRow kPatternRows[10] = {
    // 1       2        3        4        5        8        9        11       14       18       28
    {"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"},
    {"bbbcc", "bbbcc", "bbbcc", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "bbbbb", "aaaaa", "aaaaa", "aaaaa"},
    {"ddddd", "abbbb", "bbbbb", "bbbbc", "bbbbb", "aaaaa", "aaaaa", "aaaaa", "bbbbb", "aaaaa", "aaaaa"},
    {"bbccc", "bbccc", "bbbbb", "ccddd", "bcccd", "aaaaa", "aaaaa", "aaaaa", "cccdd", "aaaaa", "aaaaa"},
    {"ccccc", "ddddd", "ccccc", "ccccc", "bcccd", "bbbbc", "aaaaa", "aaaaa", "aaaaa", "bbbbc", "bbbbb"},
    {"ccccc", "dcccc", "ccccc", "ccccc", "ddddd", "cccdd", "aaaaa", "aaaaa", "aaaaa", "cccdd", "ccddd"},
    {"bbbbb", "bcccc", "aaaaa", "ccccc", "bbbcc", "aaaaa", "bbbbc", "aaaaa", "bbbbb", "bbbbb", "ccccc"},
    {"ccccc", "cccdd", "aaaaa", "ccccc", "cdddd", "aaaaa", "cccaa", "aaaaa", "bbbbb", "bbbbb", "ccccc"},
    {"ddddd", "deeef", "ddddd", "ddddd", "eeeee", "aaaaa", "ccccc", "aaaaa", "aaaaa", "aaaaa", "aaaaa"},
    {"ddddd", "fffff", "ddddd", "ddddd", "eeeee", "aaaaa", "ccccc", "aaaaa", "aaaaa", "aaaaa", "aaaaa"},
};

// The record a stage gets from a pattern's column; the first record for an unknown stage.
template <class R, std::size_t N>
const R& pick(const R (&records)[N], const char* PatternRow::*column, int chapter, int stage) {
  // An unknown stage gets a usable record here, not zeros, so the pattern getters cannot signal a
  // bad chapter or stage.
  if (!known(chapter, stage)) return records[0];
  // The member pointer selects the column. For pattern 2 in chapter 14, stage 3, the chapter folds
  // to 4, the string is "bbccc", the letter is 'c' and the record is kP2[2]: speed 1.4, side 6,
  // count 20.
  const char* letters = kPatternRows[easyChapter(chapter) - 1].*column;
  std::size_t i = static_cast<std::size_t>(letters[stage - 1] - 'a');
  // A letter below 'a' wraps to a huge unsigned value, so this single comparison catches both
  // directions and falls back to the first record.
  return records[i < N ? i : 0];
}

BD_P2 toP2(const Shot& s) {
  // BD_P2 takes the count before the size, unlike the order in Shot. The one side becomes a
  // square.
  return BD_P2(s.speed, s.count, pf::Size(s.side, s.side));
}

}  // namespace

BalanceData* BalanceData::sharedInstance() {
  // Created on the first call, which the language makes thread-safe, and never deleted, so the
  // pointer stays valid until the process ends.
  static BalanceData* instance = new BalanceData();
  return instance;
}

float BalanceData::getMaxBossLife(int chapter, int stage) const {
  if (!known(chapter, stage)) return 0;
  // Indexed by the real chapter, not the folded one: life keeps rising through the hard half, from
  // 1978 at chapter 10 stage 5 to 2006 at chapter 11 stage 1.
  return static_cast<float>(kBossLife[chapter - 1][stage - 1]);
}

int BalanceData::getSubCumberCnt(int chapter, int stage) const {
  if (!known(chapter, stage)) return 0;
  if (chapter == 1) return kSubCumberCntChapter1[stage - 1];
  if (chapter == 11) return kSubCumberCntChapter11[stage - 1];
  // Chapters 1 and 11 have returned by now, so the folded chapter is 2..10. Chapter 12 stage 5
  // reads the second row and gives 4.
  return kSubCumberCnt[easyChapter(chapter) - 1][stage - 1];
}

int BalanceData::getSecondSubCumberType(int chapter, int stage) const {
  if (!known(chapter, stage)) return 0;
  int kind = kSubCumberKind[easyChapter(chapter) - 1][stage - 1];
  // Chapter 2 stage 1 gives 4 and chapter 12 stage 1 gives 14.
  return chapter > 10 ? kind + kHardKindOffset : kind;
}

int BalanceData::getAttackRate(int chapter, int stage) const {
  if (!known(chapter, stage)) return 0;
  const RateRange& r = kAttackRate[easyChapter(chapter) - 1];
  // Dividing by 9 with only five stages means stage 5 is four ninths of the way down and the
  // range's end is never reached. Chapter 3 goes from 1400 by about 77.78 a stage, so stage 5 is
  // 1088.89, rounded to 1089.
  double step = static_cast<double>(r.start - r.end) / 9.0;
  return static_cast<int>(std::round(r.start - step * (stage - 1)));
}

void BalanceData::setAttackPattern(RandomSelector* selector, int chapter, int stage) const {
  // Chapter 1 leaves the selector untouched. It has no row in kAttackLists, and going on would
  // index it with -1.
  if (!selector || !known(chapter, stage) || chapter == 1) return;
  // Chapter 11 would fold to 1, which has no list, so it keeps its own number and reads the last
  // row. Chapter 12 folds to 2 and reads the first, chapter 20 folds to 10 and reads the ninth.
  int listChapter = chapter == 11 ? 11 : easyChapter(chapter);
  for (const Attack& a : kAttackLists[listChapter - 2][stage - 1]) {
    if (a.weight == 0) break;
    // Entries are added to whatever the selector already holds; nothing is cleared here. The
    // weight goes first and the code second, the reverse of the table's order.
    selector->setNumerator(a.weight, a.code);
  }
  // Added after the normal list. Chapter 12 stage 1 takes chapter 2's five entries, weights
  // totalling 120, and then code 25 with weight 20, for 140 in all.
  if (chapter > 10) selector->setNumerator(kHardExtraWeight, hardExtraCode(chapter));
}

std::pair<BD_P2, float> BalanceData::getValuePattern1(int chapter, int stage) const {
  const ShotWith& r = pick(kP1, &PatternRow::p1, chapter, stage);
  return {toP2(r.shot), r.extra};
}

BD_P2 BalanceData::getValuePattern2(int chapter, int stage) const {
  return toP2(pick(kP2, &PatternRow::p2, chapter, stage));
}

BD_P3 BalanceData::getValuePattern3(int chapter, int stage) const {
  const P3& r = pick(kP3, &PatternRow::p3, chapter, stage);
  return BD_P3(r.speed, r.totalFrame, r.interval, pf::Size(r.side, r.side));
}

BD_P4 BalanceData::getValuePattern4(int chapter, int stage) const {
  const P4& r = pick(kP4, &PatternRow::p4, chapter, stage);
  // The constructor takes both frame numbers before the size, while the record keeps the side
  // second, so the arguments are not in table order.
  return BD_P4(r.speed, r.totalFrame, r.interval, pf::Size(r.side, r.side), r.halfSpread, r.count);
}

BD_P2 BalanceData::getValuePattern5(int chapter, int stage) const {
  return toP2(pick(kP5, &PatternRow::p5, chapter, stage));
}

BD_P2 BalanceData::getValuePattern8(int chapter, int stage) const {
  return toP2(pick(kP8, &PatternRow::p8, chapter, stage));
}

BD_P9 BalanceData::getValuePattern9(int chapter, int stage) const {
  const P9& r = pick(kP9, &PatternRow::p9, chapter, stage);
  return BD_P9(r.speed, pf::Size(r.side, r.side), r.interval);
}

std::pair<float, pf::Size> BalanceData::getValuePattern11(int chapter, int stage) const {
  const P11& r = pick(kP11, &PatternRow::p11, chapter, stage);
  return {r.speed, pf::Size(r.side, r.side)};
}

BD_P2 BalanceData::getValuePattern14(int chapter, int stage) const {
  return toP2(pick(kP14, &PatternRow::p14, chapter, stage));
}

std::pair<BD_P2, int> BalanceData::getValuePattern18(int chapter, int stage) const {
  const ShotWith& r = pick(kP18, &PatternRow::p18, chapter, stage);
  // The shared record type stores its extra number as a float; the values in kP18 are whole, so
  // the cast loses nothing.
  return {toP2(r.shot), static_cast<int>(r.extra)};
}

std::pair<int, int> BalanceData::getValuePattern28(int chapter, int stage) const {
  const P28& r = pick(kP28, &PatternRow::p28, chapter, stage);
  return {r.radius, r.count};
}
