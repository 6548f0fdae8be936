// A stage for the shared widgets: the headless platform at the game's content scale, with the
// pictures the widgets use known by size.
#pragma once

#include <gtest/gtest.h>

#include "data/data_storage_hub.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(pf::TestPlatform::Options o = {}) : tp(o) {
    tp.director().setContentScaleFactor(2);
    for (auto [name, w, h] : {std::tuple{"cell.png", 160, 120},
                              {"whitePaper.png", 640, 960},
                              {"loading_animation.png", 840, 500},
                              {"loading_text.png", 200, 40},
                              {"screen_side_top.png", 640, 200},
                              {"screen_side_left.png", 100, 960},
                              {"left_animation.png", 30, 50}})
      tp.assets().add(name, w, h);
    DataStorageHub::sharedInstance()->screenScale = 1;
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();
  }

  pf::TestPlatform tp;
  pf::Scene* scene = nullptr;
};
