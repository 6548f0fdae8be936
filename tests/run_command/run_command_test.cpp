// Tests tools/qvrun.cpp: the run command as a user starts it: its options, a server that never
// answers, and a kept save with no brush left.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "platform/storage/files.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qv-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The binary with these arguments (each quoted), its output in files of the test's folder.
  Outcome run(const std::vector<std::string>& args) {
    std::string cmd = std::string("'") + QV_RUN_BINARY + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >'" + dir_ + "/out' 2>'" + dir_ + "/err' </dev/null";
    int raw = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = readAll(dir_ + "/out");
    o.err = readAll(dir_ + "/err");
    return o;
  }

  std::string dir_;
};

struct WrongOption {
  const char* name;
  std::vector<std::string> args;
  std::string line;  // all that goes to stderr
  friend void PrintTo(const WrongOption& c, std::ostream* os) { *os << c.name; }
};

class RunCommandOption : public RunCommand, public ::testing::WithParamInterface<WrongOption> {};

TEST_P(RunCommandOption, GetsOneLineNamingItAndExitsTwo) {
  Outcome o = run(GetParam().args);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, GetParam().line);
  EXPECT_EQ(o.out, "") << "nothing runs";
}

const char* kSizeForm = "takes WxH in pixels, each from 1 to 16384, such as 720x1280\n";
const char* kSecondsForm = "takes a whole number of seconds from 0 to 3600\n";

INSTANTIATE_TEST_SUITE_P(
    RunCommand, RunCommandOption,
    ::testing::Values(
        WrongOption{"SizeZero", {"--size", "0x0"}, std::string("qvrun: --size 0x0: ") + kSizeForm},
        WrongOption{"SizeWithoutHeight", {"--size", "720x"}, std::string("qvrun: --size 720x: ") + kSizeForm},
        WrongOption{
            "SizeTooLarge", {"--size", "720x99999"}, std::string("qvrun: --size 720x99999: ") + kSizeForm},
        WrongOption{"SizeWithTrailingText",
                    {"--size", "720x1280px"},
                    std::string("qvrun: --size 720x1280px: ") + kSizeForm},
        WrongOption{
            "SecondsNegative", {"--seconds", "-1"}, std::string("qvrun: --seconds -1: ") + kSecondsForm},
        WrongOption{"SecondsTooMany",
                    {"--seconds", "40000000"},
                    std::string("qvrun: --seconds 40000000: ") + kSecondsForm},
        WrongOption{
            "SecondsNotWhole", {"--seconds", "2.5"}, std::string("qvrun: --seconds 2.5: ") + kSecondsForm},
        WrongOption{
            "SecondsWithoutValue", {"--no-play", "--seconds"}, "qvrun: --seconds: needs a value after it\n"},
        WrongOption{"DataNamingAFile",
                    {"--data", "/etc/hostname"},
                    "qvrun: --data /etc/hostname: takes a folder (made when missing), not a file\n"},
        WrongOption{"ServerWithoutHttp",
                    {"--server", "127.0.0.1:9"},
                    "qvrun: --server 127.0.0.1:9: takes an address beginning with http:// or https://\n"},
        WrongOption{"Unknown",
                    {"--fast"},
                    "qvrun: --fast: unknown option; the options are --server URL, --data DIR, --size WxH, "
                    "--seconds N, --no-play, --chapter N, --stage N, --seed N and --player swipes|random\n"},
        WrongOption{
            "ChapterAboveTwenty", {"--chapter", "21"}, "qvrun: --chapter 21: takes a chapter from 1 to 20\n"},
        WrongOption{"StageZero", {"--stage", "0"}, "qvrun: --stage 0: takes a stage from 1 to 5\n"},
        WrongOption{"SeedNotANumber",
                    {"--seed", "abc"},
                    "qvrun: --seed abc: takes a whole number from 1 to 999999999\n"},
        WrongOption{"PlayerUnknown", {"--player", "bot"}, "qvrun: --player bot: takes swipes or random\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that cannot be made is a wrong --data too.
TEST_F(RunCommand, DataFolderInsideAFileCannotBeMade) {
  std::ofstream(dir_ + "/file") << "x";
  Outcome o = run({"--data", dir_ + "/file/save", "--no-play"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err.rfind("qvrun: --data " + dir_ + "/file/save: the folder cannot be made", 0), 0u) << o.err;
}

// A server that takes the connection and never answers: the title still becomes tappable (each
// start-up request ends on the client's time-out) and the run ends well, leaving no exchange
// running as the process ends.
TEST_F(RunCommand, SilentServerStillGivesATappableTitle) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 16), 0);  // connections wait in the backlog, never accepted
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::string base = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  Outcome o = run({"--server", base, "--no-play", "--seconds", "0"});
  ::close(listener);
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_NE(o.out.find("title shows \"Touch the screen.\" and takes a tap"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("never became tappable"), std::string::npos);
}

// A kept save (its first launch received a server time) with no brush: without infinite brushes
// no play starts and the count stays 0; with them the play starts and spends nothing.
TEST_F(RunCommand, NoBrushLeftStartsNoPlayUnlessBrushesAreInfinite) {
  std::string save = dir_ + "/save";
  fs::create_directories(save);
  pf::Files::shared().setWritablePath(save);
  auto stored = [] {
    SaveData s;
    s.createJSON();
    return s.getValue("bc", -99);
  };
  {
    SaveData s;
    s.createJSON();
    s.setKeyValue("nfe", "true");
    s.setKeyValue("st", 1800000000);
    s.setKeyValue("bc", 0);
  }
  Outcome o = run({"--data", save, "--seconds", "0"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_NE(o.out.find("no brush left (brushes 0): stage select would not start a play; the run stops"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("play chapter 1 stage 1"), std::string::npos);
  EXPECT_EQ(stored(), 0);

  {
    SaveData s;
    s.createJSON();
    s.setKeyValue("ibi", "true");
  }
  o = run({"--data", save, "--seconds", "0"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_NE(o.out.find("play chapter 1 stage 1"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("brushes infinite"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("result: cleared, 3 stars"), std::string::npos) << o.out;
  EXPECT_EQ(stored(), 3) << "none spent; the first three-star clear adds three";
}

}  // namespace
