/*
 * Creates the shared picture owner on first use, then returns that same one.
 */
#include "social/house_ad_resource.h"

HouseAdResource* HouseAdResource::sharedInstance() {
  static HouseAdResource* instance = [] {
    auto* r = new HouseAdResource();
    r->myInit();
    return r;
  }();
  return instance;
}
