// Wires app/game_makers.h into every test binary: the scene makers the launch installs.
// Compiled into each binary itself (not into the support library, whose unreferenced objects the
// linker would drop), so no fixture has to remember it.
#include <gtest/gtest.h>

#include "app/game_makers.h"

namespace {

class GameWiring : public ::testing::Environment {
 public:
  void SetUp() override { installGameMakers(); }
};

const ::testing::Environment* const g_wiring = ::testing::AddGlobalTestEnvironment(new GameWiring);

}  // namespace
