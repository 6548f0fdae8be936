// A fresh platform per test: the settings hub keeps its save file in its temporary writable
// folder, and the log is captured.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing/test_platform.h"

class PlayDataTest : public ::testing::Test {
 protected:
  pf::TestPlatform platform;
};
