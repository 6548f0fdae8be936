// A fresh engine, a loopback game server and the host methods the start-up calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game_server.h"
#include "platform/testing/test_platform.h"

class StartupTest : public ::testing::Test {
 protected:
  static constexpr long long kServerSeconds = 1800000000;

  pf::TestPlatform tp;
  std::unique_ptr<qvtest::GameServer> server;

  void SetUp() override;
  void TearDown() override;

  // Points the client at a loopback port nothing listens on.
  void goOffline();
  // Steps frames (giving the server's workers time between them) until done() holds; bounded.
  bool pump(const std::function<bool()>& done, int maxFrames = 15000);
  // Frames until every command sent so far has been answered and delivered.
  bool settle();
  // How many batches the server received that held the action.
  int received(const std::string& action) const;
  std::size_t hostCalls(const std::string& method) const;
};
