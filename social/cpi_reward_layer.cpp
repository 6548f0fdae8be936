/*
 * Builds a popup panel with a title and one button, chosen from the reward kind, and plays a short
 * grow animation. The kind picks the picture files, myInit assembles the nodes, and a tap on the
 * button runs menuAction, which calls the owner and then starts the closing animation. The layer
 * takes the touches itself and passes them on to the menu when the menu accepted their beginning.
 */
#include "social/cpi_reward_layer.h"

#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "social/social_text.h"

namespace {

constexpr pf::Color3B kPressed{166, 166, 166};

// These kinds share one title picture and have a button picture each; a kind that is neither one
// of them nor "facebook" is shown as an app name.
bool isCurrency(const std::string& kind) {
  return kind == "gold" || kind == "ruby" || kind == "brush";
}

// One image of the button: the picture with the amount written on it.
pf::Sprite* buttonImage(const std::string& picture, const std::string& amount, bool pressed) {
  pf::Sprite* s = pf::Sprite::create(picture);
  if (!s) return nullptr;
  if (pressed) s->setColor(kPressed);
  // The amount is drawn on each image separately, because the normal and pressed sprites replace
  // each other as a whole. If the label cannot be made, the image is still used without it.
  if (pf::BitmapLabel* l = pf::BitmapLabel::create(amount, "small_yellow_font.fnt")) {
    pf::Size size = s->contentSize();
    l->setScale(0.9f);
    l->setPosition(size.width / 2 + 3, size.height / 2 - 13);
    s->addChild(l);
  }
  return s;
}

}  // namespace

std::string CpiRewardLayer::titlePicture(const std::string& kind) {
  if (isCurrency(kind)) return "reward_giftcode_title.png";
  if (kind == "facebook") return "reward_facebook_title.png";
  return "";
}

std::string CpiRewardLayer::buttonPicture(const std::string& kind) {
  // The kind is part of the file name: "ruby" gives "reward_ruby_button.png". A new currency
  // therefore needs a picture named this way.
  if (isCurrency(kind)) return "reward_" + kind + "_button.png";
  if (kind == "facebook") return "reward_brush_button.png";
  return "reward_gold_button.png";
}

CpiRewardLayer* CpiRewardLayer::create(const std::string& kind, const std::string& amount, pf::Object* target,
                                       pf::SelVoid selector) {
  return pf::made<CpiRewardLayer>(
      [&](CpiRewardLayer& l) { return l.init() && l.myInit(kind, amount, target, selector); });
}

bool CpiRewardLayer::myInit(const std::string& kind, const std::string& amount, pf::Object* target,
                            pf::SelVoid selector) {
  owner_ = {target, selector};
  kind_ = kind;
  amount_ = amount;
  menuTouched_ = false;
  setTouchEnabled(true);
  pf::Sprite* panel = pf::Sprite::create("cpi_popup_case.png");
  if (!panel) return false;
  panel->setPosition(160, 215);
  addChild(panel);
  pf::Size size = panel->contentSize();
  // The title's place also anchors the button. On a panel 260 wide the title sits at x = 105 and
  // the button, 110 further right, at x = 215.
  pf::Point title{size.width / 2 - 25, size.height / 2 - 10};
  std::string titleFile = titlePicture(kind);
  if (!titleFile.empty()) {
    if (pf::Sprite* t = pf::Sprite::create(titleFile)) {
      t->setPosition(title);
      panel->addChild(t);
    }
  } else if (pf::TrueTypeLabel* t =
                 pf::TrueTypeLabel::create(social::safeName(kind), RaziDodeData::getFont(), 18)) {
    t->setPosition(title);
    panel->addChild(t);
  }
  std::string button = buttonPicture(kind);
  pf::Sprite* normal = buttonImage(button, amount, false);
  pf::Sprite* pressed = buttonImage(button, amount, true);
  // A missing picture makes the whole creation fail, since a popup without its button could not be
  // answered.
  if (!normal || !pressed) return false;
  pf::ImageItem* item =
      pf::ImageItem::withSprites(normal, pressed, this, pf::sel(&CpiRewardLayer::menuAction));
  menu_ = pf::Menu::create(item);
  if (!menu_) return false;
  menu_->setPosition(title.x + 110, title.y - 3);
  panel->addChild(menu_);
  // Set before the growth starts, so menuAction ignores taps until the animation has ended.
  isPopAnimating = true;
  setScale(0.1f);
  runAction(pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                                  pf::CallMember::create(this, pf::sel(&CpiRewardLayer::endPopAnimation))}));
  return true;
}

void CpiRewardLayer::menuAction(pf::Object*) {
  if (isPopAnimating) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  // The callback is copied out and owner_ emptied before the call, so a second tap during the
  // closing animation, or a tap handled inside the call itself, no longer finds the owner.
  pf::Callback<> owner = owner_;
  owner_ = {};  // once
  owner();
  startPopdownAnimation();
}

void CpiRewardLayer::removeSelf() {
  // Touches are switched off while the layer is still in the scene. Leaving the parent may release
  // the layer, so nothing may follow it.
  setTouchEnabled(false);
  removeFromParent(true);
}

void CpiRewardLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool CpiRewardLayer::touchBegan(pf::Touch& touch) {
  // The layer claims the touch even when it misses the button. menuTouched_ remembers whether the
  // menu took it, and being true also proves that menu_ is not null for the later touch calls.
  menuTouched_ = menu_ && menu_->touchBegan(touch);
  return true;
}

void CpiRewardLayer::touchMoved(pf::Touch& touch) {
  if (menuTouched_) menu_->touchMoved(touch);
}

void CpiRewardLayer::touchEnded(pf::Touch& touch) {
  if (menuTouched_) menu_->touchEnded(touch);
  menuTouched_ = false;
}

void CpiRewardLayer::touchCancelled(pf::Touch& touch) {
  if (menuTouched_) menu_->touchCancelled(touch);
  menuTouched_ = false;
}
