#include "front/gallery_popup_layer.h"

#include <string>

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace {

pf::Menu* buttonMenu(const std::string& name, int tag, pf::Object* target, pf::SelObj fn) {
  pf::ImageItem* item =
      pf::ImageItem::create("ien_" + name + "_normal.png", "ien_" + name + "_selected.png", target, fn);
  if (!item) return nullptr;
  item->setTag(tag);
  return pf::Menu::create(item);
}

}  // namespace

GalleryPopupLayer* GalleryPopupLayer::create(pf::Object* galleryTarget, pf::SelVoid galleryFn,
                                             pf::Object* cancelTarget, pf::SelVoid cancelFn) {
  return pf::made<GalleryPopupLayer>([&](GalleryPopupLayer& p) {
    return p.init() && p.myInit(galleryTarget, galleryFn, cancelTarget, cancelFn);
  });
}

bool GalleryPopupLayer::myInit(pf::Object* galleryTarget, pf::SelVoid galleryFn, pf::Object* cancelTarget,
                               pf::SelVoid cancelFn) {
  isAnswered_ = false;
  touchedMenu_ = 0;
  gallery_ = {galleryTarget, galleryFn};
  cancel_ = {cancelTarget, cancelFn};
  setTouchEnabled(true);

  pf::Node* popupCase = pf::Sprite::create("gallery_popup_case.png");
  if (!popupCase) popupCase = pf::Node::create();
  popupCase->setPosition(160, 215);
  addChild(popupCase);
  pf::TrueTypeLabel* question =
      pf::TrueTypeLabel::create(MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_goToGallery),
                                RaziDodeData::getFont(), 13, {175, 70}, pf::HAlign::Left, pf::VAlign::Top);
  if (question) {
    question->setAnchor({0, 1});
    question->setPosition(25, 138);
    popupCase->addChild(question);
  }
  okMenu_ = buttonMenu("ok", kOkTag, this, pf::sel(&GalleryPopupLayer::menuAction));
  if (okMenu_) {
    okMenu_->setPosition(162, 36);
    popupCase->addChild(okMenu_);
  }
  cancelMenu_ = buttonMenu("cancel", kCancelTag, this, pf::sel(&GalleryPopupLayer::menuAction));
  if (cancelMenu_) {
    cancelMenu_->setPosition(62, 36);
    popupCase->addChild(cancelMenu_);
  }
  return true;
}

void GalleryPopupLayer::menuAction(pf::Object* sender) {
  if (isAnswered_) return;
  auto* item = dynamic_cast<pf::Node*>(sender);
  int tag = item ? item->tag() : 0;
  if (tag != kOkTag && tag != kCancelTag) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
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

void GalleryPopupLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

pf::Menu* GalleryPopupLayer::touched() const {
  return touchedMenu_ == 1 ? okMenu_ : touchedMenu_ == 2 ? cancelMenu_ : nullptr;
}

bool GalleryPopupLayer::touchBegan(pf::Touch& touch) {
  if (okMenu_ && okMenu_->touchBegan(touch))
    touchedMenu_ = 1;
  else if (cancelMenu_ && cancelMenu_->touchBegan(touch))
    touchedMenu_ = 2;
  else
    touchedMenu_ = 0;
  return true;  // nothing under the question gets the touch
}

void GalleryPopupLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchMoved(touch);
}

void GalleryPopupLayer::touchEnded(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchEnded(touch);
  touchedMenu_ = 0;
}

void GalleryPopupLayer::touchCancelled(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchCancelled(touch);
  touchedMenu_ = 0;
}
