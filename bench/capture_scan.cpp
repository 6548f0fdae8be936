// One capture scan with its rectangle rebuild, the work of the frame in which a line closes, side
// by side with one plain pass over the same field that reads, compares and writes every cell (the
// floor any scan stands on). Each row reports both per field and their ratio:
//   scan_us   the scan of one field, rectangles and messages included
//   pass_us   the plain pass over the same field
//   ratio     scan_us / pass_us
//   scan_median_us, pass_median_us, median_ratio: the same for the field in the middle
// Fields: an empty one (the boss's region floods the whole field), a half-captured one with a
// pocket to take, a lattice of small held islands, and two seeded families of 31 each: fields as a
// play leaves them (a start shape, captures and crashed cells, with the next line just closed) and
// held-island patterns, and both together.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <variant>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/object.h"
#include "platform/testing/test_platform.h"
#include "play/field_view.h"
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

struct Field {
  field::Grid grid;
  IntPoint boss;
};

using Build = std::vector<Field> (*)(GameData&, MapScanner&);

Field snapshot(GameData& g) {
  Field f;
  std::memcpy(f.grid, g.mapState, sizeof(field::Grid));
  f.boss = g.getMainCumberPoint();
  return f;
}

// The empty cell nearest the middle along the middle column, as the boss stands on open ground.
void placeBoss(GameData& g) {
  *g.mainCumberPoint = IntPoint(-1, -1);
  for (int d = 0; d < 108; ++d)
    for (int y : {108 + d, 108 - d})
      for (int x : {80, 40, 120})
        if (g.mainCumberPoint->x < 0 && field::inPlayArea(x, y) && g.mapState[x][y] == mapEmpty)
          *g.mainCumberPoint = IntPoint(x, y);
}

std::vector<Field> emptyField(GameData& g, MapScanner&) {
  g.resetGameData();
  *g.mainCumberPoint = IntPoint(80, 108);
  return {snapshot(g)};
}

std::vector<Field> halfField(GameData& g, MapScanner&) {
  g.resetGameData();
  for (int x = 1; x <= 80; ++x)
    for (int y = 1; y <= 215; ++y) g.mapState[x][y] = x == 80 ? mapHeldLine : mapHeldArea;
  // A new line from the held edge around a 40 x 60 pocket.
  for (int x = 81; x <= 120; ++x) g.mapState[x][50] = g.mapState[x][110] = mapNewLine;
  for (int y = 50; y <= 110; ++y) g.mapState[120][y] = mapNewLine;
  *g.mainCumberPoint = IntPoint(140, 200);
  return {snapshot(g)};
}

std::vector<Field> islandField(GameData& g, MapScanner&) {
  g.resetGameData();
  for (int x = 2; x <= 159; x += 2)
    for (int y = 2; y <= 214; y += 2) g.mapState[x][y] = mapHeldLine;
  *g.mainCumberPoint = IntPoint(81, 109);
  return {snapshot(g)};
}

// A closed line: the empty cells of a rectangle's outline that leans on held ground.
bool drawLine(GameData& g, std::mt19937& rng) {
  for (int tries = 0; tries < 200; ++tries) {
    int x0 = 1 + static_cast<int>(rng() % 150), y0 = 1 + static_cast<int>(rng() % 205);
    int w = 6 + static_cast<int>(rng() % 50), h = 6 + static_cast<int>(rng() % 70);
    int x1 = std::min(x0 + w, 160), y1 = std::min(y0 + h, 215);
    int held = 0, open = 0;
    for (int x = x0; x <= x1; ++x)
      for (int y : {y0, y1}) (field::isHeld(g.mapState[x][y]) ? held : open) += 1;
    for (int y = y0; y <= y1; ++y)
      for (int x : {x0, x1}) (field::isHeld(g.mapState[x][y]) ? held : open) += 1;
    if (held == 0 || open < 10) continue;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if ((x == x0 || x == x1 || y == y0 || y == y1) && g.mapState[x][y] == mapEmpty)
          g.mapState[x][y] = mapNewLine;
    return true;
  }
  return false;
}

std::vector<Field> playerFields(GameData& g, MapScanner& scanner) {
  std::vector<Field> out;
  for (unsigned seed = 1; seed <= 31; ++seed) {
    std::mt19937 rng(seed);
    srand48(seed);
    g.resetGameData();
    g.setStartMap(1 + static_cast<int>(seed % 8));
    placeBoss(g);
    // Earlier captures, each followed by a few crashed cells, then the line that closes now.
    for (int captures = static_cast<int>(seed % 12); captures > 0; --captures) {
      if (!drawLine(g, rng)) break;
      scanner.scanMap();
      for (int c = static_cast<int>(rng() % 30); c > 0; --c) {
        int x = 1 + static_cast<int>(rng() % 160), y = 1 + static_cast<int>(rng() % 215);
        if (field::isHeld(g.mapState[x][y])) g.mapState[x][y] = mapEmpty;
      }
      placeBoss(g);
    }
    drawLine(g, rng);
    out.push_back(snapshot(g));
  }
  return out;
}

std::vector<Field> heldIslands(GameData& g, MapScanner&) {
  std::vector<Field> out;
  for (unsigned seed = 1; seed <= 31; ++seed) {
    std::mt19937 rng(seed * 7919);
    g.resetGameData();
    int step = 2 + static_cast<int>(rng() % 7);
    int size = 1 + static_cast<int>(rng() % static_cast<unsigned>(step - 1));
    for (int x = 1 + static_cast<int>(rng() % step); x <= 160; x += step)
      for (int y = 1 + static_cast<int>(rng() % step); y <= 215; y += step)
        if (rng() % 10)
          for (int i = x; i < x + size && i <= 160; ++i)
            for (int j = y; j < y + size && j <= 215; ++j)
              g.mapState[i][j] =
                  i == x || j == y || i == x + size - 1 || j == y + size - 1 ? mapHeldLine : mapHeldArea;
    drawLine(g, rng);
    placeBoss(g);
    out.push_back(snapshot(g));
  }
  return out;
}

// The floor: every play cell read, compared and written once.
void onePass(field::Grid& grid) {
  for (int x = field::kMinX; x <= field::kMaxX; ++x)
    for (int y = field::kMinY; y <= field::kMaxY; ++y) {
      int v = grid[x][y];
      grid[x][y] = v == mapNewLine ? mapHeldLine : v;
    }
}

void runScan(benchmark::State& state, Build build) {
  using Clock = std::chrono::steady_clock;
  pf::setLogToStderr(false);
  pf::TestPlatform::Options options;
  options.draw = false;
  pf::TestPlatform platform(options);
  GameData& g = *GameData::sharedGameData();
  g.resetGameData();
  pf::Ref<MapScanner> scanner(MapScanner::create());
  pf::Ref<Hud> hud(new Hud);
  hud->release();
  auto listen = [&] {
    bool ui = g.regBlock(HubBlock::UI, hud.get(),
                         {pf::sel(&Hud::addScore), pf::sel(&Hud::setPercentage), std::monostate{},
                          std::monostate{}, std::monostate{}, std::monostate{}});
    bool ms = g.regBlock(HubBlock::MS, scanner.get(),
                         {pf::sel(&MapScanner::scanMap), pf::sel(&MapScanner::resetRects)});
    if (!ui || !ms) state.SkipWithError("the hub refused a block");
  };
  std::vector<Field> fields = build(g, *scanner);  // may reset the hub
  listen();

  double scanSeconds = 0, passSeconds = 0;
  double rects = 0, score = 0, share = 0;
  std::vector<double> scanOf(fields.size()), passOf(fields.size());
  for (auto _ : state) {
    double scanned = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      Field& f = fields[i];
      std::memcpy(g.mapState, f.grid, sizeof(field::Grid));
      *g.mainCumberPoint = f.boss;
      auto t0 = Clock::now();
      scanner->scanMap();
      auto t1 = Clock::now();
      benchmark::DoNotOptimize(g.mapState);
      std::memcpy(g.mapState, f.grid, sizeof(field::Grid));
      auto t2 = Clock::now();
      onePass(g.mapState);
      benchmark::ClobberMemory();
      auto t3 = Clock::now();
      double scan = std::chrono::duration<double>(t1 - t0).count();
      double pass = std::chrono::duration<double>(t3 - t2).count();
      scanned += scan;
      passSeconds += pass;
      scanOf[i] += scan;
      passOf[i] += pass;
      rects += static_cast<double>(scanner->visibleSprite()->plainRects().size());
      score += hud->score;
      share += hud->share;
    }
    scanSeconds += scanned;
    state.SetIterationTime(scanned / static_cast<double>(fields.size()));
  }
  double runs = static_cast<double>(state.iterations()) * static_cast<double>(fields.size());
  state.counters["fields"] = static_cast<double>(fields.size());
  state.counters["scan_us"] = scanSeconds / runs * 1e6;
  state.counters["pass_us"] = passSeconds / runs * 1e6;
  state.counters["ratio"] = scanSeconds / passSeconds;
  // The field in the middle: the median of the per-field times.
  auto median = [&](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2) / static_cast<double>(state.iterations()) * 1e6;
  };
  state.counters["scan_median_us"] = median(scanOf);
  state.counters["pass_median_us"] = median(passOf);
  state.counters["median_ratio"] = median(scanOf) / median(passOf);
  state.counters["rects"] = rects / runs;
  state.counters["score"] = score / runs;
  state.counters["held_share"] = share / runs;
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
void BM_ScanPlayerFields(benchmark::State& state) {
  runScan(state, playerFields);
}
void BM_ScanHeldIslandPatterns(benchmark::State& state) {
  runScan(state, heldIslands);
}
std::vector<Field> sixtyTwoFields(GameData& g, MapScanner& scanner) {
  std::vector<Field> all = playerFields(g, scanner);
  std::vector<Field> islands = heldIslands(g, scanner);
  all.insert(all.end(), islands.begin(), islands.end());
  return all;
}
void BM_ScanSixtyTwoFields(benchmark::State& state) {
  runScan(state, sixtyTwoFields);
}

}  // namespace

BENCHMARK(BM_ScanEmptyField)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanHalfCapturedField)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanManyIslands)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanPlayerFields)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanHeldIslandPatterns)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanSixtyTwoFields)->UseManualTime()->Unit(benchmark::kMicrosecond);
