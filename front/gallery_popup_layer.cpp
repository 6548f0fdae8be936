/*
 * Keeps the two answers as callbacks and sends both buttons through one handler, which tells them
 * apart by tag and lets the first accepted answer block later ones.
 */
#include "front/gallery_popup_layer.h"

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"

GalleryPopupLayer* GalleryPopupLayer::create(pf::Object* galleryTarget, pf::SelVoid galleryFn,
                                             pf::Object* cancelTarget, pf::SelVoid cancelFn) {
  return pf::made<GalleryPopupLayer>([&](GalleryPopupLayer& p) {
    return p.init() && p.myInit(galleryTarget, galleryFn, cancelTarget, cancelFn);
  });
}

bool GalleryPopupLayer::myInit(pf::Object* galleryTarget, pf::SelVoid galleryFn, pf::Object* cancelTarget,
                               pf::SelVoid cancelFn) {
  isAnswered_ = false;
  gallery_ = {galleryTarget, galleryFn};
  cancel_ = {cancelTarget, cancelFn};
  setTouchEnabled(true);

  buildCase("gallery_popup_case.png", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_goToGallery),
            this, pf::sel(&GalleryPopupLayer::menuAction));
  return true;
}

void GalleryPopupLayer::menuAction(pf::Object* sender) {
  if (isAnswered_) return;
  auto* item = dynamic_cast<pf::Node*>(sender);
  int tag = item ? item->tag() : 0;
  // A sender that is no node counts as tag 0. An unknown tag leaves the question open and plays no
  // sound.
  if (tag != kOkTag && tag != kCancelTag) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  // Set before the callback runs, so a tap arriving during or after it is dropped.
  isAnswered_ = true;
  if (tag == kOkTag)
    gallery_();
  else
    cancel_();
}

void GalleryPopupLayer::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}
