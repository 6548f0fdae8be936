/*
 * Creates the icon owner on first use and returns it from then on.
 */
#include "social/moreapps_resource.h"

MoreappsResource* MoreappsResource::sharedInstance() {
  static MoreappsResource* instance = [] {
    auto* r = new MoreappsResource();
    r->myInit();
    return r;
  }();
  return instance;
}
