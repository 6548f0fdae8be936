// The enemies' share of a play frame, and whole headless play frames.
//
// BM_EnemyFrame: the enemy container alone on a stage, its boss walking the empty ground inside a
// held border, the moving stream of code 35 and a fan series of code 4 firing, and two rings of 12
// bullets standing for two minions' shots, topped up whenever one has gone (not timed). The live
// bullets are reported. Goal: under 1 % of a 16.7 ms frame in Release.
//
// BM_HeadlessPlayFrame: the whole play scene of chapter 2 stage 3 (the boss walks, charges and
// fires), the cursor standing on held ground; a play that ends is built again (not timed). Goal:
// 500 times real time or more, 30000 frames a second.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/game_makers.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/bullet_patterns.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemies/missile_unit.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/maingame.h"

namespace {

constexpr const char* kFile = "chapter2_basic_missile_1.png";

void stage(int chapter, int stage) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  RaziDodeData::sharedInstance()->isHardMode = chapter > 10;
}

int liveBullets(pf::Node* n) {
  int count = 0;
  for (pf::Node* c : n->children()) count += (dynamic_cast<MissileUnit*>(c) != nullptr) + liveBullets(c);
  return count;
}

void BM_EnemyFrame(benchmark::State& state) {
  pf::TestPlatform::Options options;
  options.draw = false;
  pf::TestPlatform tp(options);
  tp.director().setContentScaleFactor(2.0f);
  stage(2, 1);
  srand48(1);
  GameData& g = *GameData::sharedGameData();
  g.resetGameData();
  g.isPlayOver = false;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y)
      g.mapState[x][y] = x == 1 || x == 160 || y == 1 || y == 215 ? mapHeldLine : mapEmpty;
  *g.zephPoint = IntPoint(80, 1);  // on the held border: the bullets spend themselves on its barrier
  pf::Scene* scene = pf::Scene::create();
  CumberParent* cp = CumberParent::create();
  scene->addChild(cp);
  tp.director().runWithScene(scene);
  tp.step();
  MainCumber* boss = cp->mainCumber();
  boss->attackRate = 1 << 30;  // the attacks below are placed by hand
  boss->angerThreshold = 1 << 30;
  cp->startEnemies();
  MissileParent* mp = cp->missileParent();

  AP_Missile35* stream = nullptr;
  AP_Missile4* fans = nullptr;
  auto topUp = [&] {
    if (!stream || stream->isFinished()) {
      stream = AP_Missile35::create(kFile);
      mp->addChild(stream);
    }
    if (!fans || fans->isFinished()) {
      fans = AP_Missile4::create(boss->position(), 120, 15, 5, 50, 1.4f, kFile, {6, 6});
      mp->addChild(fans);
    }
    if (liveBullets(mp) < 100) {
      mp->addChild(AP_Missile2::create({60, 300}, 12, 1.2f, kFile, {6, 6}));
      mp->addChild(AP_Missile2::create({260, 120}, 12, 1.2f, kFile, {6, 6}));
    }
  };
  topUp();
  tp.step(120);
  int64_t bullets = 0;
  for (auto _ : state) {
    tp.step();
    state.PauseTiming();
    if (stream->frameCount >= stream->totalFrames) stream->stopFraming();
    bullets += liveBullets(mp);
    topUp();
    if (!boss->isScheduled(pf::sel(&MainCumber::moving))) boss->startMoving();
    state.ResumeTiming();
  }
  state.counters["live_bullets"] =
      benchmark::Counter(static_cast<double>(bullets) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnemyFrame);

void BM_HeadlessPlayFrame(benchmark::State& state) {
  pf::TestPlatform::Options options;
  options.draw = state.range(0) != 0;
  pf::TestPlatform tp(options);
  tp.director().setContentScaleFactor(2.0f);
  DataStorageHub::sharedInstance()->screenScale = 1.0f;
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_notFirstExecute, true);
  installGameMakers();  // the play's enemies, pet and item
  Maingame::resultMaker() = [] { return pf::Scene::create(); };
  Maingame::clearShowMaker() = [] { return pf::Scene::create(); };
  stage(2, 3);
  long seed = 1;
  Maingame* game = nullptr;
  auto build = [&] {
    GameData::sharedGameData()->resetGameData();
    RaziDodeData::sharedInstance()->setGameStart();
    srand48(seed++);
    pf::Scene* scene = Maingame::scene();
    game = static_cast<Maingame*>(scene->children().front());
    tp.director().runWithScene(scene);
    tp.stepUntil([&] { return game->isTouchEnabled(); }, 400);
  };
  build();
  int64_t plays = 1;
  for (auto _ : state) {
    tp.step();
    if (GameData::sharedGameData()->isPlayOver) {
      state.PauseTiming();
      build();
      ++plays;
      state.ResumeTiming();
    }
  }
  state.counters["plays"] = benchmark::Counter(static_cast<double>(plays));
  state.counters["times_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
  Maingame::resultMaker() = nullptr;
  Maingame::clearShowMaker() = nullptr;
}
BENCHMARK(BM_HeadlessPlayFrame)->Arg(0)->Arg(1)->ArgNames({"draw"});

}  // namespace
