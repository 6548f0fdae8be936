/*
 * Keeps the player's social identity and forwards requests to the host through FBJniHelper, which
 * parks the caller's selector under a key. The account id and the send permission are written to
 * the user-default store, while the user name stays in memory. Profile pictures go through the
 * inherited download request, with a placeholder sprite that deliver later fills.
 */
#include "social/fb_connector.h"

#include <cmath>

#include "platform/app/director.h"
#include "platform/base/settings.h"
#include "platform/storage/user_defaults.h"
#include "social/fb_jni_helper.h"
#include "social/fb_sprite.h"
#include "social/social_text.h"

FBConnector* FBConnector::get() {
  // The initializer runs once, on the first call, and the object is never deleted. Identity and
  // application id are both set before a caller sees it.
  static FBConnector* instance = [] {
    auto* c = new FBConnector();
    c->myInit();
    c->setup(pf::settings::get(pf::settings::kSocialAppId));
    return c;
  }();
  return instance;
}

void FBConnector::myInit() {
  userName_.clear();
  // A stored permission counts only while an account is linked; without a user id it reads as
  // false whatever the store holds.
  sendPermission_ = isUsed() && pf::UserDefaultStore::shared().getBool(kSendPermissionKey, false);
}

std::string FBConnector::userID() const {
  return pf::UserDefaultStore::shared().getString(kUserIdKey, "");
}

void FBConnector::setUser(const std::string& id) {
  pf::UserDefaultStore& store = pf::UserDefaultStore::shared();
  store.setString(kUserIdKey, id);
  store.flush();
}

void FBConnector::setSendPermission(bool on) {
  sendPermission_ = on;
  pf::UserDefaultStore& store = pf::UserDefaultStore::shared();
  store.setBool(kSendPermissionKey, on);
  store.flush();
}

int FBConnector::login(pf::Object* target, FBSelector selector) {
  return FBJniHelper::getInstance()->callJava_fblogin(target, selector);
}

void FBConnector::logout() {
  // An empty id makes isUsed() false and the cleared name makes isLogin() false. The local
  // identity is gone before the host is told, and no answer is awaited.
  setUser("");
  userName_.clear();
  setSendPermission(false);
  FBJniHelper::getInstance()->callJava_simple("fb_logout");
}

int FBConnector::getScores(pf::Object* target, FBSelector selector) {
  // The stored id is read at the time of the call, so a login or logout in between changes whose
  // scores are asked for.
  return FBJniHelper::getInstance()->callJava_fbscores(appID_, userID(), target, selector);
}

int FBConnector::getRequests(pf::Object* target, FBSelector selector) {
  return FBJniHelper::getInstance()->callJava_fbgetreuqests(userID(), target, selector);
}

int FBConnector::removeRequests(const std::string& requestId, pf::Object* target, FBSelector selector) {
  return FBJniHelper::getInstance()->callJava_removeRequest(requestId, target, selector);
}

int FBConnector::sendRequest(const std::string& friendId, const std::string& message, const std::string& data,
                             pf::Object* target, FBSelector selector) {
  return FBJniHelper::getInstance()->callJava_sendRequest(friendId, message, data, target, selector);
}

int FBConnector::sendInvite(const std::string& friendId, const std::string& appName,
                            const std::string& message, const std::string& text4, const std::string& text5,
                            pf::Object* target, FBSelector selector) {
  return FBJniHelper::getInstance()->callJava_sendInvite(friendId, appName, message, text4, text5, target,
                                                         selector);
}

int FBConnector::sendScore(int score, pf::Object* target, FBSelector selector) {
  return FBJniHelper::getInstance()->callJava_fbsendscore(userID(), score, target, selector);
}

pf::Sprite* FBConnector::getProfileSprite(const std::string& userId, int width, int height) {
  // Pictures come 50 pixels square; the scale makes them width x height points on this screen.
  float ratio = pf::Director::shared()->view()->frameSize().width / 320.0f;
  // Rounds down to whole screen pixels before dividing by the picture's size. On a frame 480 wide
  // the ratio is 1.5, so a width of 35 gives 52.5, then 52, and a scale of 1.04.
  float sx = std::floor(static_cast<float>(width) * ratio) / kPicturePixels;
  float sy = std::floor(static_cast<float>(height) * ratio) / kPicturePixels;
  // The id becomes part of the address below, so it is checked before the address is built.
  if (!social::isValidId(userId)) return FBSprite::create("", sx, sy);
  std::string url = pf::settings::get(pf::settings::kPictureHost) + "/" + userId + "/picture?type=square";
  // The first builder makes the placeholder, the second a finished sprite from a texture. Both
  // capture locals by reference, so they must run before this method returns.
  return request(
      url, [&]() -> pf::Sprite* { return FBSprite::create(url, sx, sy); },
      [&](pf::Texture* t) -> pf::Sprite* {
        pf::Sprite* s = pf::Sprite::createWithTexture(t);
        if (s) {
          s->setScaleX(sx);
          s->setScaleY(sy);
        }
        return s;
      });
}

void FBConnector::deliver(pf::Sprite* placeholder, pf::Texture* texture) {
  // The cast has no runtime check. It holds because the placeholder builder in getProfileSprite
  // makes an FBSprite; a different placeholder type would break it.
  static_cast<FBSprite*>(placeholder)->createRealSprite(texture);
}
