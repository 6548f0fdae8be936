/*
 * Runs one popup through slide-in, input and slide-out; shown is true only between the two slides,
 * so buttons and text field ignore taps while the panel moves. OK cuts the typed code, covers the
 * layer with overlay_ and sends the code; the reply lifts overlay_ and may credit a reward or
 * raise a dialog. The layer takes touches itself and forwards them to its two menus, with
 * touchedPart remembering where the touch began.
 */
#include "social/gift_code_layer.h"

#include <utf8.h>

#include <iterator>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "net/bramble.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "social/cpi_reward_layer.h"
#include "social/promo_reward.h"
#include "ui/touch_suction.h"

using json = nlohmann::json;

namespace {

constexpr pf::Color3B kPressed{166, 166, 166};
// The panel is anchored at its left edge, so it slides in from the left as x goes from -320 to 0.
constexpr pf::Point kHidden{-320, 270};
constexpr pf::Point kOnScreen{0, 270};

// A menu of one picture, the pressed image tinted.
pf::Menu* pictureMenu(const char* file, int tag, pf::Object* target, pf::SelObj fn) {
  pf::Sprite* normal = pf::Sprite::create(file);
  pf::Sprite* pressed = pf::Sprite::create(file);
  if (!normal || !pressed) return nullptr;
  pressed->setColor(kPressed);
  pf::ImageItem* item = pf::ImageItem::withSprites(normal, pressed, target, fn);
  if (!item) return nullptr;
  item->setTag(tag);
  return pf::Menu::create(item);
}

}  // namespace

// The cut falls at start, the first byte of the character that goes over the limit. Nine ASCII
// letters and an emoji count 9 + 2 = 11 units, so only the nine letters remain; ten letters pass
// whole.
std::string GiftCodeLayer::cutCode(const std::string& utf8) {
  std::string valid;
  // utf8::next throws on invalid input, so the text is repaired before the walk.
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
  auto it = valid.begin();
  std::size_t units = 0;
  while (it != valid.end()) {
    auto start = it;
    std::uint32_t cp = utf8::next(it, valid.end());
    // A code point above 0xFFFF takes a surrogate pair in UTF-16, hence two units.
    units += cp > 0xFFFF ? 2 : 1;
    if (units > kMaxCodeUnits) return std::string(valid.begin(), start);
  }
  return valid;
}

// A missing label is tolerated, but the panel, both menus and the text field are required because
// later methods use them without a null check. The slide starts last, when every part is in place.
bool GiftCodeLayer::myInit() {
  setTouchEnabled(true);
  overlay_ = nullptr;
  shown = keyboardAttached = closing_ = false;
  giftCategory.clear();
  giftValue = 0;
  touchedPart = -1;
  panel_ = pf::Sprite::create("giftcode_popup_case.png");
  if (!panel_) return false;
  panel_->setAnchor({0, 0.5f});
  panel_->setPosition(kHidden);
  addChild(panel_);
  MyLocal* texts = MyLocal::sharedInstance();
  if (pf::TrueTypeLabel* l = pf::TrueTypeLabel::create(texts->getLocalForKey(kMyLocalKey_giftCodeIssuer),
                                                       RaziDodeData::getFont(), 15, {160, 130},
                                                       pf::HAlign::Left, pf::VAlign::Top)) {
    l->setAnchor({0, 1});
    l->setPosition(20, 140);
    panel_->addChild(l);
  }
  okMenu_ = pictureMenu("giftcode_popup_ok.png", 2, this, pf::sel(&GiftCodeLayer::menuAction));
  cancelMenu_ = pictureMenu("giftcode_popup_cancel.png", 1, this, pf::sel(&GiftCodeLayer::menuAction));
  if (!okMenu_ || !cancelMenu_) return false;
  okMenu_->setPosition(238, 177);
  cancelMenu_->setPosition(238, 122);
  panel_->addChild(okMenu_);
  panel_->addChild(cancelMenu_);
  textField_ =
      pf::TextField::create("Input the giftcode", {150, 30}, pf::HAlign::Left, RaziDodeData::getFont(), 15);
  if (!textField_) return false;
  textField_->setPosition(93, 175);
  textField_->setDelegate(this);
  panel_->addChild(textField_);
  showGiftCodeLayer();
  return true;
}

GiftCodeLayer::~GiftCodeLayer() {
  // The field must not call a delegate that is being destroyed. textField_ is still null when
  // myInit failed early.
  if (textField_) textField_->setDelegate(nullptr);
}

void GiftCodeLayer::onExit() {
  // A popup that goes before the server or a dialog answered must hear neither.
  Bramble::get()->removeCommand(this);
  AlertEngine::sharedInstance()->removeTarget(this);
  pf::Layer::onExit();
}

void GiftCodeLayer::showGiftCodeLayer() {
  panel_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.5f, kOnScreen),
                            pf::CallMember::create(this, pf::sel(&GiftCodeLayer::endShowGiftCodeLayer))}));
}

void GiftCodeLayer::endShowGiftCodeLayer() {
  if (!closing_) shown = true;
}

// closing_ is not reset after this, so a second call starts no second slide and no second removal.
void GiftCodeLayer::closeGiftCodeLayer() {
  if (closing_) return;
  closing_ = true;
  shown = false;
  panel_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.5f, kHidden),
                            pf::CallMember::create(this, pf::sel(&GiftCodeLayer::endCloseGiftCodeLayer))}));
}

void GiftCodeLayer::endCloseGiftCodeLayer() {
  setTouchEnabled(false);
  // Removal comes last because the parent may hold the final reference to this layer.
  removeFromParent(true);
}

void GiftCodeLayer::menuAction(pf::Object* sender) {
  if (!shown || !sender) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  int tag = static_cast<pf::Node*>(sender)->tag();
  if (tag == 1) {
    if (keyboardAttached) textField_->closeKeyboard();
    closeGiftCodeLayer();
  } else if (tag == 2) {
    if (keyboardAttached) textField_->closeKeyboard();
    std::string code = cutCode(textField_->text());
    // The cut text goes back into the field, so the player sees exactly the code that is sent.
    textField_->setText(code);
    if (code.empty()) return;  // nothing to check
    if (overlay_) return;      // an answer is awaited
    // overlay_ also marks a request in flight; removeOverlay clears it when the reply comes, and
    // OK works again.
    overlay_ = TouchSuction::create();
    if (overlay_) addChild(overlay_);
    json params = {{"giftcode", code}};
    Bramble::get()->command("usegiftcode", &params, this, commandSel(&GiftCodeLayer::resultGiftCode));
  }
}

void GiftCodeLayer::resultGiftCode(json reply) const {
  const_cast<GiftCodeLayer*>(this)->takeGiftCode(reply);
}

// The overlay goes first, whatever the reply says, so a failed request leaves the popup usable.
void GiftCodeLayer::takeGiftCode(const json& reply) {
  removeOverlay();
  // The object test must come first: value() throws on JSON that is not an object.
  if (!reply.is_object() || reply.value("state", json()) != "ok") {
    errorDialog(kMyLocalKey_canNotConnectedServer, 1);
    return;
  }
  json code = reply.value("resultcode", json());
  // A result code that is not an integer becomes 0 and ends in the default case, with no dialog.
  int result = code.is_number_integer() ? code.get<int>() : 0;
  switch (result) {
    case 100: {
      json category = reply.value("category", json());
      std::string kind = category.is_string() ? category.get<std::string>() : std::string();
      std::optional<int> amount = social::rewardAmount(kind, reply.value("value", json()));
      if (!amount) return;  // logged; the popup stays
      // Stored now: the popup only announces it, so a process killed before the tap keeps it.
      social::creditReward(kind, *amount);
      giftCategory = kind;
      giftValue = *amount;
      // The reward popup calls getReward when confirmed. If it cannot be built, getReward runs at
      // once, so the gift-code popup still closes.
      if (CpiRewardLayer* r = CpiRewardLayer::create(giftCategory, std::to_string(giftValue), this,
                                                     pf::sel(&GiftCodeLayer::getReward)))
        addChild(r);
      else
        getReward();
      return;
    }
    case 870:
      errorDialog(kMyLocalKey_giftCodeOncePerHour, 2);
      return;
    case 880:
      errorDialog(kMyLocalKey_giftCodeIncorrect, 3);
      return;
    case 890:
      errorDialog(kMyLocalKey_giftCodeUsed, 4);
      return;
    default:
      return;
  }
}

// Only the announced values are cleared here. The credit was made in takeGiftCode, so crediting
// here as well would pay twice.
void GiftCodeLayer::getReward() {
  giftCategory.clear();
  giftValue = 0;
  if (keyboardAttached) textField_->closeKeyboard();
  closeGiftCodeLayer();
}

// Nothing to do: after an error dialog the popup simply stays open.
void GiftCodeLayer::alertAction(int, int) {}

void GiftCodeLayer::errorDialog(int textKey, int tag) {
  AlertEngine::sharedInstance()->addSingleAlert("error", MyLocal::sharedInstance()->getLocalForKey(textKey),
                                                "Ok", tag, this, pf::sel(&GiftCodeLayer::alertAction));
}

void GiftCodeLayer::removeOverlay() {
  if (overlay_) overlay_->removeSelf();
  overlay_ = nullptr;
}

void GiftCodeLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// The answer is true even for a touch that hits nothing or comes during a slide. touchedPart then
// stays -1, and the later touch calls forward nothing.
bool GiftCodeLayer::touchBegan(pf::Touch& touch) {
  touchedPart = -1;
  if (!shown) return true;
  pf::Size box = textField_->contentSize();
  // Both corners are converted, not just the origin, so the box is also right when a parent is
  // scaled.
  pf::Point a = textField_->toWorldSpace({0, 0});
  pf::Point b = textField_->toWorldSpace({box.width, box.height});
  pf::Rect onScreen{{a.x, a.y}, {b.x - a.x, b.y - a.y}};
  if (!keyboardAttached && onScreen.contains(touch.location())) {
    textField_->openKeyboard();
    touchedPart = 3;
  } else if (cancelMenu_->touchBegan(touch)) {
    touchedPart = 1;
  } else if (okMenu_->touchBegan(touch)) {
    touchedPart = 2;
  }
  return true;
}

void GiftCodeLayer::touchMoved(pf::Touch& touch) {
  if (touchedPart == 1) cancelMenu_->touchMoved(touch);
  if (touchedPart == 2) okMenu_->touchMoved(touch);
}

void GiftCodeLayer::touchEnded(pf::Touch& touch) {
  // The part is copied and reset first, so whatever the menu runs finds no touch in progress.
  int part = touchedPart;
  touchedPart = -1;
  if (part == 1) cancelMenu_->touchEnded(touch);
  if (part == 2) okMenu_->touchEnded(touch);
}

void GiftCodeLayer::touchCancelled(pf::Touch& touch) {
  int part = touchedPart;
  touchedPart = -1;
  if (part == 1) cancelMenu_->touchCancelled(touch);
  if (part == 2) okMenu_->touchCancelled(touch);
}

bool GiftCodeLayer::onKeyboardOpen(pf::TextField*) {
  keyboardAttached = true;
  return false;
}

// onInsert can leave the field over the limit; closing the keyboard brings it back to ten units.
bool GiftCodeLayer::onKeyboardClose(pf::TextField* field) {
  keyboardAttached = false;
  field->setText(cutCode(field->text()));
  return false;
}

bool GiftCodeLayer::onInsert(pf::TextField* field, const std::string& utf8) {
  // The field's text is cut first; the insertion, checked as UTF-8, then goes in whole, so the
  // field may show one piece beyond the limit until the next step.
  std::string piece;
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(piece));
  // With ABCDEFGHIJ in the field, typing K shows eleven letters; typing L then cuts back to ten
  // and gives ABCDEFGHIJL.
  field->setText(cutCode(field->text()) + piece);
  return true;  // done here
}
