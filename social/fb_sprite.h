// A profile picture's placeholder: the loading picture at its own size, with the downloaded
// picture added on top, centred and scaled, once it arrives.
#pragma once

#include <string>

#include "platform/scene/sprite.h"

class FBSprite : public pf::Sprite {
 public:
  static constexpr const char* kLoadingPicture = "facebook_imageblank.png";

  // Autoreleased; null when the loading picture cannot be had.
  static FBSprite* create(const std::string& url, float realScaleX, float realScaleY);

  // Nothing once a picture is in. Otherwise the picture goes in as a child at z 2.
  void createRealSprite(pf::Texture* texture);

  const std::string& url() const { return url_; }
  pf::Sprite* realSprite() const { return realSprite_; }
  bool downloaded() const { return downloaded_; }
  // The scale of the picture inside (the engine's own scaleX/scaleY are the placeholder's).
  float realScaleX() const { return realScaleX_; }
  float realScaleY() const { return realScaleY_; }

 private:
  std::string url_;
  pf::Sprite* realSprite_ = nullptr;  // a child
  bool downloaded_ = false;
  float realScaleX_ = 1, realScaleY_ = 1;
};
