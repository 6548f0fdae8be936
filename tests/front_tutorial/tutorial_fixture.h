// A fresh engine with a loopback game server, and the player's moves through the two tutorials:
// OK presses, swipes and taps fed to the touch router in design points.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "front/tutorial.h"
#include "front/tutorial2.h"
#include "game_server.h"
#include "platform/app/director.h"
#include "platform/base/geometry.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

class TutorialTest : public ::testing::Test {
 protected:
  // Where the two OK buttons stand.
  static constexpr pf::Point kTutorialOk{280, 310};
  static constexpr pf::Point kTourOk{280, 350};
  static constexpr pf::Point kSwipeFrom{100, 200};

  pf::TestPlatform tp;
  std::unique_ptr<qvtest::GameServer> server;

  void SetUp() override;
  void TearDown() override;

  // The layer of the running scene, when it is a T.
  template <class T>
  T* running() const {
    pf::Scene* s = pf::Director::shared()->runningScene();
    return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
  }
  // Runs a new tutorial scene and lets it enter.
  Tutorial* startTutorial();
  Tutorial2* startTour();

  // A drag by `delta` from `from` in one move event, then the finger up.
  void swipe(pf::Point delta, pf::Point from = kSwipeFrom);
  // Plays the tutorial as told (OK, the awaited swipes, the tap) until it stands at `step`.
  void advanceTo(Tutorial* t, int step);

  // Frames (with the server's workers given time) until done() holds; bounded.
  bool pump(const std::function<bool()>& done, int maxFrames = 15000);
  int effectCount(const std::string& file) const;  // effects played so far
};
