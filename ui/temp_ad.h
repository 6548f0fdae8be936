// The ad slot at the top of every scene but the title: the backdrop behind the host's ad banner,
// or the game's own picture once the removal of ads was bought.
#pragma once

#include "platform/scene/node.h"

namespace pf {
class Sprite;
}

class TempAd : public pf::Node {
 public:
  static constexpr int kZOrder = 9999;
  static constexpr const char* kAdRemovedPicture = "ad_640x100.png";
  static constexpr const char* kBannerBackPicture = "ad_position_back.png";

  // Builds the slot with the picture for the current ad state; the caller autoreleases it.
  TempAd();
  static TempAd* create();  // constructed and autoreleased

  // Builds the picture again for the current ad state (after the removal was bought).
  void refrash();
  pf::Sprite* picture() const { return picture_; }

 private:
  void addPicture();
  pf::Sprite* picture_ = nullptr;
};
