// One capture scan with its rectangle rebuild, the work of the frame in which a line closes, on
// three fields: an empty one (the boss's region floods the whole field), a half-captured one
// with a pocket to take, and many small held islands (one rectangle per island).
#include <benchmark/benchmark.h>

#include <cstring>
#include <variant>

#include "platform/base/log.h"
#include "platform/base/object.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/map_scanner.h"
#include "play/visible_sprite.h"

namespace {

// Keeps what the scan reports, as the HUD would.
class Hud : public pf::Object {
 public:
  int score = 0;
  float share = 0;
  void addScore(int s) { score = s; }
  void setPercentage(float p) { share = p; }
};

using Grid = int[GameData::kMapWidth][GameData::kMapHeight];

void emptyField(GameData& g) {
  g.resetGameData();
  *g.mainCumberPoint = IntPoint(80, 108);
}

void halfField(GameData& g) {
  g.resetGameData();
  for (int x = 1; x <= 80; ++x)
    for (int y = 1; y <= 215; ++y) g.mapState[x][y] = x == 80 ? mapHeldLine : mapHeldArea;
  // A new line from the held edge around a 40 x 60 pocket.
  for (int x = 81; x <= 120; ++x) g.mapState[x][50] = g.mapState[x][110] = mapNewLine;
  for (int y = 50; y <= 110; ++y) g.mapState[120][y] = mapNewLine;
  *g.mainCumberPoint = IntPoint(140, 200);
}

void islandField(GameData& g) {
  g.resetGameData();
  for (int x = 2; x <= 159; x += 2)
    for (int y = 2; y <= 214; y += 2) g.mapState[x][y] = mapHeldLine;
  *g.mainCumberPoint = IntPoint(81, 109);
}

void runScan(benchmark::State& state, void (*build)(GameData&)) {
  pf::setLogToStderr(false);
  pf::TestPlatform::Options options;
  options.draw = false;
  pf::TestPlatform platform(options);
  GameData& g = *GameData::sharedGameData();
  build(g);
  static Grid start;
  std::memcpy(start, g.mapState, sizeof(Grid));
  pf::Ref<MapScanner> scanner(MapScanner::create());
  pf::Ref<Hud> hud(new Hud);
  hud->release();
  g.regBlock(HubBlock::UI, hud.get(),
             {pf::sel(&Hud::addScore), pf::sel(&Hud::setPercentage), std::monostate{}, std::monostate{},
              std::monostate{}, std::monostate{}});

  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(g.mapState, start, sizeof(Grid));
    state.ResumeTiming();
    scanner->scanMap();
    benchmark::DoNotOptimize(g.mapState);
  }
  state.counters["cells"] =
      benchmark::Counter(GameData::kPlayCells, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rects"] = static_cast<double>(scanner->visibleSprite()->rects().size());
  state.counters["score"] = hud->score;
  state.counters["held_share"] = hud->share;
  g.withdrawAll();
}

void BM_ScanEmptyField(benchmark::State& state) {
  runScan(state, emptyField);
}
void BM_ScanHalfCapturedField(benchmark::State& state) {
  runScan(state, halfField);
}
void BM_ScanManyIslands(benchmark::State& state) {
  runScan(state, islandField);
}

}  // namespace

BENCHMARK(BM_ScanEmptyField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanHalfCapturedField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanManyIslands)->Unit(benchmark::kMicrosecond);
