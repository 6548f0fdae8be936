// Tests data/save_data.h: the bounds of what a save file may hold, and that a file breaking them
// neither crashes a launch nor grows with every store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "save_fixture.h"

namespace {

using nlohmann::json;

class SaveBounds : public SaveDirTest {};

// A member "X" holding arrays nested `levels` deep ("[[...]]"), beside a good member "ss" = 7.
std::string fileWithNestedMember(int levels) {
  json good = {{SaveData::stringEnc("ss"), SaveData::stringEnc("7")}};
  std::string text = good.dump();
  text.pop_back();  // the closing brace
  text += ",\"X\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
  return text;
}

struct AsideCase {
  const char* name;
  std::function<std::string()> file;
  friend void PrintTo(const AsideCase& c, std::ostream* os) { *os << c.name; }
};

class SaveOutOfBounds : public SaveDirTest, public ::testing::WithParamInterface<AsideCase> {};

// Each of these files loads as empty and is kept whole beside the new one; the first store then
// writes a small file of its own.
TEST_P(SaveOutOfBounds, FileIsKeptAsideAndTheStoreStartsEmpty) {
  std::string content = GetParam().file();
  writeFile(content);
  SaveData s;
  s.createJSON();
  EXPECT_EQ(s.getValue("ss", -1), -1);
  ASSERT_TRUE(s.setKeyValue("sg", 9));
  EXPECT_TRUE(readFile("QVDATA.damaged1") == content) << "the damaged file is kept as it was";
  EXPECT_LT(readFile().size(), 200u);
  SaveData next;
  next.createJSON();
  EXPECT_EQ(next.getValue("sg", 0), 9);
  EXPECT_FALSE(exists("QVDATA.damaged2")) << "the new file loads";
}

INSTANTIATE_TEST_SUITE_P(
    SaveFile, SaveOutOfBounds,
    ::testing::Values(AsideCase{"ArraysFiftyThousandDeep", [] { return fileWithNestedMember(50000); }},
                      AsideCase{"ArraysTenThousandDeep", [] { return fileWithNestedMember(10000); }},
                      AsideCase{"ArraysEightDeepInAMember", [] { return fileWithNestedMember(8); }},
                      AsideCase{"ObjectsNineDeep",
                                [] {
                                  return std::string(
                                      "{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{}}}}}}}}}");
                                }},
                      AsideCase{"OverFourMebibytes",
                                [] {
                                  json big = {{SaveData::stringEnc("ss"), SaveData::stringEnc("7")},
                                              {"X", std::string(4 * 1024 * 1024, 'A')}};
                                  return big.dump();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Brackets inside texts are not nesting: a file whose names hold them loads.
TEST_F(SaveBounds, BracketsInsideTextsDoNotCountAsNesting) {
  json file = {{SaveData::stringEnc("ss"), SaveData::stringEnc("7")},
               {std::string(20, '[') + "\\\"" + std::string(20, '{'), nullptr}};
  writeFile(file.dump());
  SaveData s;
  s.createJSON();
  EXPECT_EQ(s.getValue("ss", 0), 7);
  EXPECT_FALSE(exists("QVDATA.damaged1"));
}

struct DamageCase {
  const char* name;
  json member;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class SaveDamagedMember : public SaveDirTest, public ::testing::WithParamInterface<DamageCase> {};

// A member that is not an enciphered text reads as absent and is gone after the next store; the
// file never grows by it.
TEST_P(SaveDamagedMember, IsDroppedAtTheNextStore) {
  const std::string ss = SaveData::stringEnc("ss"), sg = SaveData::stringEnc("sg"),
                    bc = SaveData::stringEnc("bc");
  json file = {{ss, SaveData::stringEnc("7")}, {sg, GetParam().member}};
  writeFile(file.dump(2));
  SaveData s;
  s.createJSON();
  EXPECT_EQ(s.getValue("sg", -5), -5);
  EXPECT_EQ(s.getValue("ss", 0), 7);
  ASSERT_TRUE(s.setKeyValue("bc", 5));
  json after = json::parse(readFile(), nullptr, false);
  EXPECT_EQ(after, json({{ss, SaveData::stringEnc("7")}, {sg, nullptr}, {bc, SaveData::stringEnc("5")}}));
  EXPECT_FALSE(exists("QVDATA.damaged1"));
}

INSTANTIATE_TEST_SUITE_P(
    SaveFile, SaveDamagedMember,
    ::testing::Values(DamageCase{"Number", json(1234)}, DamageCase{"Boolean", json(true)},
                      DamageCase{"ArraySevenDeep", json::parse("[[[[[[[1]]]]]]]")},
                      DamageCase{"Object", json::object({{"v", "D5D4"}})},
                      DamageCase{"TextOverTheMemberBound", json(std::string(2064, 'A'))}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that would make a member over its bound is not kept, so no store writes a file that the
// next launch drops a member of.
TEST_F(SaveBounds, OverlongTextIsNotStored) {
  SaveData s;
  s.createJSON();
  ASSERT_TRUE(s.setKeyValue("fmhi1", "friend-1"));
  std::string before = readFile();
  EXPECT_FALSE(s.setKeyValue("fmhi1", std::string(1016, 'x')));  // 2064 hex digits enciphered
  EXPECT_EQ(s.getValue("fmhi1", std::string()), "friend-1");
  EXPECT_EQ(readFile(), before);
  EXPECT_TRUE(s.setKeyValue("fmhi1", std::string(1015, 'x')));  // 2048 hex digits enciphered
  SaveData next;
  next.createJSON();
  EXPECT_EQ(next.getValue("fmhi1", std::string()), std::string(1015, 'x'));
}

}  // namespace
