// The cost of one frame of a busy scene: 2,000 nodes, each running an action and a timer.
#include <benchmark/benchmark.h>

#include "platform/actions/actions.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

namespace {

struct Busy : pf::Node {
  int ticks = 0;
  void tick(float) { ++ticks; }
};

// The second argument of addChild cycles through -3 to 3 (i = 0 gives -3, i = 6 gives 3), so
// neighbours never share a value.
void buildScene(pf::TestPlatform& tp, int count) {
  pf::Scene* scene = pf::Scene::create();
  for (int i = 0; i < count; ++i) {
    auto* n = pf::createWith<Busy>();
    n->setPosition(float(i % 320), float(i / 320));
    n->schedule(pf::sel(&Busy::tick));
    // The two moves cancel out, so a node is back at its start after each second and the load
    // stays the same however long the run is.
    n->runAction(pf::RepeatForever::create(
        pf::Sequence::create({pf::MoveBy::create(0.5f, {10, 0}), pf::MoveBy::create(0.5f, {-10, 0})})));
    scene->addChild(n, i % 7 - 3);
  }
  tp.director().runWithScene(scene);
  // Takes the first frame here, outside the timed loop.
  tp.step();
}

void BM_FrameOfBusyScene(benchmark::State& state) {
  pf::TestPlatform::Options options;
  options.draw = state.range(1) != 0;
  pf::TestPlatform tp(options);
  buildScene(tp, int(state.range(0)));
  for (auto _ : state) tp.step();
  // One item is one node in one frame.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfBusyScene)->Args({2000, 0})->Args({2000, 1})->ArgNames({"nodes", "draw"});

}  // namespace
