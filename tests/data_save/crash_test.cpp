// A writer killed at any moment leaves a save file that loads and holds either the value before
// its store or one it stored, with everything else intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "save_fixture.h"

namespace {

constexpr int kMembers = 100;
constexpr int kRounds = 240;
constexpr int kStride = 1000000;  // round r writes r * kStride + k for its k-th store

std::string memberName(int i) {
  return "m" + std::to_string(i);
}
std::string memberValue(int i) {
  return "value-of-member-" + std::to_string(i * 7919);
}

// The child stores ever newer gold values until it is killed; the first finished store is
// announced on the pipe.
[[noreturn]] void writeUntilKilled(int round, int announce) {
  SaveData s;
  s.createJSON();
  for (int k = 0;; ++k) {
    if (!s.setKeyValue("sg", round * kStride + k)) ::_exit(3);
    if (k == 0) {
      char one = 1;
      if (::write(announce, &one, 1) != 1) ::_exit(4);
      ::close(announce);
    }
  }
}

class SaveCrash : public SaveDirTest {};

TEST_F(SaveCrash, KilledWriterLeavesOldOrNewNeverTorn) {
  nlohmann::json others = nlohmann::json::object();
  for (int i = 0; i < kMembers; ++i)
    others[SaveData::stringEnc(memberName(i))] = SaveData::stringEnc(memberValue(i));
  nlohmann::json first = others;
  first[SaveData::stringEnc("sg")] = SaveData::stringEnc("-1");
  writeFile(first.dump(2));
  {
    SaveData check;
    check.createJSON();
    for (int i = 0; i < kMembers; ++i)
      ASSERT_EQ(check.getValue(memberName(i), std::string()), memberValue(i));
  }
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pauseUs(0, 3000);
  int before = -1;
  int sawOld = 0;
  for (int round = 1; round <= kRounds; ++round) {
    // Half the rounds wait for one finished store, so the kill lands among later ones.
    bool waitForFirst = round % 2 == 0;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      writeUntilKilled(round, fds[1]);
    }
    ::close(fds[1]);
    if (waitForFirst) {
      char one = 0;
      ASSERT_EQ(::read(fds[0], &one, 1), 1) << "the child failed its first store";
    }
    ::usleep(static_cast<useconds_t>(pauseUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

    SaveData after;
    after.createJSON();
    ASSERT_FALSE(exists("QVDATA.damaged1")) << "round " << round << " left a file that does not parse";
    int gold = after.getValue("sg", -2);
    bool isOld = gold == before;
    bool isNew = gold >= round * kStride && gold < (round + 1) * kStride;
    ASSERT_TRUE(isNew || (isOld && !waitForFirst))
        << "round " << round << " gold " << gold << " before " << before;
    sawOld += isOld;
    nlohmann::json rest = after.rootObject();
    rest.erase(SaveData::stringEnc("sg"));
    ASSERT_EQ(rest, others) << "round " << round << " changed other members";
    before = gold;
  }
  RecordProperty("rounds_without_a_finished_store", sawOld);
}

}  // namespace
