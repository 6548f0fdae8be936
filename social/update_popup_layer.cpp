/*
 * Shows one of two update notices and routes touches to its buttons by hand. myInit picks the text
 * and the buttons from the mode and starts a short pop-in, during which presses are ignored. The
 * layer claims each touch, remembers which menu accepted it and forwards the rest of the touch
 * there. A press that closes the notice calls the owner first and then starts the pop-down.
 */
#include "social/update_popup_layer.h"

#include "app/audio_engine.h"
#include "app/jni_tasker.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

UpdatePopupLayer* UpdatePopupLayer::create(const std::string& mode, pf::Object* target,
                                           pf::SelVoid selector) {
  return pf::made<UpdatePopupLayer>(
      [&](UpdatePopupLayer& l) { return l.init() && l.myInit(mode, target, selector); });
}

bool UpdatePopupLayer::myInit(const std::string& mode, pf::Object* target, pf::SelVoid selector) {
  owner_ = {target, selector};
  setTouchEnabled(true);
  pf::Sprite* panel = pf::Sprite::create("update_popup_case.png");
  if (!panel) return false;
  panel->setPosition(160, 215);
  addChild(panel);
  // Any mode other than "needUpdate" gives the notice that can be dismissed.
  mustUpdate_ = mode == "needUpdate";
  int key = mustUpdate_ ? kMyLocalKey_needUpdate : kMyLocalKey_newVersion;
  if (pf::TrueTypeLabel* l =
          pf::TrueTypeLabel::create(MyLocal::sharedInstance()->getLocalForKey(key), RaziDodeData::getFont(),
                                    13, {175, 70}, pf::HAlign::Left, pf::VAlign::Top)) {
    l->setAnchor({0, 1});
    l->setPosition(25, 138);
    panel->addChild(l);
  }
  pf::ImageItem* ok = pf::ImageItem::create("ien_ok_normal.png", "ien_ok_selected.png", this,
                                            pf::sel(&UpdatePopupLayer::menuAction));
  if (!ok) return false;
  ok->setTag(1);
  okMenu_ = pf::Menu::create(ok);
  // OK stands at 112 when alone and at 162 when it shares the row with cancel at 62.
  okMenu_->setPosition(mustUpdate_ ? 112 : 162, 36);
  panel->addChild(okMenu_);
  if (!mustUpdate_) {
    pf::ImageItem* cancel = pf::ImageItem::create("ien_cancel_normal.png", "ien_cancel_selected.png", this,
                                                  pf::sel(&UpdatePopupLayer::menuAction));
    if (!cancel) return false;
    cancel->setTag(2);
    cancelMenu_ = pf::Menu::create(cancel);
    cancelMenu_->setPosition(62, 36);
    panel->addChild(cancelMenu_);
  }
  // While this is set menuAction drops presses; the sequence calls endPopAnimation after the 0.1
  // second scale-up.
  isPopAnimating = true;
  setScale(0.1f);
  runAction(
      pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                            pf::CallMember::create(this, pf::sel(&UpdatePopupLayer::endPopAnimation))}));
  return true;
}

void UpdatePopupLayer::menuAction(pf::Object* sender) {
  if (isPopAnimating || !sender) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  int tag = static_cast<pf::Node*>(sender)->tag();
  if (tag == 1) {
    JNITasker::getInstance()->callJava_openApp(kOwnPackage);
    if (mustUpdate_) return;  // stays until the game is updated
  } else if (tag != 2) {
    return;
  }
  // The member is emptied before the call, so another press during the pop-down cannot reach the
  // owner a second time.
  pf::Callback<> owner = owner_;
  owner_ = {};
  owner();
  startPopdownAnimation();
}

void UpdatePopupLayer::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}

void UpdatePopupLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// Null for 0, and for 2 when there is no cancel button; the forwarding methods then do nothing.
pf::Menu* UpdatePopupLayer::menuOf(int touched) const {
  return touched == 1 ? okMenu_ : touched == 2 ? cancelMenu_ : nullptr;
}

bool UpdatePopupLayer::touchBegan(pf::Touch& touch) {
  // OK is asked first. The touch is claimed even when neither menu takes it, which keeps it from
  // what lies below.
  touchedMenu = 0;
  if (okMenu_ && okMenu_->touchBegan(touch))
    touchedMenu = 1;
  else if (cancelMenu_ && cancelMenu_->touchBegan(touch))
    touchedMenu = 2;
  return true;
}

void UpdatePopupLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = menuOf(touchedMenu)) m->touchMoved(touch);
}

void UpdatePopupLayer::touchEnded(pf::Touch& touch) {
  pf::Menu* m = menuOf(touchedMenu);
  // Reset before forwarding, so that no member is touched after the button's action, which may
  // start closing the layer.
  touchedMenu = 0;
  if (m) m->touchEnded(touch);
}

void UpdatePopupLayer::touchCancelled(pf::Touch& touch) {
  pf::Menu* m = menuOf(touchedMenu);
  touchedMenu = 0;
  if (m) m->touchCancelled(touch);
}
