// A running engine, a loopback game server and a player whose stored values every case sets
// itself, for stage select and its info panel (the save and the shared state live for the whole
// process, so nothing a case leaves behind reaches the next).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_server.h"
#include "platform/app/director.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

class StageSetting;
class ViewingInfo;

namespace pf {
class Sprite;
}

class StagesTest : public ::testing::Test {
 protected:
  StagesTest();
  void SetUp() override;
  void TearDown() override;

  int key(int k);
  int key(int k, int a);
  int key(int k, int a, int b);
  void setKey(int k, int value);
  void setKey(int k, int a, int value);
  void setKey(int k, int a, int b, int value);
  void setFlag(int k, int a, bool on);
  void setFlag(int k, int a, int b, bool on);
  // The pets in slots 1.., with the selected slot and the opened rows.
  void pets(const std::vector<int>& codes, int selected, int rows);
  // The element levels, empty first (keys 6..12 in element order).
  void levels(const std::vector<int>& byElement);
  // Brushes in the shared state and the save; the timer full.
  void brushes(int count);

  // A seed after which the panel opens on this view.
  static long seedForFirstView(int view);
  // Stage select of a chapter, shown and on stage, its panel opening on firstView.
  StageSetting* openStageSelect(int chapter, int firstView = 1);
  ViewingInfo* panel() const;

  template <class T>
  T* running() const {
    pf::Scene* s = pf::Director::shared()->runningScene();
    return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
  }
  bool pump(const std::function<bool()>& done, int maxFrames = 15000);
  bool settle();
  // The dialogs the host was asked to show: "single|title|message|button|tag" or "double|...".
  std::vector<std::string> dialogs() const;
  std::vector<std::string> hostCallsOf(const std::string& method) const;
  // A horizontal move from a point by dx, in one move, then the lift.
  void swipe(pf::Point from, float dx);
  // The picture file a sprite shows; empty for none.
  static std::string fileOf(pf::Node* n);
  // The direct children of a node showing a picture.
  static std::vector<pf::Node*> childrenShowing(pf::Node* parent, const std::string& file);

  pf::TestPlatform tp;
  std::unique_ptr<qvtest::GameServer> server;
  StageSetting* scene = nullptr;
};
