// The HUD on a running scene of its own, with a recorder standing in for the play scene, the
// enemy container and the attack dispatcher: it keeps, in order, the messages the HUD sends them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "platform/base/object.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/play_ui.h"
#include "tests/support/hub_slots.h"

class HubRecorder : public pf::Object {
 public:
  std::vector<std::string> log;
  PlayUI* ui = nullptr;  // told of the stop-all, as the play scene does

  void allStop();
  void gameover() { log.push_back("Main_gameover"); }
  void zephMissile(int element, int count, float factor);
  void bombCumber(pf::Object*) { log.push_back("MP_bombCumber"); }
  void setGameover() { log.push_back("CP_setGameover"); }
  void startDieAnimation() { log.push_back("CP_startDieAnimation"); }
  void emotion(int e) { log.push_back("CP_mainCumberShowEmotion " + std::to_string(e)); }
  pf::Node* mainCumber() { return nullptr; }

  // Registers the Main, MP and CP blocks with the members above.
  void attach();
  int count(const std::string& entry) const;
};

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The HUD of a chapter and stage on a running scene; boss life and target as the play sets them.
  void build(int chapter, int stage, float bossLife = 100);
  static float share(int cells) { return static_cast<float>(cells) / 34400.0f; }
  DataStorageHub& hub() { return *DataStorageHub::sharedInstance(); }
  RaziDodeData& state() { return *RaziDodeData::sharedInstance(); }
  int gold() { return hub().getIntegerForKey(kDSH_Key_savedGold); }
  int played(const std::string& file) const;  // effects of that file started so far
  bool loopLive(const std::string& file) const;
  // Starts the clock and runs it to 130 s, where the time warning loops; true when it does.
  bool reachLoopedWarning();

  pf::TestPlatform tp;
  PlayUI* ui = nullptr;
  pf::Ref<HubRecorder> rec;
};
