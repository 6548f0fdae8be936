// A running engine, a loopback game server and a player whose stored values every case sets
// itself, for stage select and its info panel (the save and the shared state live for the whole
// process, so nothing a case leaves behind reaches the next).
#pragma once

#include <string>
#include <vector>

#include "game_server.h"
#include "platform/scene/node.h"
#include "tests/support/server_scene.h"

class StageSetting;
class ViewingInfo;

class StagesTest : public ServerSceneTest {
 protected:
  StagesTest();
  void SetUp() override;
  void TearDown() override;

  void setFlag(int k, int a, bool on);
  void setFlag(int k, int a, int b, bool on);
  // The element levels, empty first (keys 6..12 in element order).
  void levels(const std::vector<int>& byElement);
  // Brushes in the shared state and the save; the timer full.
  void brushes(int count);

  // A seed after which the panel opens on this view.
  static long seedForFirstView(int view);
  // Stage select of a chapter, shown and on stage, its panel opening on firstView.
  StageSetting* openStageSelect(int chapter, int firstView = 1);
  ViewingInfo* panel() const;

  // A horizontal move from a point by dx, in one move, then the lift.
  void swipe(pf::Point from, float dx);
  // The direct children of a node showing a picture.
  static std::vector<pf::Node*> childrenShowing(pf::Node* parent, const std::string& file);

  StageSetting* scene = nullptr;
};
