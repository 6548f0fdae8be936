/*
 * Slides an advert into view, waits for a tap on its close button or its picture, then slides it
 * out and calls the owner back. A tap on the picture first hands storeID to the host, if the id
 * passes the check. Both taps end in closeHouseAd, and shown and closing_ see to it that one
 * closing happens. The layer removes itself after the owner's callback has run.
 */
#include "social/house_ad_layer.h"

#include "app/audio_engine.h"
#include "app/jni_tasker.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "social/house_ad_resource.h"
#include "social/moreapps_popup_layer.h"

namespace {

constexpr pf::Point kHidden{0, 478};
constexpr pf::Point kOnScreen{0, -2};
// Covers x 20 to 300 and y 30 to 410. It does not move with container_, which works because
// touches count only while the container is at rest.
const pf::Rect kPictureArea{{20, 30}, {280, 380}};  // screen points

// Flipping both axes amounts to a half turn, so one image file serves two opposite sides of the
// frame.
pf::Sprite* frame(const char* file, pf::Point anchor, pf::Point at, bool flipped) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setAnchor(anchor);
  s->setPosition(at);
  if (flipped) {
    s->setFlipX(true);
    s->setFlipY(true);
  }
  return s;
}

}  // namespace

HouseAdLayer* HouseAdLayer::create(const std::string& imageUrl, const std::string& storeID,
                                   pf::Object* target, pf::SelVoid selector) {
  return pf::made<HouseAdLayer>(
      [&](HouseAdLayer& l) { return l.init() && l.myInit(imageUrl, storeID, target, selector); });
}

// The advert still opens when the picture or a frame piece cannot be had. A missing close button
// fails it, since the touch methods use closeMenu_ without a null check.
bool HouseAdLayer::myInit(const std::string& imageUrl, const std::string& id, pf::Object* target,
                          pf::SelVoid selector) {
  setTouchEnabled(true);
  owner_ = {target, selector};
  storeID = id;
  shown = closing_ = false;
  container_ = pf::Node::create();
  if (!container_) return false;
  container_->setPosition(kHidden);
  addChild(container_);
  picture_ = HouseAdResource::sharedInstance()->getProfileSprite(imageUrl);
  if (picture_) {
    picture_->setPosition(160, 227);
    container_->addChild(picture_, 1);
  }
  struct Piece {
    const char* file;
    pf::Point anchor, at;
    bool flipped;
  } pieces[] = {
      {"housead_left.png", {1, 0}, {13, 20}, false},
      {"housead_left.png", {0, 0}, {308, 20}, true},
      {"housead_top.png", {0, 1}, {13, 435}, false},
      {"housead_top.png", {0, 0}, {13, 20}, true},
  };
  for (const Piece& p : pieces)
    if (pf::Sprite* s = frame(p.file, p.anchor, p.at, p.flipped)) container_->addChild(s, 2);
  pf::Sprite* normal = pf::Sprite::create("housead_close.png");
  pf::Sprite* pressed = pf::Sprite::create("housead_close.png");
  if (!normal || !pressed) return false;
  pressed->setColor({166, 166, 166});
  pf::ImageItem* item = pf::ImageItem::withSprites(normal, pressed, this, pf::sel(&HouseAdLayer::menuAction));
  item->setTag(0);
  closeMenu_ = pf::Menu::create(item);
  if (!closeMenu_) return false;
  closeMenu_->setPosition(300, 20);
  container_->addChild(closeMenu_, 2);
  container_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.5f, kOnScreen),
                            pf::CallMember::create(this, pf::sel(&HouseAdLayer::endShowHouseAd))}));
  return true;
}

void HouseAdLayer::endShowHouseAd() {
  if (!closing_) shown = true;
}

void HouseAdLayer::menuAction(pf::Object* sender) {
  if (!shown) return;
  // Only the close button is a menu item, with tag 0; a call without a sender comes from the
  // picture.
  int tag = sender ? static_cast<pf::Node*>(sender)->tag() : 1;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  if (tag == 0) {
    closeHouseAd();
  } else if (tag == 1) {
    // An id that fails the check is logged and not sent to the host; the advert closes either way.
    if (MoreappsPopupLayer::isStoreId(storeID))
      JNITasker::getInstance()->callJava_openApp(storeID);
    else
      pf::logText("house ad: store id refused: " + storeID);
    closeHouseAd();
  }
}

void HouseAdLayer::closeHouseAd() {
  if (closing_) return;
  closing_ = true;
  shown = false;
  container_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.5f, kHidden),
                            pf::CallMember::create(this, pf::sel(&HouseAdLayer::endCloseHouseAd))}));
}

void HouseAdLayer::endCloseHouseAd() {
  // The callback is copied and owner_ emptied before the call, so it cannot run twice. Removal
  // comes last because it may destroy this layer, and no member may be used after that.
  pf::Callback<> owner = owner_;
  owner_ = {};
  owner();
  setTouchEnabled(false);
  removeFromParent(true);
}

void HouseAdLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool HouseAdLayer::touchBegan(pf::Touch& touch) {
  touchedPart = -1;
  if (!shown) return true;
  // The close button is tried first, so it wins wherever it reaches into the picture area.
  if (closeMenu_->touchBegan(touch))
    touchedPart = 0;
  else if (kPictureArea.contains(touch.location()))
    touchedPart = 1;
  return true;
}

void HouseAdLayer::touchMoved(pf::Touch& touch) {
  if (touchedPart == 0) closeMenu_->touchMoved(touch);
}

// A picture tap counts only if the finger also lifts inside the area: one that begins at (160,
// 200) and ends at (310, 200) does nothing.
void HouseAdLayer::touchEnded(pf::Touch& touch) {
  int part = touchedPart;
  touchedPart = -1;
  if (part == 0) {
    closeMenu_->touchEnded(touch);
  } else if (part == 1 && kPictureArea.contains(touch.location())) {
    menuAction(nullptr);  // the picture acts as tag 1
  }
}

// A cancelled touch on the picture just resets touchedPart; the store is not opened.
void HouseAdLayer::touchCancelled(pf::Touch& touch) {
  int part = touchedPart;
  touchedPart = -1;
  if (part == 0) closeMenu_->touchCancelled(touch);
}
