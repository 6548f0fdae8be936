#include "data/selected_map_data.h"

#include "data/data_storage_hub.h"
#include "play/balance_data.h"

SelectedMapData* SelectedMapData::sharedInstance() {
  static SelectedMapData* instance = [] {
    auto* s = new SelectedMapData();
    s->hub = DataStorageHub::sharedInstance();
    s->balance = BalanceData::sharedInstance();
    return s;
  }();
  return instance;
}
