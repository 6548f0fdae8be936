// Tests platform/desktop/desktop_window.h (and the renderer it draws with) through the run
// command's --window: under an Xvfb display the test starts, the title and a play are drawn and
// their screenshots checked pixel by pixel; without a display the run stays headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The frame the run opens: 720 x 1280 pixels shows the 320 x 480 design at 2.25 pixels a point,
// with bars of 100 pixels above and below.
constexpr int kW = 720, kH = 1280;
constexpr double kScale = 2.25;
constexpr int kBar = 100;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
  bool black() const { return r == 0 && g == 0 && b == 0; }
  int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;

  bool load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255) return false;
    in.get();
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())));
  }
  Rgb px(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // A design point (y up) as drawn in the frame.
  Rgb at(double x, double y) const {
    return px(static_cast<int>(x * kScale), static_cast<int>(kH - kBar - y * kScale));
  }
};

Rgb mostCommon(const std::vector<Rgb>& colours) {
  std::map<Rgb, int> n;
  for (const Rgb& c : colours) ++n[c];
  Rgb best;
  int most = -1;
  for (auto& [c, k] : n)
    if (k > most) best = c, most = k;
  return best;
}

double shareOf(const std::vector<Rgb>& colours, const Rgb& c) {
  if (colours.empty()) return 0;
  return static_cast<double>(std::count(colours.begin(), colours.end(), c)) /
         static_cast<double>(colours.size());
}

// Both bars are black, apart from the middle, where the play's side pictures stand. Rows from
// 70 pixels off the design area on: things at the field's edge (a coin burst at the cursor, whose
// missing pictures stand in at placeholder size) may reach a little way over it.
void expectLetterbox(const Picture& p) {
  int lit = 0;
  for (int y : {0, 30, kH - 30, kH - 1})
    for (int x = 0; x < kW; ++x)
      if ((x < 300 || x >= 420) && !p.px(x, y).black()) ++lit;
  EXPECT_EQ(lit, 0) << "pixels drawn on the letterbox bars";
  // The design area reaches the bars: its first and last rows are drawn.
  EXPECT_FALSE(p.px(10, kBar).black());
  EXPECT_FALSE(p.px(10, kH - kBar - 1).black());
}

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && ::access((d + "/" + name).c_str(), X_OK) == 0) return d + "/" + name;
  return "";
}

// An Xvfb server on a display number it picks itself (-displayfd), so parallel runs never collide.
class Xvfb {
 public:
  bool start(const std::string& binary) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      ::execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1400x24", "-nolisten",
              "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) return false;
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      if (::poll(&pfd, 1, 200) <= 0) continue;
      char buf[16];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qv-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The run command with these arguments and DISPLAY (unset when empty); its exit status, or -1
  // when it was killed after a minute.
  int run(const std::vector<std::string>& args, const std::string& display) {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (display.empty()) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
      } else {
        ::setenv("DISPLAY", display.c_str(), 1);
      }
      ::unsetenv("SDL_VIDEODRIVER");
      // Under AddressSanitizer: the libraries SDL loads for a display (D-Bus, the X client
      // libraries it loads and unloads itself) keep allocations LeakSanitizer cannot place; the
      // headless runs of the run command keep leak checking for the game's own code.
      if (!display.empty()) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
      }
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      int out = ::open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(QV_RUN_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(QV_RUN_BINARY, argv.data());
      ::_exit(127);
    }
    if (pid < 0) return -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
};

TEST_F(Window, WithoutADisplayTheRunStaysHeadless) {
  int status = run({"--window", "--no-play", "--seconds", "0", "--data", dir_ + "/save"}, "");
  std::string err = readAll(dir_ + "/err");
  EXPECT_EQ(status, 0) << err;
  EXPECT_NE(err.find("qvrun: --window: "), std::string::npos) << err;
  EXPECT_NE(err.find("; the run stays headless\n"), std::string::npos) << err;
  EXPECT_NE(readAll(dir_ + "/out").find("title shows \"Touch the screen.\" and takes a tap"),
            std::string::npos);
}

TEST_F(Window, ShowsTheTitleAndAPlayWhereTheGridSays) {
#ifndef QV_WITH_WINDOW
  GTEST_SKIP() << "this build has no desktop window (SDL2 was not found; scripts/setup.sh installs it)";
#elif defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the windowed run is too slow under ThreadSanitizer; the plain and address passes run it";
#else
  std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it): no window test";
  Xvfb server;
  ASSERT_TRUE(server.start(xvfb)) << "Xvfb did not start";
  std::string shots = dir_ + "/shots";
  int status = run({"--window", "--size", "720x1280", "--screenshots", shots, "--data", dir_ + "/save"},
                   server.display());
  ASSERT_EQ(status, 0) << readAll(dir_ + "/out") << readAll(dir_ + "/err");

  {
    SCOPED_TRACE("title");
    Picture title;
    ASSERT_TRUE(title.load(shots + "/title.ppm"));
    ASSERT_EQ(title.w, kW);
    ASSERT_EQ(title.h, kH);
    expectLetterbox(title);
    // The background picture fills the design area; the title picture stands out on it at
    // (160, 385), and the white text "Touch the screen." lies across (160, 160).
    std::vector<Rgb> area;
    for (int y = 5; y < 480; y += 10)
      for (int x = 5; x < 320; x += 10) area.push_back(title.at(x, y));
    Rgb back = mostCommon(area);
    EXPECT_FALSE(back.black());
    EXPECT_GT(shareOf(area, back), 0.7);
    EXPECT_GT(title.at(160, 385).distance(back), 60);
    int white = 0;
    for (double x = 100; x < 220; x += 0.5)
      for (double y = 152; y < 168; y += 0.5) {
        Rgb c = title.at(x, y);
        white += c.r > 200 && c.g > 200 && c.b > 200;
      }
    EXPECT_GT(white, 100) << "no text at the title's label";
  }

  SCOPED_TRACE("play");
  Picture play;
  ASSERT_TRUE(play.load(shots + "/play.ppm"));
  ASSERT_EQ(play.w, kW);
  ASSERT_EQ(play.h, kH);
  expectLetterbox(play);

  // The grid at the frame of the screenshot, top row (215) first, 160 cells a row; cell (x, y)
  // is the square of two points from ((x - 1) * 2, (y - 1) * 2).
  std::vector<std::string> rows;
  std::ifstream grid(shots + "/play_grid.txt");
  for (std::string line; std::getline(grid, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 215u);
  std::vector<Rgb> held, open;
  for (int y = 1; y <= 215; ++y)
    for (int x = 1; x <= 160; ++x) {
      char c = rows[static_cast<std::size_t>(215 - y)].at(static_cast<std::size_t>(x - 1));
      Rgb seen = play.at((x - 1) * 2 + 1, (y - 1) * 2 + 1);
      if (c == '#' || c == '-') held.push_back(seen);
      if (c == '.') open.push_back(seen);
    }
  double heldShare = static_cast<double>(held.size()) / (160.0 * 215.0);
  ASSERT_GT(heldShare, 0.1) << "the first box is held";
  Rgb revealed = mostCommon(held), covered = mostCommon(open);
  EXPECT_GT(revealed.distance(covered), 60) << "the held area looks like the rest";
  // Where the grid holds, the revealed picture shows (but where the cursor, the boss and the HUD
  // stand over it); where it does not, never.
  EXPECT_GT(shareOf(held, revealed), 0.9);
  EXPECT_GT(shareOf(open, covered), 0.85);
  EXPECT_LT(shareOf(open, revealed), 0.01);
  std::vector<Rgb> all(held);
  all.insert(all.end(), open.begin(), open.end());
  double drawnShare = static_cast<double>(std::count(all.begin(), all.end(), revealed)) / (160.0 * 215.0);
  EXPECT_NEAR(drawnShare, heldShare, 0.02);

  // The HUD's icons at their places: the gold at (15, 410), the clock at (140, 410), the score
  // at (310, 410) (above the share's icon at (310, 390)): each an even patch of its own colour.
  struct Icon {
    const char* name;
    double x, y0, y1;
  };
  for (Icon icon : {Icon{"gold", 15, 402, 418}, Icon{"clock", 140, 402, 418}, Icon{"score", 310, 411, 419}}) {
    SCOPED_TRACE(icon.name);
    Rgb c = play.at(icon.x, (icon.y0 + icon.y1) / 2);
    EXPECT_FALSE(c.black());
    EXPECT_GT(c.distance(covered), 30);
    EXPECT_GT(c.distance(revealed), 30);
    int off = 0;
    for (double x = icon.x - 8; x <= icon.x + 8; x += 1)
      for (double y = icon.y0; y <= icon.y1; y += 1) off += play.at(x, y) != c;
    EXPECT_EQ(off, 0);
  }
#endif
}

}  // namespace
