#include "data/selected_map_data.h"

#include "data/data_storage_hub.h"
#include "play/balance_data.h"

namespace {
SelectedMapData* g_selected = nullptr;
}

SelectedMapData* SelectedMapData::sharedInstance() {
  if (!g_selected) {
    g_selected = new SelectedMapData();
    g_selected->hub = DataStorageHub::sharedInstance();
    g_selected->balance = BalanceData::sharedInstance();
  }
  return g_selected;
}

void SelectedMapData::resetShared() {
  if (g_selected) g_selected->release();
  g_selected = nullptr;
}
