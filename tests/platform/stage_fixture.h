// A running scene with a fresh platform, for the engine's own tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/app/director.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"
#include "probe.h"

struct Stage : ::testing::Test {
  pf::TestPlatform tp;
  pf::Scene* scene = nullptr;

  void SetUp() override {
    probe::journal().clear();
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();  // the scene enters
    ASSERT_TRUE(scene->isRunning());
  }

  pf::Director& director() { return tp.director(); }

  // Steps one frame at a time; the number of frames after which `done` first held, or -1.
  int framesUntil(const std::function<bool()>& done, int maxFrames = 1000) {
    for (int i = 1; i <= maxFrames; ++i) {
      tp.step();
      if (done()) return i;
    }
    return -1;
  }

  static bool journalHas(const std::string& entry) {
    for (const auto& e : probe::journal())
      if (e.rfind(entry, 0) == 0) return true;
    return false;
  }
};
