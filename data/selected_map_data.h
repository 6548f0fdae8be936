// The chapter and stage the player chose. A process-wide singleton, never freed.
#pragma once

#include "platform/base/object.h"

class BalanceData;
class DataStorageHub;

class SelectedMapData : public pf::Object {
 public:
  // The first call creates it with chapter and stage 0, the settings hub and the balance tables
  // (creating those if no one did before).
  static SelectedMapData* sharedInstance();

  BalanceData* balance = nullptr;
  DataStorageHub* hub = nullptr;
  int selectedChapter = 0;  // 1..20 once chosen
  int selectedStage = 0;    // 1..5 once chosen

 private:
  SelectedMapData() = default;
};
