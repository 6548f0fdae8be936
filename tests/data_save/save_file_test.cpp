/*
 * Follows the save file QVDATA through loading, storing and damage. createJSON must come first;
 * after it getValue answers from memory, and setKeyValue changes memory and rewrites the whole
 * file by way of QVDATA.tmp. A file that does not load as an object is moved to a free
 * QVDATA.damaged name before an empty start, and a failed write returns false but keeps the new
 * value in memory. The tests compare the live object, a fresh load and the raw file, and use exact
 * log lines to tell which failure was met.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "save_fixture.h"

namespace {

using nlohmann::json;

class SaveFile : public SaveDirTest {
 protected:
  // The file as the next run will see it.
  SaveData loadFresh() {
    SaveData s;
    s.createJSON();
    return s;
  }
  // Parsing runs without exceptions: broken text gives a discarded value, for which is_object() is
  // false.
  json fileJson() { return json::parse(readFile(), nullptr, false); }
  // Matches whole lines logged since the last clear, so a test that wants the failures of one
  // store calls pf::clearLogRecords() before it.
  int countLog(const std::string& line) {
    auto lines = pf::logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(SaveFile, NoFileReadsDefaultsAndTheFirstStoreCreatesIt) {
  SaveData s;
  s.createJSON();
  EXPECT_EQ(countLog("read fail"), 1);
  EXPECT_EQ(s.getValue("sg", 17), 17);
  // The type of the default picks the reader: an int parses the text as a number, a std::string
  // gets it unchanged.
  EXPECT_EQ(s.getValue("fmhi1", std::string("none")), "none");
  EXPECT_FALSE(exists());
  EXPECT_TRUE(s.setKeyValue("sg", 1000));
  EXPECT_TRUE(exists());
  EXPECT_EQ(loadFresh().getValue("sg", 0), 1000);
  EXPECT_EQ(countLog("read fail"), 1) << "the second load found the file";
}

TEST_F(SaveFile, FileHoldsOnlyEncipheredTexts) {
  SaveData s;
  s.createJSON();
  s.setKeyValue("fmhi3", "friend-42");
  std::string text = readFile();
  EXPECT_EQ(text.find("fmhi3"), std::string::npos);
  EXPECT_EQ(text.find("friend-42"), std::string::npos);
  json j = fileJson();
  ASSERT_TRUE(j.is_object());
  // There is one member because nothing was read before the store; getValue on an absent name
  // would have added a null one.
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j.begin().key(), SaveData::stringEnc("fmhi3"));
  EXPECT_EQ(j.begin().value(), SaveData::stringEnc("friend-42"));
}

TEST_F(SaveFile, NeverStoredNameLeavesANullMemberForTheNextStore) {
  SaveData s;
  s.createJSON();
  // This read puts a null member in memory, and the store of "sg" carries it into the file. Null
  // counts as absent, so the caller's default comes back, 0 here and -9 after a fresh load.
  EXPECT_EQ(s.getValue("c3s2hs", 0), 0);
  s.setKeyValue("sg", 5);
  json j = fileJson();
  ASSERT_TRUE(j.contains(SaveData::stringEnc("c3s2hs")));
  EXPECT_TRUE(j[SaveData::stringEnc("c3s2hs")].is_null());
  EXPECT_EQ(s.getValue("c3s2hs", 0), 0);
  EXPECT_EQ(loadFresh().getValue("c3s2hs", -9), -9);
}

TEST_F(SaveFile, ValuesReadBackExactly) {
  SaveData s;
  s.createJSON();
  s.setKeyValue("bt", -1);
  s.setKeyValue("fmhi1", "1000123456789");
  // It enciphers to zero hex digits, which leaves nothing to tell it from a missing value.
  s.setKeyValue("sg", "");  // the empty text reads as absent
  SaveData again = loadFresh();
  EXPECT_EQ(again.getValue("bt", std::string()), "-1");
  EXPECT_EQ(again.getValue("bt", 0), -1);
  EXPECT_EQ(again.getValue("fmhi1", std::string()), "1000123456789");
  EXPECT_EQ(again.getValue("sg", 33), 33);
}

TEST_F(SaveFile, LeadingIntegerRule) {
  struct Case {
    const char* text;
    int value;
  };
  // A sign and the digits after it are read up to the first other character, and a number beyond
  // the int range stops at the range's end. Blanks are not skipped, so " 5" gives 0. The lowest
  // int is written as a subtraction because 2147483648 does not fit an int before the minus
  // applies.
  const Case cases[] = {{"42", 42},
                        {"-7", -7},
                        {"+8", 8},
                        {"12abc", 12},
                        {"true", 0},
                        {"-", 0},
                        {" 5", 0},
                        {"2147483647", 2147483647},
                        {"99999999999", 2147483647},
                        {"-99999999999", -2147483647 - 1}};
  SaveData s;
  s.createJSON();
  for (const auto& c : cases) {
    s.setKeyValue("sg", c.text);
    // With 1 as the default, a text without digits, which gives 0, can be told from an absent
    // member.
    EXPECT_EQ(s.getValue("sg", 1), c.value) << c.text;
  }
}

// A file that is an object but holds texts no store could have written (under this key).
TEST_F(SaveFile, UnreadableTextsReadAsAbsentAndStayInTheFile) {
  pf::settings::set(pf::settings::kSaveKey, kDemoKey);
  std::string good = SaveData::stringEnc("1234");
  std::string lower = lowerCase(good);
  std::string flipped = good;
  flipped[good.size() - 1] = flipped.back() == '0' ? '1' : '0';
  // stringEnc uses the key in force at the call, so the key changes for otherKey alone and is put
  // back before the files are built.
  pf::settings::set(pf::settings::kSaveKey, "FEDCBA9876543210");
  std::string otherKey = SaveData::stringEnc("1234");
  pf::settings::set(pf::settings::kSaveKey, kDemoKey);

  // The good text has 32 digits, so 24 end inside a block and 33 leave a lone digit. stringDecode
  // would still read the lower-case and the 33-digit text; getting the default for them shows that
  // getValue applies the strict rules.
  const json damaged[] = {lower, good.substr(0, 24), good + "0", flipped, otherKey, "hello"};
  for (const json& bad : damaged) {
    json file = {{SaveData::stringEnc("sg"), bad}, {SaveData::stringEnc("ss"), SaveData::stringEnc("7")}};
    writeFile(file.dump());
    SaveData s;
    s.createJSON();
    EXPECT_EQ(s.getValue("sg", -5), -5) << bad.dump();
    EXPECT_EQ(s.getValue("ss", 0), 7) << bad.dump();
    // Storing another name rewrites the whole file, so the damaged member has to pass through
    // memory unchanged.
    s.setKeyValue("bc", 5);
    json after = fileJson();
    EXPECT_EQ(after[SaveData::stringEnc("sg")], bad) << "a member the store cannot read is left as it was";
    EXPECT_FALSE(exists("QVDATA.damaged1"));
  }
}

TEST_F(SaveFile, UnparsableFileIsKeptAsideBeforeStartingEmpty) {
  // Broken syntax and valid JSON of another type are treated alike, because the root must be an
  // object.
  const std::string contents[] = {"not json {", "[1, 2, 3]", "42", "\"text\"", "{\"ABCD\": \"12", "null"};
  for (const auto& content : contents) {
    // Frees the first aside name; otherwise the second round's file would go to the next number.
    std::filesystem::remove(path("QVDATA.damaged1"));
    writeFile(content);
    SaveData s;
    s.createJSON();
    EXPECT_EQ(s.getValue("sg", 3), 3) << content;
    EXPECT_TRUE(s.setKeyValue("sg", 9)) << content;
    EXPECT_EQ(readFile("QVDATA.damaged1"), content);
    EXPECT_EQ(loadFresh().getValue("sg", 0), 9) << content;
  }
}

TEST_F(SaveFile, EarlierKeptFilesAreNotOverwritten) {
  writeFile("first");
  SaveData a;
  a.createJSON();
  // The first load has moved "first" away, so this makes a new damaged file that must take the
  // next number.
  writeFile("second");
  SaveData b;
  b.createJSON();
  EXPECT_EQ(readFile("QVDATA.damaged1"), "first");
  EXPECT_EQ(readFile("QVDATA.damaged2"), "second");
}

// With every aside name taken the damaged file cannot move; it must not be overwritten either.
TEST_F(SaveFile, DamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
  for (int n = 1; n <= 1000; ++n) writeFile("taken", "QVDATA.damaged" + std::to_string(n));
  writeFile("not json {");
  SaveData s;
  s.createJSON();
  // Drops what loading logged, so the count below belongs to the store alone.
  pf::clearLogRecords();
  EXPECT_FALSE(s.setKeyValue("sg", 6));
  EXPECT_EQ(countLog("file failure"), 1);
  EXPECT_EQ(s.getValue("sg", 0), 6) << "the value stays in memory";
  EXPECT_EQ(readFile(), "not json {");
  EXPECT_FALSE(exists("QVDATA.tmp"));
}

TEST_F(SaveFile, UnreadableFileIsKeptAsideToo) {
  // A directory under the file's name cannot be read as a file but can be renamed, so its content
  // turns up under the aside name.
  std::filesystem::create_directory(path());
  writeFile("inside", "QVDATA/keep");
  SaveData s;
  s.createJSON();
  EXPECT_EQ(countLog("read fail"), 1);
  EXPECT_TRUE(s.setKeyValue("sg", 4));
  EXPECT_EQ(readFile("QVDATA.damaged1/keep"), "inside");
  EXPECT_EQ(loadFresh().getValue("sg", 0), 4);
}

TEST_F(SaveFile, FailedWriteKeepsTheValueInMemoryAndTheOldFileWhole) {
  SaveData s;
  s.createJSON();
  ASSERT_TRUE(s.setKeyValue("sg", 1));
  std::string before = readFile();
  std::filesystem::create_directory(path("QVDATA.tmp"));  // the temporary file cannot be made
  pf::clearLogRecords();
  EXPECT_FALSE(s.setKeyValue("sg", 2));
  EXPECT_EQ(countLog("file failure"), 1);
  EXPECT_EQ(s.getValue("sg", 0), 2);
  // New content goes to QVDATA.tmp first, so a failure there leaves QVDATA untouched.
  EXPECT_EQ(readFile(), before);
  EXPECT_EQ(loadFresh().getValue("sg", 0), 1);

  std::filesystem::remove(path("QVDATA.tmp"));
  EXPECT_TRUE(s.setKeyValue("ss", 3));
  SaveData later = loadFresh();
  EXPECT_EQ(later.getValue("sg", 0), 2) << "the next good store writes the earlier value too";
  EXPECT_EQ(later.getValue("ss", 0), 3);
}

TEST_F(SaveFile, MissingDirectoryIsAFileFailure) {
  // The store does not create a missing directory; it fails and keeps the value in memory.
  pf::Files::shared().setWritablePath(dir_ + "/gone");
  SaveData s;
  s.createJSON();
  EXPECT_FALSE(s.setKeyValue("sg", 2));
  EXPECT_EQ(countLog("file failure"), 1);
  EXPECT_EQ(s.getValue("sg", 0), 2);
}

TEST_F(SaveFile, UseBeforeLoadingShowsTheAssertBoxAndSparesTheFile) {
  {
    SaveData first;
    first.createJSON();
    first.setKeyValue("sg", 700);
  }
  std::string before = readFile();
  // Without createJSON the store is refused and the read gives its default. Each call shows one
  // box, in call order, which is how prefixes lines up with boxes.
  SaveData s;
  EXPECT_FALSE(s.setKeyValue("ss", 1));
  EXPECT_EQ(s.getValue("sg", 11), 11);
  auto boxes = pf::messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  const std::string prefixes[] = {"jni/../../Classes/SaveData function:setKeyValue line:",
                                  "jni/../../Classes/SaveData function:getValue line:"};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(boxes[i].first, "Assert error");
    // rfind at position 0 tests for a prefix. The rest must be digits, but their value is left
    // open so that the source line may move.
    ASSERT_EQ(boxes[i].second.rfind(prefixes[i], 0), 0u) << boxes[i].second;
    std::string line = boxes[i].second.substr(prefixes[i].size());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
  }
  EXPECT_EQ(readFile(), before) << "a store before loading must not replace the player's file";
}

TEST_F(SaveFile, FileEndsAtItsFirstNulByte) {
  json file = {{SaveData::stringEnc("sg"), SaveData::stringEnc("55")}};
  // The length 8 keeps the leading NUL and the seven letters after it; without it the string would
  // be empty.
  writeFile(file.dump() + std::string("\0garbage", 8));
  EXPECT_EQ(loadFresh().getValue("sg", 0), 55);
  EXPECT_FALSE(exists("QVDATA.damaged1"));
}

TEST_F(SaveFile, NoTemporaryFileIsLeftBehind) {
  SaveData s;
  s.createJSON();
  for (int i = 0; i < 5; ++i) s.setKeyValue("sg", i);
  EXPECT_FALSE(exists("QVDATA.tmp"));
  // After five stores QVDATA must be the single regular file in the directory, whatever name a
  // leftover might have.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

}  // namespace
