// The headless run: the library driven through its native entries the way a phone's host drives
// it, against the loopback game server (started here unless --server names another), up to the
// title's tap and a few seconds past it. Prints what happens, frame by frame. Then it plays a
// stage (chapter 1 stage 1 unless asked) through the loading scene against the real boss, steered
// only by swipes fed to the touch entries: the scripted boxes drawn up from the bottom row, or a
// seeded random player. It prints the clock, the share, the score, the gold and the boss's cell
// each second, the cursor's death, the final field as text and the result.
//
//   qvrun [--server URL] [--data DIR] [--size WxH] [--seconds N] [--no-play]
//         [--chapter N] [--stage N] [--seed N] [--player swipes|random]
//
// --data keeps the save and the server identity in DIR, so a second run is a second launch.
// --seed seeds the play's random draws (and the random player); without it the scripted swipes
// get a seed that puts the start rectangle at the top, out of the boxes' way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/renderer_entries.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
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
#include "platform/storage/files.h"
#include "platform/sys/threads.h"
#include "play/game_data.h"
#include "play/hud_counters.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"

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
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--server" && v) {
      o->server = v, ++i;
    } else if (a == "--data" && v) {
      o->data = v, ++i;
    } else if (a == "--size" && v && std::sscanf(v, "%dx%d", &o->width, &o->height) == 2) {
      ++i;
    } else if (a == "--seconds" && v) {
      o->seconds = std::atoi(v), ++i;
    } else if (a == "--no-play") {
      o->play = false;
    } else if (a == "--chapter" && v) {
      o->chapter = std::atoi(v), ++i;
    } else if (a == "--stage" && v) {
      o->stage = std::atoi(v), ++i;
    } else if (a == "--seed" && v) {
      o->seed = std::atol(v), ++i;
    } else if (a == "--player" && v && (std::strcmp(v, "swipes") == 0 || std::strcmp(v, "random") == 0)) {
      o->randomPlayer = std::strcmp(v, "random") == 0, ++i;
    } else {
      std::fprintf(stderr,
                   "usage: qvrun [--server URL] [--data DIR] [--size WxH] [--seconds N] [--no-play]\n"
                   "             [--chapter 1-20] [--stage 1-5] [--seed N] [--player swipes|random]\n");
      return false;
    }
  }
  return o->width > 0 && o->height > 0 && o->seconds >= 0 && o->chapter >= 1 && o->chapter <= 20 &&
         o->stage >= 1 && o->stage <= 5;
}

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
    if (!waitFor([&] { return over(); }, 60 * (PlayUI::kPlaySeconds + 5))) return false;
    // The result follows three seconds after the end (and the death's frames).
    if (waitFor([] { return runningPlay() == nullptr; }, 60 * 5))
      std::printf("frame %4llu: the play has left the stage\n", run_->frame());
    return true;
  }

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
    if (!swipeUntil({0, -80}, [&] { return cursor().y == kBoxTop + 1; })) return;
    if (!swipeUntil({80, 0}, [&] { return cursor().x == 31; })) return;
    if (!swipeUntil({0, -80}, [&] { return cursor().y == 1 && !moving(); })) return;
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
  // What the stage-select start button does: one brush spent, the stage stored, the results reset.
  state->brushCount -= 1;
  hub->setIntegerForKey(kDSH_Key_brushCount, state->brushCount);
  hub->setIntegerForKey(kDSH_Key_lastSelectedChapter, c);
  hub->setIntegerForKey(kDSH_Key_lastSelectedStage, c, st);
  state->setGameStart();
  state->nextScene = kSceneCode_play;
  Loading::overrideRoute(kSceneCode_play, &playScene);
  std::printf("frame %4llu: play chapter %d stage %d (seed %ld, %s); brushes %d\n", run.frame(), c, st,
              g_playSeed, opt.randomPlayer ? "a random player" : "the scripted boxes", state->brushCount);
  pf::Director::shared()->replaceScene(Loading::scene());
  Player player(&run);
  bool ended = player.play(opt.randomPlayer, g_playSeed);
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
  pf::setLogToStderr(true);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // in step with the log lines on stderr

  std::string data = opt.data;
  if (data.empty()) {
    char tmpl[] = "/tmp/qvrun-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    data = tmpl;
  }
  std::filesystem::create_directories(data);
  pf::Files::shared().setWritablePath(data);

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
  pf::settings::set(pf::settings::kServerTimeout, "5");
  std::printf("save folder %s; a %d x %d pixel screen\n", data.c_str(), opt.width, opt.height);

  pf::FakeHost host;
  provideHost(host);
  Run run(server.get(), &host);

  Java_com_nuvoka_lib_QVRenderer_nativeInit(nullptr, nullptr, opt.width, opt.height);
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  std::printf("launched: screen scale %.4f, letterbox offset (%.2f, %.2f)\n", double(hub->screenScale),
              double(hub->letterboxOffset.width), double(hub->letterboxOffset.height));
  run.report();

  // Frames until the title takes a tap; the server's answers arrive between frames, so give the
  // transfers a moment each frame (bounded: the client's own time-out ends a silent server).
  auto settled = [&] { return run.titleTappable() && Bramble::get()->pendingCount() == 0; };
  for (int i = 0; i < 60 * 20 && !settled(); ++i) {
    run.step();
    pf::sleepMs(5);
  }
  if (!run.titleTappable()) {
    std::printf("the title never became tappable\n");
    return 1;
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
  if (server) server->stop();
  return result;
}
