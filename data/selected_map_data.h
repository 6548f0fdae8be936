// The chapter and stage the player chose. A process-wide singleton, freed only by tests.
#pragma once

#include "platform/base/object.h"

class BalanceData;
class DataStorageHub;

class SelectedMapData : public pf::Object {
 public:
  // The first call creates it with chapter and stage 0, the settings hub and the balance tables
  // (creating those if no one did before).
  static SelectedMapData* sharedInstance();
  // Where the balance tables come from: play's, installed by the launch (app/game_makers.cpp).
  // Unset, the selection holds none.
  using BalanceSource = BalanceData* (*)();
  static BalanceSource& balanceSource();
  // Drops the singleton; the next sharedInstance() makes a fresh one (tests).
  static void resetShared();

  BalanceData* balance = nullptr;
  DataStorageHub* hub = nullptr;
  int selectedChapter = 0;  // 1..20 once chosen
  int selectedStage = 0;    // 1..5 once chosen

 private:
  SelectedMapData() = default;
};
