/*
 * Tests the shared UserDefaultStore through its file: values and their types after a reload,
 * damaged files, a write that fails at first, memory mode, and two threads at once. The fixture
 * points the store at store.json in a fresh TempDir. Calling useFile again with the same path
 * makes the store read the disk, which is how tests tell what was saved from what is merely in
 * memory. Some tests also parse the file themselves with nlohmann::json.
 */
#include "platform/storage/user_defaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/base/log.h"
#include "platform/storage/files.h"
#include "temp_dir.h"

namespace {

using pf::UserDefaultStore;

class UserDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setLogToStderr(false);
    // Without a directory the file name would be relative and the store would write into the
    // working directory.
    ASSERT_FALSE(dir.path.empty());
    file = dir.file("store.json");
    store().useFile(file);
  }
  static UserDefaultStore& store() { return UserDefaultStore::shared(); }
  TempDir dir;
  std::string file;
};

TEST_F(UserDefaults, ValuesSurviveAReloadAndKeepTheirType) {
  store().setString("BRAMBLE_NICK", "Mira \"the\" 1st");
  store().setBool("FBsendPermission", true);
  store().useFile(file);  // read the file again
  EXPECT_EQ(store().getString("BRAMBLE_NICK"), "Mira \"the\" 1st");
  EXPECT_TRUE(store().getBool("FBsendPermission"));
  // A key of the other type, or no key, answers the caller's default.
  EXPECT_EQ(store().getString("FBsendPermission", "none"), "none");
  EXPECT_FALSE(store().getBool("BRAMBLE_NICK", false));
  EXPECT_EQ(store().getString("FBuserID", "absent"), "absent");
  // No temporary file may be left beside the store after a finished write.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  std::string keptText;  // what "kept" reads afterwards
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedFile : public UserDefaults, public ::testing::WithParamInterface<DamagedCase> {};

// The bytes are put on disk first and then loaded, so the store meets them as it would at a start.
// The setString afterwards must replace the damaged text with a complete object.
TEST_P(DamagedFile, StartsWithWhatCanBeReadAndWritesAWholeFileAgain) {
  writeWhole(file, GetParam().bytes);
  store().useFile(file);
  EXPECT_EQ(store().getString("kept", "def"), GetParam().keptText);
  store().setString("after", "yes");
  // With exceptions off, text that does not parse gives a discarded value, which is not an object,
  // so the assertion fails instead of the test throwing.
  auto doc = nlohmann::json::parse(readWhole(file), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.value("after", ""), "yes");
}

// The binary case gives its length, 4, because the text starts with a zero byte and would
// otherwise end up empty.
INSTANTIATE_TEST_SUITE_P(Store, DamagedFile,
                         ::testing::Values(DamagedCase{"Empty", "", "def"},
                                           DamagedCase{"CutShort", "{\"kept\": \"ab", "def"},
                                           DamagedCase{"NotAnObject", "[\"kept\", 1]", "def"},
                                           DamagedCase{"Binary", std::string("\x00\xff\xfe{", 4), "def"},
                                           DamagedCase{"WrongTypedMembersSkipped",
                                                       "{\"kept\": \"ok\", \"n\": 3, \"o\": {}}", "ok"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaults, AFailedWriteIsRetriedByFlush) {
  const std::string sub = dir.file("later/");
  store().useFile(sub + "store.json");
  // The write fails, but the value must stay readable in memory and still count as unsaved, or the
  // flush below would have nothing to write.
  store().setString("BRAMBLE_AUID", "42");  // the folder does not exist yet
  EXPECT_TRUE(pf::logContains("cannot write"));
  EXPECT_EQ(store().getString("BRAMBLE_AUID"), "42");
  std::filesystem::create_directory(sub);
  store().flush();
  auto doc = nlohmann::json::parse(readWhole(sub + "store.json"), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.value("BRAMBLE_AUID", ""), "42");
}

TEST_F(UserDefaults, MemoryModeLeavesTheDiskAlone) {
  // The default folder is moved into the temp directory as well, so a stray write to either place
  // would show up in the is_empty check.
  pf::Files::shared().setWritablePath(dir.path);
  store().useMemory();
  store().setString("FBuserID", "7");
  store().flush();
  EXPECT_EQ(store().getString("FBuserID"), "7");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
  store().clear();
  EXPECT_EQ(store().getString("FBuserID"), "");
}

TEST_F(UserDefaults, TwoThreadsNeverSeeATornValueAndTheFileAlwaysLoads) {
  const std::string a(600, 'a'), b(600, 'b');
  // A first value is stored before the worker starts, so the reader never meets a missing key,
  // which it would count as a bad value.
  store().setString("BRAMBLE_CTIME", a);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 60; ++i) {
      store().setString("BRAMBLE_CTIME", i % 2 ? a : b);
      store().setBool("FBsendPermission", i % 2 == 0);
    }
    done = true;
  });
  int reads = 0, badMemory = 0, badFile = 0;
  // The second condition gives at least ten reads even when the worker is done before the loop
  // begins.
  while (!done || reads < 10) {
    std::string v = store().getString("BRAMBLE_CTIME");
    if (v != a && v != b) ++badMemory;
    store().setString("BRAMBLE_LANG", "en");  // the rendering thread writes too
    auto doc = nlohmann::json::parse(readWhole(file), nullptr, false);
    // A half-written file does not parse and gives "", which matches neither a nor b and so counts
    // as bad.
    std::string onDisk = doc.is_object() ? doc.value("BRAMBLE_CTIME", "") : "";
    if (onDisk != a && onDisk != b) ++badFile;
    ++reads;
  }
  worker.join();
  EXPECT_EQ(badMemory, 0);
  EXPECT_EQ(badFile, 0);
  // Loaded from disk after the join, so the checks below show that the last write of both threads
  // was saved.
  store().useFile(file);
  // The last round (59) wrote a and false.
  EXPECT_EQ(store().getString("BRAMBLE_CTIME"), a);
  EXPECT_FALSE(store().getBool("FBsendPermission", true));
  EXPECT_EQ(store().getString("BRAMBLE_LANG"), "en");
}

}  // namespace
