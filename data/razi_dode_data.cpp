#include "data/razi_dode_data.h"

#include "data/data_storage_hub.h"

RaziDodeData* RaziDodeData::sharedInstance() {
  static RaziDodeData* instance = [] {
    auto* r = new RaziDodeData();
    r->hub = DataStorageHub::sharedInstance();
    return r;
  }();
  return instance;
}
