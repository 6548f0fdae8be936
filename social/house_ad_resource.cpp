#include "social/house_ad_resource.h"

HownImg* HownImg::create(const std::string& url) {
  auto* s = new HownImg;
  if (!s->initWithFile(kLoadingPicture)) {
    delete s;
    return nullptr;
  }
  s->myInit(url);
  s->autorelease();
  return s;
}

void HownImg::myInit(const std::string& url) {
  url_ = url;
  downloaded_ = false;
}

void HownImg::setDownTexture(pf::Texture* texture) {
  if (downloaded_ || !texture) return;
  setTexture(texture);
  downloaded_ = true;
}

HouseAdResource* HouseAdResource::sharedInstance() {
  static HouseAdResource* instance = [] {
    auto* r = new HouseAdResource();
    r->myInit();
    return r;
  }();
  return instance;
}

pf::Sprite* HouseAdResource::getProfileSprite(const std::string& url) {
  return request(
      url, [&]() -> pf::Sprite* { return HownImg::create(url); },
      [](pf::Texture* t) { return pf::Sprite::createWithTexture(t); });
}

void HouseAdResource::deliver(pf::Sprite* placeholder, pf::Texture* texture) {
  static_cast<HownImg*>(placeholder)->setDownTexture(texture);
}
