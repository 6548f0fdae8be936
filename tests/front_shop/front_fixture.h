// A running scene for the stage-select tools, a loopback game server, the host methods they call
// and a player whose values every case sets itself (the save and the shared state live for the
// whole process, so nothing a case leaves behind reaches the next).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_server.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

class FrontTest : public ::testing::Test {
 protected:
  static constexpr long long kServerSeconds = 1800000000;

  FrontTest();
  void SetUp() override;
  void TearDown() override;

  // The cached server time, valid (answered at once) or not (asked of the server).
  void serverTimeIs(long long seconds, bool valid = true);
  // The brush state as the save holds it: count, seconds left and, when not -1, the time they
  // refer to.
  void storedBrushes(int count, int timer, long long timerAt = -1);
  int key(int k);
  int key(int k, int a);
  void setKey(int k, int value);
  void setKey(int k, int a, int value);
  // The pets in slots 1.., with the selected slot and the opened rows.
  void pets(const std::vector<int>& codes, int selected, int rows);
  std::vector<int> petCodes(int count);

  // Frames until done() holds, with time for the server's workers; bounded.
  bool pump(const std::function<bool()>& done, int maxFrames = 15000);
  bool settle();
  std::vector<std::string> hostCallsOf(const std::string& method) const;
  // The dialogs the host was asked to show: "single|title|message|button|tag" or "double|...".
  std::vector<std::string> dialogs() const;
  // Taps the centre of a node (world position of its centre).
  void tapNode(pf::Node* n);

  pf::TestPlatform tp;
  std::unique_ptr<qvtest::GameServer> server;
  pf::Scene* scene = nullptr;
  std::string priceAnswer = "0";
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
