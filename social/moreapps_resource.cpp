#include "social/moreapps_resource.h"

DownImg* DownImg::create(const std::string& url) {
  auto* s = new DownImg;
  if (!s->initWithFile(kLoadingPicture)) {
    delete s;
    return nullptr;
  }
  s->myInit(url);
  s->autorelease();
  return s;
}

void DownImg::myInit(const std::string& url) {
  url_ = url;
  downloaded_ = false;
}

void DownImg::setDownTexture(pf::Texture* texture) {
  if (downloaded_ || !texture) return;
  setTexture(texture);
  downloaded_ = true;
}

MoreappsResource* MoreappsResource::sharedInstance() {
  static MoreappsResource* instance = [] {
    auto* r = new MoreappsResource();
    r->myInit();
    return r;
  }();
  return instance;
}

pf::Sprite* MoreappsResource::getProfileSprite(const std::string& url) {
  return request(
      url, [&]() -> pf::Sprite* { return DownImg::create(url); },
      [](pf::Texture* t) { return pf::Sprite::createWithTexture(t); });
}

void MoreappsResource::deliver(pf::Sprite* placeholder, pf::Texture* texture) {
  static_cast<DownImg*>(placeholder)->setDownTexture(texture);
}
