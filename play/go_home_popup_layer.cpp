#include "play/go_home_popup_layer.h"

#include <string>

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "platform/actions/actions.h"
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

GoHomePopupLayer* GoHomePopupLayer::create(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget,
                                           pf::SelVoid cancelFn) {
  return pf::made<GoHomePopupLayer>(
      [&](GoHomePopupLayer& p) { return p.init() && p.myInit(okTarget, okFn, cancelTarget, cancelFn); });
}

bool GoHomePopupLayer::myInit(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget,
                              pf::SelVoid cancelFn) {
  isChosen_ = false;
  cancelMenu_ = nullptr;
  ok_ = {okTarget, okFn};
  cancel_ = {cancelTarget, cancelFn};
  setTouchEnabled(true);

  pf::Node* popupCase = pf::Sprite::create("gohome_popup_case.png");
  if (!popupCase) popupCase = pf::Node::create();
  popupCase->setPosition(160, 215);
  addChild(popupCase);
  pf::TrueTypeLabel* question =
      pf::TrueTypeLabel::create(MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_goHomeAndExit),
                                RaziDodeData::getFont(), 13, {175, 70}, pf::HAlign::Left, pf::VAlign::Top);
  if (question) {
    question->setAnchor({0, 1});
    question->setPosition(25, 138);
    popupCase->addChild(question);
  }
  okMenu_ = buttonMenu("ok", kOkTag, this, pf::sel(&GoHomePopupLayer::menuAction));
  if (okMenu_) {
    okMenu_->setPosition(162, 36);
    popupCase->addChild(okMenu_);
  }
  cancelMenu_ = buttonMenu("cancel", kCancelTag, this, pf::sel(&GoHomePopupLayer::menuAction));
  if (cancelMenu_) {
    cancelMenu_->setPosition(62, 36);
    popupCase->addChild(cancelMenu_);
  }

  isPopAnimating = true;
  setScale(0.1f);
  runAction(
      pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                            pf::CallMember::create(this, pf::sel(&GoHomePopupLayer::endPopAnimation))}));
  return true;
}

void GoHomePopupLayer::endPopAnimation() {
  PopupAnimationBase::endPopAnimation();
  pf::Director::shared()->pause();
}

void GoHomePopupLayer::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}

void GoHomePopupLayer::menuAction(pf::Object* sender) {
  if (isChosen_ || isPopAnimating) return;
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->playEffect("sound_buttonClick_Low.m4a");
  auto* item = dynamic_cast<pf::Node*>(sender);
  int tag = item ? item->tag() : 0;
  if (tag == kOkTag) {
    isChosen_ = true;
    audio->playBackgroundMusic(kMenuMusic);  // not restarted when it already plays
    ok_();
  } else if (tag == kCancelTag) {
    isChosen_ = true;
    cancel_();
  } else {
    return;
  }
  startPopdownAnimation();
}

void GoHomePopupLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

pf::Menu* GoHomePopupLayer::touched() const {
  return touchedMenu_ == 1 ? okMenu_ : touchedMenu_ == 2 ? cancelMenu_ : nullptr;
}

bool GoHomePopupLayer::touchBegan(pf::Touch& touch) {
  if (okMenu_ && okMenu_->touchBegan(touch))
    touchedMenu_ = 1;
  else if (cancelMenu_ && cancelMenu_->touchBegan(touch))
    touchedMenu_ = 2;
  else
    touchedMenu_ = 0;
  return true;  // nothing under the popup gets the touch
}

void GoHomePopupLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchMoved(touch);
}

void GoHomePopupLayer::touchEnded(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchEnded(touch);
  touchedMenu_ = 0;
}

void GoHomePopupLayer::touchCancelled(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchCancelled(touch);
  touchedMenu_ = 0;
}
