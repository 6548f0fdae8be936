/*
 * Creation keeps the url and scales and shows the loading picture; nothing here fetches the url,
 * so the caller of createRealSprite has to bring the texture.
 */
#include "social/fb_sprite.h"

FBSprite* FBSprite::create(const std::string& url, float realScaleX, float realScaleY) {
  auto* s = new FBSprite;
  if (!s->initWithFile(kLoadingPicture)) {
    delete s;
    return nullptr;
  }
  s->url_ = url;
  s->realScaleX_ = realScaleX;
  s->realScaleY_ = realScaleY;
  s->autorelease();
  return s;
}

void FBSprite::createRealSprite(pf::Texture* texture) {
  // A null texture leaves downloaded_ false, so a later call can still succeed.
  if (downloaded_ || !texture) return;
  pf::Sprite* real = pf::Sprite::createWithTexture(texture);
  if (!real) return;
  real->setAnchor({0.5f, 0.5f});
  real->setPosition(contentSize().width / 2, contentSize().height / 2);
  real->setScaleX(realScaleX_);
  real->setScaleY(realScaleY_);
  addChild(real, 2);
  realSprite_ = real;
  downloaded_ = true;
}
