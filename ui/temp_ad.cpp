/*
 * Shows one picture chosen by the stored ad-removed flag; refrash drops the old sprite before
 * addPicture reads the flag again.
 */
#include "ui/temp_ad.h"

#include "data/data_storage_hub.h"
#include "platform/scene/sprite.h"

TempAd::TempAd() {
  addPicture();
}

TempAd* TempAd::create() {
  auto* ad = new TempAd();
  ad->autorelease();
  return ad;
}

void TempAd::refrash() {
  if (picture_) removeChild(picture_, true);
  picture_ = nullptr;
  addPicture();
}

void TempAd::addPicture() {
  bool removed = DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_isRemovedAd);
  picture_ = pf::Sprite::create(removed ? kAdRemovedPicture : kBannerBackPicture);
  // picture_ is null here, and a later refrash tries again.
  if (!picture_) return;
  picture_->setPosition(160, 455);
  addChild(picture_);
}
