/*
 * Runs DataStorageHub through its key table and checks stores both through the hub's getters and
 * through a separate SaveData that loads the file by plain name. kKeyCases restates the table by
 * hand, so a renamed or renumbered key fails here instead of silently losing saved values.
 * storeSample and readBack turn a row into the right call: the kind picks the accessor, and the
 * count of numbers picks the overload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "save_fixture.h"

namespace {

// Decides the text expected in the file as well as the accessor: decimal digits for Int, "true" or
// "false" for Bool, the text itself for Text.
enum class Kind { Int, Bool, Text };

// Every key by number, with its name format and one filled-in name, written out by hand.
struct KeyCase {
  int number;
  const char* format;
  // The numbers fill the %d places in order: key 2 with {12, 3} turns "c%ds%dr" into "c12s3r".
  std::vector<int> numbers;
  const char* name;
  Kind kind;
};
// Rows run from 0 to 32 without a gap, and a later test uses 33 as the first number past the
// table. A new key needs a row here and another outside number there.
const KeyCase kKeyCases[] = {
    {0, "lsc", {}, "lsc", Kind::Int},
    {1, "oc%d", {12}, "oc12", Kind::Bool},
    {2, "c%ds%dr", {12, 3}, "c12s3r", Kind::Int},
    {3, "c%ds%dhs", {7, 5}, "c7s5hs", Kind::Int},
    {4, "c%dlss", {20}, "c20lss", Kind::Int},
    {5, "oc%ds%d", {1, 2}, "oc1s2", Kind::Bool},
    {6, "ele", {}, "ele", Kind::Int},
    {7, "ell", {}, "ell", Kind::Int},
    {8, "elf", {}, "elf", Kind::Int},
    {9, "elw", {}, "elw", Kind::Int},
    {10, "eln", {}, "eln", Kind::Int},
    {11, "elt", {}, "elt", Kind::Int},
    {12, "elp", {}, "elp", Kind::Int},
    {13, "lse", {}, "lse", Kind::Int},
    {14, "ss", {}, "ss", Kind::Int},
    {15, "sg", {}, "sg", Kind::Int},
    {16, "nfe", {}, "nfe", Kind::Bool},
    {17, "mo", {}, "mo", Kind::Int},
    {18, "st", {}, "st", Kind::Int},
    {19, "bc", {}, "bc", Kind::Int},
    {20, "bt", {}, "bt", Kind::Int},
    {21, "fmhen", {}, "fmhen", Kind::Int},
    {22, "fmhi%d", {4}, "fmhi4", Kind::Text},
    {23, "fmht%d", {9}, "fmht9", Kind::Int},
    {24, "fmhal%d", {10}, "fmhal10", Kind::Int},
    {25, "ibi", {}, "ibi", Kind::Bool},
    {26, "irad", {}, "irad", Kind::Bool},
    {27, "review", {}, "review", Kind::Bool},
    {28, "ifl", {}, "ifl", Kind::Bool},
    {29, "lsp", {}, "lsp", Kind::Int},
    {30, "tspc", {}, "tspc", Kind::Int},
    {31, "spc%d", {1}, "spc1", Kind::Int},
    {32, "osc", {}, "osc", Kind::Int},
};

class Hub : public SaveDirTest {
 protected:
  DataStorageHub* hub() { return DataStorageHub::sharedInstance(); }
};

// Lets tests count through the keys and also pass numbers that no row has, such as 33 and -1.
t_DSH_Key keyOf(int n) {
  return static_cast<t_DSH_Key>(n);
}

// The value goes last, after the numbers. Bool rows ignore it and store true, because false is
// also what an absent member reads as and would prove nothing.
void storeSample(DataStorageHub* h, const KeyCase& c, int value) {
  t_DSH_Key k = keyOf(c.number);
  const auto& n = c.numbers;
  switch (c.kind) {
    case Kind::Int:
      if (n.empty()) h->setIntegerForKey(k, value);
      if (n.size() == 1) h->setIntegerForKey(k, n[0], value);
      if (n.size() == 2) h->setIntegerForKey(k, n[0], n[1], value);
      break;
    case Kind::Bool:
      if (n.empty()) h->setBoolForKey(k, true);
      if (n.size() == 1) h->setBoolForKey(k, n[0], true);
      if (n.size() == 2) h->setBoolForKey(k, n[0], n[1], true);
      break;
    case Kind::Text:
      // n[0] is read without a look at the size, so a Text row must carry a number, as key 22
      // does.
      h->setStringForKey(k, n[0], "friend" + std::to_string(value));
      break;
  }
}

// Answers in the text form the file holds, so one comparison serves the three kinds. A row that is
// neither empty nor of one number is taken to have two.
std::string readBack(DataStorageHub* h, const KeyCase& c) {
  t_DSH_Key k = keyOf(c.number);
  const auto& n = c.numbers;
  switch (c.kind) {
    case Kind::Int:
      if (n.empty()) return std::to_string(h->getIntegerForKey(k));
      if (n.size() == 1) return std::to_string(h->getIntegerForKey(k, n[0]));
      return std::to_string(h->getIntegerForKey(k, n[0], n[1]));
    case Kind::Bool:
      if (n.empty()) return h->getBoolForKey(k) ? "true" : "false";
      if (n.size() == 1) return h->getBoolForKey(k, n[0]) ? "true" : "false";
      return h->getBoolForKey(k, n[0], n[1]) ? "true" : "false";
    case Kind::Text:
      return h->getStringForKey(k, n[0]);
  }
  return {};
}

TEST_F(Hub, FreshInstallReadsDefaultsAndZeroRunTimeValues) {
  DataStorageHub* h = hub();
  ASSERT_EQ(h, DataStorageHub::sharedInstance());
  ASSERT_NE(h->saveData, nullptr);
  EXPECT_TRUE(h->saveData->isLoaded());
  for (const auto& c : kKeyCases) {
    const char* expected = c.kind == Kind::Int ? "0" : c.kind == Kind::Bool ? "false" : "";
    EXPECT_EQ(readBack(h, c), expected) << c.name;
  }
  EXPECT_EQ(h->screenScale, 0.0f);
  EXPECT_EQ(h->letterboxOffset.width, 0.0f);
  EXPECT_EQ(h->letterboxOffset.height, 0.0f);
  EXPECT_EQ(h->goldRate, 0.0f);
  // Reading an absent name can leave a null member in memory, but it takes a store to write it
  // out.
  EXPECT_FALSE(exists()) << "reads alone write nothing";
}

TEST_F(Hub, EveryKeyUsesItsTableNameInTheFile) {
  DataStorageHub* h = hub();
  // The first row stores 101 and each later one a higher number, so a result left from an earlier
  // row cannot pass for an Int or Text row.
  int value = 100;
  for (const auto& c : kKeyCases) {
    EXPECT_EQ(h->getKey(keyOf(c.number)), c.format) << c.number;
    storeSample(h, c, ++value);
    // Loading anew for each row proves that the store has reached the disk, not just the hub's
    // memory.
    SaveData file;
    file.createJSON();
    std::string stored = file.getValue(c.name, std::string());
    std::string expected = c.kind == Kind::Int    ? std::to_string(value)
                           : c.kind == Kind::Bool ? "true"
                                                  : "friend" + std::to_string(value);
    EXPECT_EQ(stored, expected) << c.number << " " << c.name;
    EXPECT_EQ(readBack(h, c), expected) << c.number;
  }
}

TEST_F(Hub, ElementLevelKeyIsSixPlusTheElement) {
  DataStorageHub* h = hub();
  const char* names[] = {"ele", "ell", "elf", "elw", "eln", "elt", "elp"};
  // An element's key is computed as 6 plus its number, so keys 6 to 12 must stay together in this
  // order: element 2 gives key 8, "elf", and stores 12. A key inserted among them would shift the
  // names.
  for (int e = 0; e <= 6; ++e) {
    h->setIntegerForKey(keyOf(6 + e), 10 + e);
    EXPECT_EQ(h->saveData->getValue(names[e], 0), 10 + e) << names[e];
  }
}

// A member is text with no kind attached, and the getter alone decides what it means. A key should
// therefore be read with the accessor that stored it.
TEST_F(Hub, BooleanAndIntegerTextsCrossRead) {
  DataStorageHub* h = hub();
  h->setBoolForKey(kDSH_Key_isRemovedAd, true);
  EXPECT_EQ(h->getIntegerForKey(kDSH_Key_isRemovedAd), 0) << "\"true\" has no digits";
  h->setIntegerForKey(kDSH_Key_savedGold, 0);
  EXPECT_TRUE(h->getBoolForKey(kDSH_Key_savedGold)) << "\"0\" is not \"false\"";
  h->setBoolForKey(kDSH_Key_review, false);
  EXPECT_FALSE(h->getBoolForKey(kDSH_Key_review));
  h->setIntegerForKey(kDSH_Key_brushTime, -1);
  EXPECT_EQ(h->getIntegerForKey(kDSH_Key_brushTime), -1);
  EXPECT_EQ(h->saveData->getValue("bt", std::string()), "-1");
}

TEST_F(Hub, PlaceholderNumbersAreKeptApart) {
  DataStorageHub* h = hub();
  // Both pairs consist of the digits 1, 2, 3; the letters in the format keep them apart as
  // "c1s23r" and "c12s3r".
  h->setIntegerForKey(kDSH_Key_stageRank, 1, 23, 3);
  h->setIntegerForKey(kDSH_Key_stageRank, 12, 3, 2);
  EXPECT_EQ(h->getIntegerForKey(kDSH_Key_stageRank, 1, 23), 3);
  EXPECT_EQ(h->getIntegerForKey(kDSH_Key_stageRank, 12, 3), 2);
  // "oc2" is also the start of "oc20" and "oc2s1", so names have to match whole.
  h->setBoolForKey(kDSH_Key_chapterOpened, 2, true);
  EXPECT_FALSE(h->getBoolForKey(kDSH_Key_chapterOpened, 20));
  EXPECT_FALSE(h->getBoolForKey(kDSH_Key_stageOpened, 2, 1)) << "oc2s1 is not oc2";
}

TEST_F(Hub, KeysOutsideTheTableAndMissingNumbersAreIgnored) {
  DataStorageHub* h = hub();
  EXPECT_EQ(h->getKey(keyOf(33)), "");
  EXPECT_EQ(h->getKey(keyOf(-1)), "");
  // A store that cannot form a name is dropped without an error, and a read of it gives the usual
  // 0.
  h->setIntegerForKey(keyOf(33), 5);
  h->setIntegerForKey(kDSH_Key_stageRank, 4);  // two numbers needed
  EXPECT_EQ(h->getIntegerForKey(keyOf(33)), 0);
  EXPECT_EQ(h->getIntegerForKey(kDSH_Key_stageRank), 0);
  EXPECT_FALSE(exists()) << "nothing was stored";
}

TEST_F(Hub, StoredValuesSurviveTheNextRun) {
  DataStorageHub* h = hub();
  h->setIntegerForKey(kDSH_Key_savedGold, 1000);
  h->setStringForKey(kDSH_Key_fmHistoryFriendId, 2, "100004567");
  // Loaded while the hub is still alive and with no closing call, so both values must already be
  // in the file when the setters return.
  SaveData next;
  next.createJSON();
  EXPECT_EQ(next.getValue("sg", 0), 1000);
  EXPECT_EQ(next.getValue("fmhi2", std::string()), "100004567");
}

}  // namespace
