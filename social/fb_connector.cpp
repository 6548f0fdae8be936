#include "social/fb_connector.h"

#include "platform/base/settings.h"
#include "platform/storage/user_defaults.h"

FBConnector* FBConnector::get() {
  static FBConnector* instance = [] {
    auto* c = new FBConnector();
    c->appID_ = pf::settings::get(pf::settings::kSocialAppId);
    return c;
  }();
  return instance;
}

bool FBConnector::isUsed() const {
  return !pf::UserDefaultStore::shared().getString(kUserIdKey).empty();
}
