// The cost of one play frame while the cursor draws: the whole play scene (its start shape, the
// scanner, the line and the cursor) stepping one frame with the cursor drawing straight up from the
// bottom row. When the line reaches the top it is cleared and drawing starts again (not timed).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/game_makers.h"
#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/path_manager.h"
#include "play/zeph.h"

namespace {

void restart(GameData& g, Maingame& game) {
  Zeph& z = *game.zeph();
  game.pathManager()->cleanPath();
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) g.mapState[x][y] = y == 1 ? mapHeldLine : mapEmpty;
  z.drawIntent = false;
  z.setZephState(zephStateNormal);
  *g.zephPoint = IntPoint(80, 1);
  z.setPosition(Zeph::cellPoint(IntPoint(80, 1)));
  z.changeDirection(directionUp, directionRight);
}

void BM_PlayFrameDrawing(benchmark::State& state) {
  pf::TestPlatform::Options options;
  options.draw = state.range(0) != 0;
  pf::TestPlatform tp(options);
  tp.director().setContentScaleFactor(2.0f);
  DataStorageHub::sharedInstance()->screenScale = 1.0f;
  installGameMakers();  // the play's enemies, pet and item
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  srand48(1);
  GameData& g = *GameData::sharedGameData();
  g.resetGameData();
  pf::Scene* scene = Maingame::scene();
  auto* game = static_cast<Maingame*>(scene->children().front());
  tp.director().runWithScene(scene);
  tp.stepUntil([&] { return game->isTouchEnabled(); }, 400);
  restart(g, *game);

  int64_t cells = 0;
  IntPoint last = g.getZephPoint();
  for (auto _ : state) {
    tp.step();
    IntPoint now = g.getZephPoint();
    if (!(now == last)) ++cells;
    last = now;
    if (!game->zeph()->isMoving) {
      state.PauseTiming();
      restart(g, *game);
      last = g.getZephPoint();
      state.ResumeTiming();
    }
  }
  state.counters["cells_drawn"] = benchmark::Counter(static_cast<double>(cells));
  state.counters["cells_per_frame"] =
      benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayFrameDrawing)->Arg(0)->Arg(1)->ArgNames({"draw"});

}  // namespace
