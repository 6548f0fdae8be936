// A play: a byte string becomes a seeded stage (chapter, stage, the boss's cell, the random
// seed) and a sequence of touches, back keys, dialog answers and frames fed to the play scene.
// After every capture the grid holds only settled values and the reveal rectangles cover every
// held cell exactly once and nothing else; when the scene has left, no hub registration, timer,
// action or touch handler of the play is left behind.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/alert_engine.h"
#include "app/game_makers.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "net/bramble.h"
#include "platform/base/log.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/map_scanner.h"
#include "play/play_ui.h"
#include "play/visible_sprite.h"

namespace {

constexpr int kExitDialogTag = 1;

[[noreturn]] void fault(const char* what, int frame, const std::string& detail = "") {
  std::fprintf(stderr, "play: %s at frame %d %s\n", what, frame, detail.c_str());
  std::abort();
}

// QV_FUZZ_TRACE=1 prints the stage and every step of a run, to turn a crash into a test.
bool tracing() {
  static const bool on = std::getenv("QV_FUZZ_TRACE") != nullptr;
  return on;
}
#define TRACE(...)                                    \
  do {                                                \
    if (tracing()) std::fprintf(stderr, __VA_ARGS__); \
  } while (0)

// The cells around (cx, cy), top row first: the values as digits, '*' for the cursor, 'B' the boss.
void printAround(int cx, int cy) {
  GameData* data = GameData::sharedGameData();
  for (int y = std::min(cy + 6, 216); y >= std::max(cy - 6, 0); --y) {
    std::fprintf(stderr, "%4d ", y);
    for (int x = std::max(cx - 12, 0); x <= std::min(cx + 12, 161); ++x) {
      IntPoint p(x, y);
      int v = data->mapState[x][y];
      char c = p == data->getZephPoint()         ? '*'
               : p == data->getMainCumberPoint() ? 'B'
               : v < 0                           ? '-'
                                                 : char('0' + v);
      std::fputc(c, stderr);
    }
    std::fputc('\n', stderr);
  }
}

pf::Scene* emptyScene() {
  return pf::Scene::create();
}

// The settled grid and the rectangles over it, in one pass over the cells. Neither traced for
// coverage nor instrumented by the sanitizers: it runs many times a play, its loops would swamp the
// fuzzer with features of the check itself, and it only reads the grid and a list of numbers.
__attribute__((no_sanitize("coverage", "address", "undefined"))) void checkField(Maingame* game, int frame) {
  GameData* data = GameData::sharedGameData();
  static int covered[GameData::kMapWidth][GameData::kMapHeight];
  std::memset(covered, 0, sizeof covered);
  for (const IntRect& r : game->mapScanner()->visibleSprite()->rects()) {
    int x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (x % 2 || y % 2 || w % 2 || h % 2 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > 320 || y + h > 430)
      fault("a reveal rectangle off the cells", frame,
            std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h));
    for (int cx = x / 2 + 1; cx <= (x + w) / 2; ++cx)
      for (int cy = y / 2 + 1; cy <= (y + h) / 2; ++cy) ++covered[cx][cy];
  }
  for (int x = 0; x < GameData::kMapWidth; ++x)
    for (int y = 0; y < GameData::kMapHeight; ++y) {
      int v = data->mapState[x][y];
      bool ring = x == 0 || y == 0 || x == GameData::kMapWidth - 1 || y == GameData::kMapHeight - 1;
      if (ring ? v != mapOutline : (v < mapEmpty || v > mapNewLine))
        fault("an unsettled cell", frame,
              std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(v));
      int want = !ring && (v == mapHeldLine || v == mapHeldArea) ? 1 : 0;
      if (covered[x][y] != want) {
        if (tracing()) {
          printAround(x, y);
          int held = 0;
          for (int hx = 1; hx <= 160; ++hx)
            for (int hy = 1; hy <= 215; ++hy)
              held += data->mapState[hx][hy] == mapHeldLine || data->mapState[hx][hy] == mapHeldArea;
          std::fprintf(stderr, "held %d, cursor %d,%d\n", held, data->getZephPoint().x,
                       data->getZephPoint().y);
        }
        fault("reveal rectangles do not cover exactly the held cells", frame,
              std::to_string(x) + "," + std::to_string(y) + " covered " + std::to_string(covered[x][y]));
      }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pf::setLogToStderr(false);
  installGameMakers();  // the play's enemies, pet and item, as the launch installs them
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider in(bytes, size);
  pf::TestPlatform::Options options;
  options.draw = false;
  pf::TestPlatform tp(options);
  const size_t baseline[] = {tp.director().scheduler().timerCount(), tp.director().actions().count(),
                             tp.director().touches().count()};
  // The host can show the back key's dialog.
  tp.host().provide("com.nuvoka.lib.QVActivityBase", "addDoubleDialog",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");

  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->setBoolForKey(kDSH_Key_notFirstExecute, true);  // the shared state asks the server nothing
  hub->setIntegerForKey(kDSH_Key_brushCount, 1);
  RaziDodeData::sharedInstance()->setGameStart();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  map->selectedChapter = in.ConsumeIntegralInRange<int>(1, 20);
  map->selectedStage = in.ConsumeIntegralInRange<int>(1, 5);
  GameData* data = GameData::sharedGameData();
  data->resetGameData();
  if (in.ConsumeBool())
    *data->mainCumberPoint =
        IntPoint(in.ConsumeIntegralInRange<int>(1, 160), in.ConsumeIntegralInRange<int>(1, 215));
  uint32_t seed = in.ConsumeIntegral<uint32_t>();
  srand48(seed);
  TRACE("stage %d-%d boss %d,%d seed %u\n", map->selectedChapter, map->selectedStage,
        data->getMainCumberPoint().x, data->getMainCumberPoint().y, seed);

  pf::Ref<pf::Scene> scene(Maingame::scene());
  if (!scene) fault("no play scene", 0);
  auto* game = static_cast<Maingame*>(scene->children().front());
  if (!game->mapScanner() || !game->mapScanner()->visibleSprite()) fault("a play without its scanner", 0);
  Maingame::clearShowMaker() = &emptyScene;
  Maingame::resultMaker() = &emptyScene;
  PlayUI::homeMaker() = &emptyScene;  // going home leaves the play, as the loading scene would
  tp.director().runWithScene(scene.get());
  tp.step();  // the scene enters

  int frame = 1;
  // The field is checked after every frame whose capture or rebuild showed (the score, the share or
  // the rectangles changed), and every 64th frame.
  auto shown = [&] {
    PlayUI* ui = game->playUI();
    const auto& rects = game->mapScanner()->visibleSprite()->rects();
    return std::tuple(ui ? ui->scoreValue() : 0, ui ? ui->lastPercentage : 0.0f, rects.size(),
                      rects.empty() ? IntRect() : rects.front());
  };
  auto last = shown();
  checkField(game, frame);
  auto step = [&](int frames) {
    for (int i = 0; i < frames && tp.director().runningScene() == scene.get(); ++i) {
      tp.step();
      ++frame;
      if (tp.director().runningScene() != scene.get()) break;  // left: its teardown resets the grid
      auto now = shown();
      if (now != last || frame % 64 == 0) checkField(game, frame);
      last = now;
    }
  };
  // The READY/GO count, unless the input wants to touch during it.
  if (in.ConsumeBool()) {
    TRACE("the count: %d frames\n", Maingame::kPlayFrame + 2);
    step(Maingame::kPlayFrame + 2);
  }

  for (int op = 0; op < 48 && in.remaining_bytes() > 0 && tp.director().runningScene() == scene.get(); ++op) {
    int id = in.ConsumeIntegralInRange<int>(0, 1);
    pf::Point at(static_cast<float>(in.ConsumeIntegralInRange<int>(-10, 330)),
                 static_cast<float>(in.ConsumeIntegralInRange<int>(-10, 490)));
    int kind = in.ConsumeIntegralInRange<int>(0, 7);
    if (tracing()) {
      int held = 0;
      for (int x = 1; x <= 160; ++x)
        for (int y = 1; y <= 215; ++y)
          held += data->mapState[x][y] == mapHeldLine || data->mapState[x][y] == mapHeldArea;
      TRACE("frame %d cursor %d,%d held %d rects %zu: op %d touch %d at %.0f,%.0f", frame,
            data->getZephPoint().x, data->getZephPoint().y, held,
            game->mapScanner()->visibleSprite()->rects().size(), kind, id, at.x, at.y);
    }
    switch (kind) {
      case 0:
      case 1: {  // a swipe, finger lifted or still down
        pf::Point by(static_cast<float>(in.ConsumeIntegralInRange<int>(-120, 120)),
                     static_cast<float>(in.ConsumeIntegralInRange<int>(-120, 120)));
        tp.touchDown(at, id);
        tp.touchMove(at + by, id);
        bool up = in.ConsumeBool();
        if (up) tp.touchUp(at + by, id);
        TRACE(" by %.0f,%.0f%s", by.x, by.y, up ? " up" : "");
        break;
      }
      case 2:
        tp.touchMove(at, id);
        break;
      case 3:
        tp.touchUp(at, id);
        break;
      case 4:
        tp.touchCancel(at, id);
        break;
      case 5:
        tp.tap(at, id);
        break;
      case 6:  // the back key's dialog, answered at once or later
        tp.backKey();
        if (in.ConsumeBool()) {
          int button = in.ConsumeIntegralInRange(0, 1);
          TRACE(" answered %d", button);
          AlertEngine::sharedInstance()->doAction(kExitDialogTag, button);
        }
        break;
      case 7:
        break;
    }
    int frames = in.ConsumeIntegralInRange<int>(1, 40);
    TRACE(", %d frames\n", frames);
    step(frames);
  }
  // Played on to an end of a kind: a lifted finger and a second and a half.
  tp.touchUp({160, 200}, 0);
  tp.touchUp({160, 200}, 1);
  step(90);

  // The play leaves the stage; its nodes are kept here to see that nothing else holds one.
  // Whatever the play went on to (a result, the loading scene of a way home) leaves as well.
  tp.director().replaceScene(emptyScene());
  tp.step(3);
  while (AlertEngine::sharedInstance()->openDialogs() > 0)
    AlertEngine::sharedInstance()->doAction(kExitDialogTag, 1);
  scene = nullptr;  // the last reference: the play's tree goes now
  tp.step();
  for (int b = 0; b < kHubBlockCount; ++b)
    if (data->receiver(static_cast<HubBlock>(b)))
      fault("a hub registration left behind", frame, std::to_string(b));
  // Nothing of the play may still be timed, animated or touched by the engine (a node kept alive
  // by no one at all is a leak the sanitizer reports).
  pf::Director& director = tp.director();
  // The server client's completion pass runs for the whole process once the play set it up.
  size_t timers =
      director.scheduler().timerCount() -
      (director.scheduler().isScheduled(Bramble::get(), pf::sel(&Bramble::receivedCommand)) ? 1 : 0);
  if (timers != baseline[0] || director.actions().count() != baseline[1] ||
      director.touches().count() != baseline[2])
    fault("the engine still holds part of the play", frame,
          std::to_string(timers) + " timers, " + std::to_string(director.actions().count()) + " actions, " +
              std::to_string(director.touches().count()) + " touch handlers");
  Maingame::clearShowMaker() = nullptr;
  Maingame::resultMaker() = nullptr;
  PlayUI::homeMaker() = nullptr;
  pf::clearLogRecords();
  return 0;
}
