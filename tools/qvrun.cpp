// The headless run: the library driven through its native entries the way a phone's host drives
// it, against the loopback game server (started here unless --server names another), up to the
// title's tap and a few seconds past it. Prints what happens, frame by frame. Then it plays a
// stage (chapter 1 stage 1 unless asked) through the loading scene against the real boss, steered
// only by swipes fed to the touch entries: the scripted boxes drawn up from the bottom row, or a
// seeded random player. It prints the clock, the share, the score, the gold and the boss's cell
// each second, the cursor's death, the final field as text and the result.
//
//   qvrun [--server URL] [--data DIR] [--size WxH] [--seconds N] [--no-play]
//         [--chapter N] [--stage N] [--seed N] [--player swipes|random] [--window]
//         [--screenshots DIR]
//
// --window opens a desktop window when there is a display (headless otherwise, said on stderr):
// the player plays it with the mouse (drag to steer the cursor), Escape is the back key, closing
// the window ends the run. With --screenshots the scripted run above is drawn into the window at
// full speed, and DIR gets title.ppm (the title taking its tap), play.ppm (the play once the first
// box is held) and play_grid.txt (the field at that frame, top row first: '#' held area, '-' held
// line, '+' new line, '.' the rest).
//
// --data keeps the save and the server identity in DIR, so a second run is a second launch.
// --seed seeds the play's random draws (and the random player); without it the scripted swipes
// get a seed that puts the start rectangle at the top, out of the boxes' way. A play starts only
// as stage select would start it: with a brush left, or infinite brushes; otherwise the run says
// so and stops. Exit status 0 when all went as the game would, 1 when it did not, 2 for a wrong
// option (one line on stderr names it and the form it takes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "app/renderer_entries.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "front/loading.h"
#include "front/title.h"
#include "game_server.h"
#include "net/bramble.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/host/fake_host.h"
#include "platform/scene/labels.h"
#include "platform/scene/node.h"
#include "platform/storage/assets.h"
#include "platform/storage/files.h"
#include "platform/sys/threads.h"
#include "play/game_data.h"
#include "play/hud_counters.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"

#ifdef QV_DESKTOP
#include "platform/desktop/desktop_window.h"
#endif

namespace {

struct Options {
  std::string server;  // empty: the embedded loopback server
  std::string data;    // empty: a fresh folder
  int width = 720, height = 1280;
  int seconds = 3;
  bool play = true;
  int chapter = 1, stage = 1;
  long seed = 0;  // 0: chosen for the scripted swipes
  bool randomPlayer = false;
  bool sizeGiven = false;
  bool window = false;
  std::string screenshots;  // empty: none
};

constexpr const char* kUsage =
    "unknown option; the options are --server URL, --data DIR, --size WxH, --seconds N, --no-play, "
    "--chapter N, --stage N, --seed N, --player swipes|random, --window and --screenshots DIR";
constexpr int kMaxScreenPixels = 16384;
constexpr int kMaxSeconds = 3600;

// A whole decimal number from lo to hi, and nothing after it.
bool wholeNumber(const std::string& text, long lo, long hi, int* out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  long v = std::stol(text);
  if (v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

bool wrong(const std::string& option, const char* why) {
  std::fprintf(stderr, "qvrun: %s: %s\n", option.c_str(), why);
  return false;
}

// Every option is checked here: a wrong one gets one line naming it and the form it takes.
bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--no-play") {
      o->play = false;
      continue;
    }
    if (a == "--window") {
      o->window = true;
      continue;
    }
    bool takesValue = a == "--server" || a == "--data" || a == "--size" || a == "--seconds" ||
                      a == "--chapter" || a == "--stage" || a == "--seed" || a == "--player" ||
                      a == "--screenshots";
    if (!takesValue) return wrong(a, kUsage);
    if (i + 1 >= argc) return wrong(a, "needs a value after it");
    std::string v = argv[++i];
    if (a == "--server") {
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return wrong(a + " " + v, "takes an address beginning with http:// or https://");
      o->server = v;
    } else if (a == "--data") {
      std::error_code ec;
      if (v.empty() || (std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec)))
        return wrong(a + " " + v, "takes a folder (made when missing), not a file");
      o->data = v;
    } else if (a == "--screenshots") {
      std::error_code ec;
      if (v.empty() || (std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec)))
        return wrong(a + " " + v, "takes a folder (made when missing), not a file");
      o->screenshots = v;
    } else if (a == "--size") {
      o->sizeGiven = true;
      auto x = v.find('x');
      if (x == std::string::npos || !wholeNumber(v.substr(0, x), 1, kMaxScreenPixels, &o->width) ||
          !wholeNumber(v.substr(x + 1), 1, kMaxScreenPixels, &o->height))
        return wrong(a + " " + v, "takes WxH in pixels, each from 1 to 16384, such as 720x1280");
    } else if (a == "--seconds") {
      if (!wholeNumber(v, 0, kMaxSeconds, &o->seconds))
        return wrong(a + " " + v, "takes a whole number of seconds from 0 to 3600");
    } else if (a == "--chapter") {
      if (!wholeNumber(v, 1, 20, &o->chapter)) return wrong(a + " " + v, "takes a chapter from 1 to 20");
    } else if (a == "--stage") {
      if (!wholeNumber(v, 1, 5, &o->stage)) return wrong(a + " " + v, "takes a stage from 1 to 5");
    } else if (a == "--seed") {
      int seed = 0;
      if (!wholeNumber(v, 1, 999999999, &seed))
        return wrong(a + " " + v, "takes a whole number from 1 to 999999999");
      o->seed = seed;
    } else if (v == "swipes" || v == "random") {
      o->randomPlayer = v == "random";
    } else {
      return wrong(a + " " + v, "takes swipes or random");
    }
  }
  if (!o->screenshots.empty() && !o->window) return wrong("--screenshots", "needs --window");
  return true;
}

// ---- the desktop window

#ifdef QV_DESKTOP
std::unique_ptr<pf::DesktopWindow> g_window;
bool g_windowClosed = false;

const pf::DesktopInput& windowInput() {
  static const pf::DesktopInput in{
      [](int id, float x, float y) {
        Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, id, x, y);
      },
      [](int id, float x, float y) {
        Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove(nullptr, nullptr, id, x, y);
      },
      [](int id, float x, float y) {
        Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(nullptr, nullptr, id, x, y);
      },
      [](int id, float x, float y) {
        Java_com_nuvoka_lib_QVRenderer_nativeTouchesCancel(nullptr, nullptr, id, x, y);
      },
      [] { Java_com_nuvoka_lib_QVRenderer_nativeOnBack(nullptr, nullptr); },
      [] { g_windowClosed = true; },
      [] { Java_com_nuvoka_lib_QVRenderer_nativeOnPause(nullptr, nullptr); },
      [] { Java_com_nuvoka_lib_QVRenderer_nativeOnResume(nullptr, nullptr); }};
  return in;
}

// The screen-filling pictures, when assets/ lacks them, stand in at the design screen's size
// (640 x 960 pixels) rather than the small fixed placeholder, so the window shows the field whole.
class ScreenPictures : public pf::AssetSource {
 public:
  explicit ScreenPictures(pf::AssetSource* inner) : inner_(inner) {}
  bool exists(const std::string& name) override { return inner_->exists(name); }
  std::optional<std::vector<uint8_t>> read(const std::string& name) override { return inner_->read(name); }
  std::optional<pf::PixelSize> pictureSize(const std::string& name) override {
    if (auto size = inner_->pictureSize(name)) return size;
    if (!fillsScreen(name)) return std::nullopt;
    reportMissing(name);
    return pf::PixelSize{640, 960};
  }

 private:
  static bool fillsScreen(const std::string& name) {
    auto ends = [&](const char* tail) {
      std::string t = tail;
      return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return name == "title_background.png" || ends("_visible.png") || ends("_invisible.png") ||
           ends("_backImg.png");
  }
  pf::AssetSource* inner_;
};

// Before the launch, which reads the title's pictures.
void useScreenPictures() {
  static ScreenPictures pictures(&pf::assets());
  pf::setAssets(&pictures);
}

bool openWindow(const Options& opt) {
  auto window = std::make_unique<pf::DesktopWindow>();
  std::string error;
  if (!window->open(opt.width, opt.height, "qv", pf::Director::shared()->view(), &error)) {
    std::fprintf(stderr, "qvrun: --window: %s; the run stays headless\n", error.c_str());
    return false;
  }
  g_window = std::move(window);
  pf::Director::shared()->setRenderer(g_window->renderer());
  pf::Director::shared()->addGraphicsReloadHook([] {
    if (g_window) g_window->renderer()->forgetTextures();
  });
  return true;
}

void closeWindow() {
  if (!g_window) return;
  pf::Director::shared()->setRenderer(nullptr);
  g_window.reset();
}

// Frames at 60 a second until the window is closed or the game ends.
void playInWindow() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  const auto frame = std::chrono::microseconds(16667);
  while (!g_windowClosed && !pf::Director::shared()->hasEnded()) {
    g_window->pollEvents(windowInput());
    Java_com_nuvoka_lib_QVRenderer_nativeRender(nullptr, nullptr);
    next += frame;
    auto now = clock::now();
    if (next > now)
      std::this_thread::sleep_for(next - now);
    else if (now - next > 10 * frame)
      next = now;  // far behind (a stall): no burst of frames to catch up
  }
}

void pumpWindow() {
  if (g_window) g_window->pollEvents(windowInput());
}

// The next frame drawn goes to DIR/name.
void shoot(const Options& opt, const std::string& name) {
  if (g_window && !opt.screenshots.empty())
    g_window->renderer()->requestScreenshot(opt.screenshots + "/" + name);
}
#else
void useScreenPictures() {}
bool openWindow(const Options&) {
  std::fprintf(
      stderr,
      "qvrun: --window: this build has no desktop window (SDL2 was not found); the run stays headless\n");
  return false;
}
void closeWindow() {}
void playInWindow() {}
void pumpWindow() {}
void shoot(const Options&, const std::string&) {}
#endif

const Options* g_options = nullptr;

// The phone's Java side as far as the start needs it: the activity records its calls, the social
// class gives a device id.
void provideHost(pf::FakeHost& host) {
  const char* activity = "com.nuvoka.lib.QVActivityBase";
  const char* social = "com.nuvoka.lib.FBConnectorBase";
  for (const char* m : {"setAD", "hideAdmob", "showReview", "showMoreApps"}) host.provide(activity, m, "()V");
  host.provide(social, "getUDID", "()Ljava/lang/String;",
               [](auto&) { return pf::HostValue::text("qvrun-udid"); });
  host.provide(social, "getDeviceInfo", "()Ljava/lang/String;",
               [](auto&) { return pf::HostValue::text("qvrun|headless"); });
  pf::setHost(&host);
}

std::string layerName() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  if (!s || s->children().empty()) return "none";
  pf::Node* layer = s->children().front();
  const char* n = typeid(*layer).name();
  while (*n >= '0' && *n <= '9') ++n;  // the mangled length prefix
  return n;
}

Title* runningTitle() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  return s && !s->children().empty() ? dynamic_cast<Title*>(s->children().front()) : nullptr;
}

class Run {
 public:
  Run(qvtest::GameServer* server, pf::FakeHost* host) : server_(server), host_(host) {}

  unsigned long long frame() const {
    return static_cast<unsigned long long>(pf::Director::shared()->frame());
  }

  // One frame through the renderer entry, then what changed.
  void step() {
    pumpWindow();
    Java_com_nuvoka_lib_QVRenderer_nativeRender(nullptr, nullptr);
    report();
  }

  void report() {
    if (server_) {
      auto seen = server_->requests();
      for (; served_ < seen.size(); ++served_) {
        const auto& batch = seen[served_].batch;
        std::string what;
        if (batch.is_object())
          for (auto& [key, c] : batch.items())
            if (c.is_object() && c.contains("a"))
              what += " " + c["a"].dump() + " " + c.value("p", nlohmann::json()).dump();
        std::printf("frame %4llu: server received%s\n", frame(), what.c_str());
      }
    }
    pf::Scene* scene = pf::Director::shared()->runningScene();
    if (scene != scene_) {
      std::printf("frame %4llu: scene %s on stage\n", frame(), layerName().c_str());
      scene_ = scene;
      titleTappable_ = false;
    }
    if (Title* t = runningTitle(); t && t->isWaitingForTap() && !titleTappable_) {
      titleTappable_ = true;
      std::printf("frame %4llu: title shows \"%s\" and takes a tap\n", frame(),
                  t->touchLabel()->string().c_str());
    }
    auto calls = host_->calls();
    for (; hostCalls_ < calls.size(); ++hostCalls_)
      if (calls[hostCalls_].cls == "com.nuvoka.lib.QVActivityBase" &&
          calls[hostCalls_].method != "getActivity")
        std::printf("frame %4llu: host asked to %s\n", frame(), calls[hostCalls_].method.c_str());
  }

  bool titleTappable() const { return titleTappable_; }

 private:
  qvtest::GameServer* server_;
  pf::FakeHost* host_;
  pf::Scene* scene_ = nullptr;  // compared only, never used
  bool titleTappable_ = false;
  std::size_t served_ = 0, hostCalls_ = 0;
};

constexpr int kServerTimeoutS = 5;
constexpr int kWaitMarginS = 5;

// Frames, with a rest between them, until done() holds or the seconds have passed on the wall
// clock (a loaded machine steps frames slowly, and the transfers run on the wall clock).
bool runUntil(Run& run, const std::function<bool()>& done, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    run.step();
    pf::sleepMs(5);
  }
  return true;
}

// ---- the play

// The scripted boxes run up to this row; the start rectangle of their seed lies above it.
constexpr int kBoxTop = 184;
long g_playSeed = 0;

long seedWithRectangleAtTheTop() {
  GameData* g = GameData::sharedGameData();
  for (long seed = 1; seed < 5000; ++seed) {
    g->resetGameData();
    srand48(seed);
    g->initStartRect();
    bool clear = true;
    for (int x = 2; x <= 159 && clear; ++x)
      for (int y = 2; y <= 186 && clear; ++y) clear = g->mapState[x][y] == mapEmpty;
    g->resetGameData();
    if (clear) return seed;
  }
  return 0;
}

pf::Scene* playScene() {
  srand48(g_playSeed);
  return Maingame::scene();
}

Maingame* runningPlay() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  return s && !s->children().empty() ? dynamic_cast<Maingame*>(s->children().front()) : nullptr;
}

char cellMark(int v) {
  return v == mapHeldArea ? '#' : v == mapHeldLine ? '-' : v == mapNewLine ? '+' : '.';
}

// The field cell by cell, top row first, for the window's screenshot check.
bool writeGrid(const std::string& path) {
  GameData* g = GameData::sharedGameData();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  for (int y = 215; y >= 1; --y) {
    std::string line;
    for (int x = 1; x <= 160; ++x) line += cellMark(g->mapState[x][y]);
    std::fprintf(f, "%s\n", line.c_str());
  }
  return std::fclose(f) == 0;
}

// The field, two cells a character across and four rows a line, top row first: Z the cursor,
// B the boss, + new line, - held line, # held area, . empty ground.
void printField() {
  GameData* g = GameData::sharedGameData();
  IntPoint z = g->getZephPoint(), b = g->getMainCumberPoint();
  for (int top = 215; top >= 1; top -= 4) {
    std::string line;
    for (int left = 1; left <= 160; left += 2) {
      int rank = 0;  // the most telling cell of the block
      for (int x = left; x < left + 2; ++x)
        for (int y = std::max(1, top - 3); y <= top; ++y) {
          IntPoint c(x, y);
          int v = g->mapState[x][y];
          int r = c == z             ? 5
                  : c == b           ? 4
                  : v == mapNewLine  ? 3
                  : v == mapHeldLine ? 2
                  : v == mapHeldArea ? 1
                                     : 0;
          rank = std::max(rank, r);
        }
      line += ".#-+BZ"[rank];
    }
    std::printf("  %s\n", line.c_str());
  }
}

class Player {
 public:
  explicit Player(Run* run) : run_(run) {}

  // Plays until the play has ended; false when it never did. The next scene follows within 5 s
  // (when it exists).
  bool play(bool random, long seed) {
    if (!waitFor([] { return runningPlay() && runningPlay()->isTouchEnabled(); }, 60 * 10)) return false;
    game_ = runningPlay();
    ui_ = game_->playUI();
    if (!ui_) return false;
    std::printf("frame %4llu: GO; the cursor stands at (%d, %d), the boss at (%d, %d)\n", run_->frame(),
                cursor().x, cursor().y, boss().x, boss().y);
    if (random)
      playRandomly(seed);
    else
      playBoxes();
    if (stoppedForShot_) return true;
    if (!waitFor([&] { return over(); }, 60 * (PlayUI::kPlaySeconds + 5))) return false;
    // The result follows three seconds after the end (and the death's frames).
    if (waitFor([] { return runningPlay() == nullptr; }, 60 * 5))
      std::printf("frame %4llu: the play has left the stage\n", run_->frame());
    return true;
  }

  bool stoppedForShot() const { return stoppedForShot_; }

 private:
  IntPoint cursor() const { return GameData::sharedGameData()->getZephPoint(); }
  IntPoint boss() const { return GameData::sharedGameData()->getMainCumberPoint(); }
  bool moving() const { return game_ && game_->zeph()->isMoving; }
  bool over() const { return !game_ || GameData::sharedGameData()->isPlayOver; }

  // Boxes drawn up from the bottom row, the first leaning on the left border.
  void playBoxes() {
    if (cursor().x != 1) {
      std::printf("frame %4llu: the boxes need the cursor on the left border; it waits\n", run_->frame());
      return;
    }
    // The boss stands aside above the boxes: its shock waves would cut the scripted lines short.
    if (CumberParent* cp = CumberParent::of(game_)) {
      cp->mainCumber()->stopMoving();
      cp->mainCumber()->setPosition(159, 371);
      *GameData::sharedGameData()->mainCumberPoint = IntPoint(80, 186);
      std::printf("frame %4llu: the boss stands aside at (80, 186) for the boxes\n", run_->frame());
    }
    if (!swipeUntil({0, -80}, [&] { return cursor().y == kBoxTop + 1; })) return;
    if (!swipeUntil({80, 0}, [&] { return cursor().x == 31; })) return;
    if (!swipeUntil({0, -80}, [&] { return cursor().y == 1 && !moving(); })) return;
    if (!g_options->screenshots.empty()) {
      shoot(*g_options, "play.ppm");
      frame();
      if (!writeGrid(g_options->screenshots + "/play_grid.txt")) return;
      std::printf("frame %4llu: screenshot of the play; the run stops here\n", run_->frame());
      stoppedForShot_ = true;
      return;
    }
    for (int left = 34; left < 160 && !over(); left += 32) {
      if (!swipeUntil({80, 0}, [&] { return cursor().x == left - 1; })) return;
      if (!swipeUntil({0, 80}, [&] { return cursor().y == kBoxTop - 1; })) return;
      bool last = left + 30 >= 160;  // runs into the right border
      if (!swipeUntil({80, 0}, [&] { return last ? !moving() : cursor().x == left + 29; })) return;
      if (!last && !swipeUntil({0, -80}, [&] { return !moving(); })) return;
    }
  }

  // A swipe in one of the four directions, then 20 to 79 frames, drawn from its own generator.
  void playRandomly(long seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    static const pf::Point kBy[4] = {{-80, 0}, {0, -80}, {80, 0}, {0, 80}};
    while (!over()) {
      swipe(kBy[rng() % 4]);
      int frames = 20 + static_cast<int>(rng() % 60);
      for (int i = 0; i < frames && !over(); ++i) frame();
    }
  }

  void frame() {
    run_->step();
    if (runningPlay() != game_) {  // the play has left the stage
      game_ = nullptr;
      ui_ = nullptr;
    }
    if (!ui_) return;
    if (game_->zeph()->isDying && !deathShown_) {
      deathShown_ = true;
      std::printf("frame %4llu: the cursor dies at (%d, %d); the boss stands at (%d, %d)\n", run_->frame(),
                  cursor().x, cursor().y, boss().x, boss().y);
    }
    if (ui_->playSeconds != shownSecond_ || ui_->lastPercentage != shownShare_) {
      shownSecond_ = ui_->playSeconds;
      shownShare_ = ui_->lastPercentage;
      std::printf("frame %4llu: clock %3d s, share %5.1f %%, score %s, gold won %s, boss at (%d, %d)\n",
                  run_->frame(), PlayUI::kPlaySeconds - ui_->playSeconds, double(ui_->lastPercentage) * 100,
                  ui_->scoreCounter()->targetText().c_str(), ui_->goldCounter()->targetText().c_str(),
                  boss().x, boss().y);
    }
  }

  bool waitFor(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  // One swipe from the field's middle, finger lifted, fed to the touch entries in pixels.
  void swipe(pf::Point by) {
    const pf::Point from{150, 200};
    pf::Point a = toWindow(from), b = toWindow(from + by);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, 0, a.x, a.y);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove(nullptr, nullptr, 0, b.x, b.y);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(nullptr, nullptr, 0, b.x, b.y);
  }

  bool swipeUntil(pf::Point by, const std::function<bool()>& done) {
    swipe(by);
    if (waitFor([&] { return over() || done(); }, 60 * 30)) return !over();
    std::printf("frame %4llu: the cursor did not get there (it stands at (%d, %d))\n", run_->frame(),
                cursor().x, cursor().y);
    return false;
  }

  // Design points to the window's pixels (origin top left), as a phone's touches come.
  static pf::Point toWindow(pf::Point p) {
    pf::View* view = pf::Director::shared()->view();
    pf::Rect vp = view->viewport();
    float s = view->scale();
    float yUp = vp.origin.y + p.y * s;
    return {vp.origin.x + p.x * s, view->frameSize().height - yUp};
  }

  Run* run_;
  bool stoppedForShot_ = false;
  Maingame* game_ = nullptr;  // null once the play has left the stage
  PlayUI* ui_ = nullptr;
  int shownSecond_ = -1;
  float shownShare_ = -1;
  bool deathShown_ = false;
};

int playStage(Run& run, const Options& opt) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  RaziDodeData* state = RaziDodeData::sharedInstance();
  const int c = opt.chapter, st = opt.stage;
  SelectedMapData::sharedInstance()->selectedChapter = c;
  SelectedMapData::sharedInstance()->selectedStage = st;
  g_playSeed = opt.seed;
  if (!g_playSeed) g_playSeed = !opt.randomPlayer && c == 1 && st == 1 ? seedWithRectangleAtTheTop() : 1;
  if (!g_playSeed) return 1;
  // What the stage-select start button does: a play starts only with a brush (or infinite
  // brushes), one brush spent, the stage stored, the results reset.
  bool infinite = hub->getBoolForKey(kDSH_Key_isBoughtInfinityBrush);
  if (!infinite && state->brushCount <= 0) {
    std::printf(
        "frame %4llu: no brush left (brushes %d): stage select would not start a play; the run stops\n",
        run.frame(), state->brushCount);
    return 0;
  }
  if (!infinite) {
    state->brushCount -= 1;
    hub->setIntegerForKey(kDSH_Key_brushCount, state->brushCount);
  }
  hub->setIntegerForKey(kDSH_Key_lastSelectedChapter, c);
  hub->setIntegerForKey(kDSH_Key_lastSelectedStage, c, st);
  state->setGameStart();
  state->nextScene = kSceneCode_play;
  Loading::overrideRoute(kSceneCode_play, &playScene);
  std::printf("frame %4llu: play chapter %d stage %d (seed %ld, %s); brushes %s\n", run.frame(), c, st,
              g_playSeed, opt.randomPlayer ? "a random player" : "the scripted boxes",
              infinite ? "infinite" : std::to_string(state->brushCount).c_str());
  pf::Director::shared()->replaceScene(Loading::scene());
  Player player(&run);
  bool ended = player.play(opt.randomPlayer, g_playSeed);
  if (player.stoppedForShot()) return 0;
  std::printf("final field:\n");
  printField();
  std::printf(
      "result: %s, %d stars, share %.1f %%, score %.0f, %d s; saved rank %d, next stage open %s, brushes %d, "
      "gold %d\n",
      state->isClear ? "cleared" : "not cleared", state->grade, double(state->percentage) * 100,
      double(state->score), state->playTime, hub->getIntegerForKey(kDSH_Key_stageRank, c, st),
      st < 5 && hub->getBoolForKey(kDSH_Key_stageOpened, c, st + 1) ? "yes" : "no",
      hub->getIntegerForKey(kDSH_Key_brushCount), hub->getIntegerForKey(kDSH_Key_savedGold));
  if (!ended) std::printf("the play never reached its end\n");
  return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, &opt)) return 2;
  g_options = &opt;
  if (opt.window && !opt.sizeGiven) {
    opt.width = 540;  // fits a desktop screen
    opt.height = 960;
  }
  pf::setLogToStderr(true);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // in step with the log lines on stderr

  std::string data = opt.data;
  if (data.empty()) {
    char tmpl[] = "/tmp/qvrun-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    data = tmpl;
  }
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec || !std::filesystem::is_directory(data, ec)) {
    std::fprintf(stderr, "qvrun: --data %s: the folder cannot be made (%s)\n", data.c_str(),
                 ec.message().c_str());
    return 2;
  }
  pf::Files::shared().setWritablePath(data);
  if (!opt.screenshots.empty()) {
    std::filesystem::create_directories(opt.screenshots, ec);
    if (ec || !std::filesystem::is_directory(opt.screenshots, ec)) {
      std::fprintf(stderr, "qvrun: --screenshots %s: the folder cannot be made\n", opt.screenshots.c_str());
      return 2;
    }
  }

  std::unique_ptr<qvtest::GameServer> server;
  if (opt.server.empty()) {
    server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
    if (!server->start()) {
      std::fprintf(stderr, "qvrun: the loopback game server did not start\n");
      return 1;
    }
    opt.server = server->base();
    std::printf("loopback game server at %s\n", opt.server.c_str());
  }
  pf::settings::set(pf::settings::kServerBase, opt.server);
  pf::settings::set(pf::settings::kServerTimeout, std::to_string(kServerTimeoutS));
  std::printf("save folder %s; a %d x %d pixel screen\n", data.c_str(), opt.width, opt.height);

  pf::FakeHost host;
  provideHost(host);
  Run run(server.get(), &host);

  if (opt.window) useScreenPictures();
  Java_com_nuvoka_lib_QVRenderer_nativeInit(nullptr, nullptr, opt.width, opt.height);
  bool windowed = opt.window && openWindow(opt);
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  std::printf("launched: screen scale %.4f, letterbox offset (%.2f, %.2f)\n", double(hub->screenScale),
              double(hub->letterboxOffset.width), double(hub->letterboxOffset.height));
  run.report();
  if (windowed && opt.screenshots.empty()) {
    std::printf("the window is open: drag to steer, Escape goes back, close the window to end\n");
    playInWindow();
    closeWindow();
    bool settledAtEnd = runUntil(
        run, [] { return Bramble::get()->pendingCount() == 0; }, kServerTimeoutS + kWaitMarginS);
    if (server) server->stop();
    return settledAtEnd ? 0 : 1;
  }

  // Frames until the title takes a tap; the server's answers arrive between frames, so give the
  // transfers a moment each frame. Whatever the server does, the client's time-out ends every
  // exchange in time; the wait gives it that long and a margin.
  auto settled = [&] { return run.titleTappable() && Bramble::get()->pendingCount() == 0; };
  runUntil(run, settled, kServerTimeoutS + kWaitMarginS);
  if (!run.titleTappable()) {
    std::printf("the title never became tappable\n");
    return 1;
  }
  if (!opt.screenshots.empty()) {
    shoot(opt, "title.ppm");
    run.step();
    std::printf("frame %4llu: screenshot of the title\n", run.frame());
  }
  RaziDodeData* state = RaziDodeData::sharedInstance();
  std::printf("state: rubies %d, gold %d, brushes %d, server time %lld, first launch %s\n",
              hub->getIntegerForKey(kDSH_Key_savedStar), hub->getIntegerForKey(kDSH_Key_savedGold),
              state->brushCount, static_cast<long long>(state->serverTime),
              state->isNotFirstExecute ? "no" : "yes");

  std::printf("frame %4llu: tap at the screen's centre\n", run.frame());
  float cx = opt.width / 2.0f, cy = opt.height / 2.0f;
  Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, 0, cx, cy);
  Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(nullptr, nullptr, 0, cx, cy);
  run.report();
  for (int i = 0; i < opt.seconds * 60; ++i) {
    run.step();
    if (i % 10 == 0) pf::sleepMs(1);
  }
  std::printf("frame %4llu: done\n", run.frame());
  int result = opt.play ? playStage(run, opt) : 0;
  // No worker may be left in an exchange while the process ends (the tap may have sent more).
  if (!runUntil(
          run, [] { return Bramble::get()->pendingCount() == 0; }, kServerTimeoutS + kWaitMarginS)) {
    std::printf("the server client still had an exchange under way\n");
    result = 1;
  }
  closeWindow();
  if (server) server->stop();
  return result;
}
