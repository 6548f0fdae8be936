// A running scene on a fresh test platform, drawn at two pixels per point.
#pragma once

#include <gtest/gtest.h>

#include "platform/app/director.h"
#include "platform/input/text_input.h"
#include "platform/scene/labels.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

struct SceneStage : ::testing::Test {
  pf::TestPlatform tp;
  pf::Scene* scene = nullptr;

  void SetUp() override {
    tp.director().setContentScaleFactor(2);
    // The text input and the font cache are shared by the whole process, so anything a test left
    // in them would reach the next one.
    tp.onTeardown([] {
      pf::TextInput::shared().reset();
      pf::BitmapFont::clearCache();
    });
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();
    ASSERT_TRUE(scene->isRunning());
  }

  pf::FakeAssets& assets() { return tp.assets(); }
  pf::RecordingRenderer& rec() { return tp.renderer(); }

  // Returns copies, which stay valid when a later step records anew; the recorder holds the
  // operations of the latest frame, not of all frames so far.
  std::vector<pf::RecordingRenderer::Op> opsOf(pf::RecordingRenderer::Kind k) {
    std::vector<pf::RecordingRenderer::Op> out;
    for (const auto& op : rec().ops())
      if (op.kind == k) out.push_back(op);
    return out;
  }
};
