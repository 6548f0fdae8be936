// A running scene for the stage-select tools, a loopback game server, the host methods they call
// and a player whose values every case sets itself (the save and the shared state live for the
// whole process, so nothing a case leaves behind reaches the next).
#pragma once

#include <string>
#include <vector>

#include "game_server.h"
#include "platform/scene/node.h"
#include "tests/support/server_scene.h"

class FrontTest : public ServerSceneTest {
 protected:
  static constexpr long long kServerSeconds = 1800000000;

  FrontTest();
  void SetUp() override;

  // The cached server time, valid (answered at once) or not (asked of the server).
  void serverTimeIs(long long seconds, bool valid = true);
  // The brush state as the save holds it: count, seconds left and, when not -1, the time they
  // refer to.
  void storedBrushes(int count, int timer, long long timerAt = -1);

  pf::Scene* scene = nullptr;
};

// What the widgets call back.
class Owner : public pf::Object {
 public:
  int calls = 0;
  int shops = 0;
  int closes = 0;
  std::vector<bool> starts;
  std::vector<int> brushes;
  void called() { ++calls; }
  void goShop() { ++shops; }
  void closed() { ++closes; }
  void startAnswer(bool ok) { starts.push_back(ok); }
  void buyBrush(int n) { brushes.push_back(n); }
};
