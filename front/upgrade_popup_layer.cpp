/*
 * Shows one element's level, damage and strengths and sells its next level. A purchase is shared
 * work: the popup takes the gold, the owner's buySuccess callback has to store the higher level,
 * and refreshChild then reads that level back and rebuilds what depends on it. The popup claims
 * all touches and passes them to its two menus itself. Since a button's handler can remove its own
 * menu or the whole popup, the order of calls at the end of a touch matters.
 */
#include "front/upgrade_popup_layer.h"

#include <algorithm>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "front/spin_missile.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "play/missile_damage_data.h"
#include "play/price_data.h"

namespace {

constexpr const char* kFont = "ss_white_font.fnt";
constexpr pf::Point kCurrentAt{227, 297};
constexpr pf::Point kNextAt{227, 165};
constexpr int kShortOfGoldTag = 1;

// Bars against fire, life and water of elements 1..6; an empty enemy and the empty element give 6.
constexpr int kRelations[6][3] = {
    {4, 7, 10},   // life
    {7, 10, 4},   // fire
    {10, 4, 7},   // water
    {10, 10, 2},  // wind
    {2, 10, 10},  // lightning
    {10, 2, 10},  // plasma
};

pf::BitmapLabel* addLabel(pf::Node* parent, int value, pf::Point at, bool leftAnchored) {
  pf::BitmapLabel* l = pf::BitmapLabel::create(std::to_string(value), kFont);
  if (!l) return nullptr;
  // Left anchored numbers keep their first digit in place as they get longer; the others stay
  // centred on the point.
  if (leftAnchored) l->setAnchor({0, 0.5f});
  l->setPosition(at);
  parent->addChild(l);
  return l;
}

pf::Sprite* addSprite(pf::Node* parent, const char* file, pf::Point at) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

// Current and next damage both pass through here, so the two numbers on the popup stay comparable.
int shownDamage(int element, int level) {
  return MissileDamageData::getElementDamage(element, level) * 3;
}

}  // namespace

ElementalGraph* ElementalGraph::create(int n) {
  return pf::made<ElementalGraph>([&](ElementalGraph& g) { return g.init() && g.myInit(n); });
}

// Builds n hidden bars, each an 8-point slice cut from one picture at the same x at which it is
// placed, so together they restore the picture from the left. Tags start at 1 because myAction
// raises shown_ before looking up the bar. A negative n counts as 0.
bool ElementalGraph::myInit(int n) {
  n_ = std::max(0, n);
  shown_ = 0;
  for (int i = 0; i < n_; ++i) {
    auto x = static_cast<float>(8 * i);
    pf::Sprite* s = pf::Sprite::create("popup_elemental_graph.png", {x, 0, 8, 23});
    if (!s) continue;
    s->setPosition(x, 0);
    s->setVisible(false);
    addChild(s, -1, i + 1);
  }
  if (n_ > 0) schedule(pf::sel(&ElementalGraph::myAction), 0.1f);
  return true;
}

// Reveals one bar per tick and stops itself after the last; with 10 bars that takes about a
// second. A bar that could not be made is passed over but still uses its tick.
void ElementalGraph::myAction(float) {
  ++shown_;
  if (pf::Node* s = childByTag(shown_)) s->setVisible(true);
  if (shown_ >= n_) unschedule(pf::sel(&ElementalGraph::myAction));
}

// The words are parts of picture file names and their order is the element number. Null marks a
// number outside 0 to 6, which storedLevel and myInit use as their range check.
const char* UpgradePopupLayer::elementWord(int element) {
  static const char* kWords[] = {"empty", "life", "fire", "water", "wind", "lightning", "plasma"};
  return element >= 0 && element <= 6 ? kWords[element] : nullptr;
}

int UpgradePopupLayer::relation(int element, int code) {
  if (element < 0 || element > 6 || code < 0 || code > 6) return 0;
  // Tested before the limit on codes below, so the empty element gives 6 even against codes 4 to
  // 6, while the other elements give 0 there.
  if (code == 0 || element == 0) return 6;
  if (code > 3) return 0;
  // Columns: fire (2), life (1), water (3).
  int column = code == 2 ? 0 : code == 1 ? 1 : 2;
  return kRelations[element - 1][column];
}

int UpgradePopupLayer::storedLevel(int element) {
  if (!elementWord(element)) return 0;
  // The key is computed by adding the element number, so the seven level keys must follow one
  // another in element order.
  int stored = DataStorageHub::sharedInstance()->getIntegerForKey(
      static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element));
  return std::clamp(stored, 0, kMaxLevel);
}

UpgradePopupLayer* UpgradePopupLayer::create(int element, pf::Object* owner, pf::SelVoid buySuccess,
                                             pf::SelVoid goShop, pf::SelVoid close) {
  return pf::made<UpgradePopupLayer>(
      [&](UpgradePopupLayer& p) { return p.init() && p.myInit(element, owner, buySuccess, goShop, close); });
}

UpgradePopupLayer::~UpgradePopupLayer() {
  // An alert opened in menuAction has this popup as its target and may still be unanswered when
  // the popup goes away.
  AlertEngine::sharedInstance()->removeTarget(this);
}

bool UpgradePopupLayer::myInit(int element, pf::Object* owner, pf::SelVoid buySuccess, pf::SelVoid goShop,
                               pf::SelVoid close) {
  // Must come before word_ is assigned, because a null word cannot be turned into a string.
  if (!elementWord(element)) return false;
  setTouchEnabled(true);
  element_ = element;
  word_ = elementWord(element);
  owner_ = owner;
  buySuccess_ = buySuccess;
  goShop_ = goShop;
  close_ = close;
  hub_ = DataStorageHub::sharedInstance();
  buyMenu_ = nullptr;

  addSprite(this, "popup_main.png", {161, 200});
  addSprite(this, ("popup_element_" + word_ + ".png").c_str(), {86, 283});
  // From top to bottom the rows are empty, fire, life and water; the y values below belong to the
  // codes by position.
  const int codes[] = {0, 2, 1, 3};
  const float ys[] = {213, 181, 150, 118};
  for (int i = 0; i < 4; ++i) {
    if (ElementalGraph* g = ElementalGraph::create(getElementalRelation(codes[i]))) {
      g->setPosition(55, ys[i]);
      addChild(g);
    }
  }
  addSprite(this, "popup_elemental_bar.png", {47, 165});

  level_ = storedLevel(element_);
  levelLabel_ = addLabel(this, level_, {200, 246}, false);
  damageLabel_ = addLabel(this, shownDamage(element_, level_), {250, 246}, true);
  // At the top level there is no next one: these labels stay null, and a picture takes the place
  // of the preview and the buy button.
  if (level_ < kMaxLevel) {
    nextLevelLabel_ = addLabel(this, level_ + 1, {200, 114}, false);
    nextDamageLabel_ = addLabel(this, shownDamage(element_, level_ + 1), {250, 114}, true);
  }
  // Level 0 has no missile to preview, so a closed picture stands in its place.
  if (level_ == 0)
    current_ = addSprite(this, "chapter_popup_close.png", kCurrentAt);
  else
    current_ = makePreview(level_, kCurrentAt);
  if (level_ < kMaxLevel) {
    next_ = makePreview(level_ + 1, kNextAt);
    addBuyMenu(false);
  } else {
    next_ = addSprite(this, "popup_max.png", kNextAt);
  }

  pf::Sprite* closeNormal = pf::Sprite::create("popup_close.png");
  pf::Sprite* closePressed = pf::Sprite::create("popup_close.png");
  if (closeNormal && closePressed) {
    closePressed->setColor({166, 166, 166});
    pf::ImageItem* item =
        pf::ImageItem::withSprites(closeNormal, closePressed, this, pf::sel(&UpgradePopupLayer::menuAction));
    if (item) {
      item->setTag(kCloseTag);
      closeMenu_ = pf::Menu::create(item);
      closeMenu_->setPosition(285, 372);
      addChild(closeMenu_);
    }
  }
  return true;
}

pf::Node* UpgradePopupLayer::makePreview(int level, pf::Point at) {
  pf::Node* n = nullptr;
  // Elements 0 to 3 use the basic missile and 4 to 6 the upgrade missile. Null is returned, and
  // nothing added, when it cannot be made.
  if (element_ <= 3)
    n = SpinBasicMissile::create(word_, level, at);
  else
    n = SpinUpgradeMissile::create(word_, level, at);
  if (n) addChild(n);
  return n;
}

void UpgradePopupLayer::addBuyMenu(bool hidden) {
  // The price depends on the level held now, not the one being bought. menuAction asks with the
  // same arguments, so the price shown is the price charged.
  std::string price = std::to_string(PriceData::getUpgradePrice(element_, level_));
  pf::Sprite* normal = pf::Sprite::create("popup_buy_normal.png");
  pf::Sprite* pressed = pf::Sprite::create("popup_buy_selected.png");
  if (!normal || !pressed) return;
  for (pf::Sprite* s : {normal, pressed}) {
    if (pf::BitmapLabel* l = pf::BitmapLabel::create(price, "big_yellow_font.fnt")) {
      pf::Size size = s->contentSize();
      // The price sits 4 points lower on the pressed picture, so it seems to go down with the
      // button.
      l->setPosition(size.width / 2 + 10, size.height / 2 + (s == normal ? 4 : 0));
      s->addChild(l);
    }
  }
  pf::ImageItem* item =
      pf::ImageItem::withSprites(normal, pressed, this, pf::sel(&UpgradePopupLayer::menuAction));
  if (!item) return;
  item->setTag(kBuyTag);
  buyMenu_ = pf::Menu::create(item);
  buyMenu_->setPosition(160, 55);
  addChild(buyMenu_);
  // After a purchase the button for the following level appears only after 2 seconds; when the
  // popup opens it is there at once.
  if (hidden) {
    buyMenu_->setVisible(false);
    buyMenu_->runAction(pf::Sequence::create(
        {pf::Delay::create(2.0f), pf::CallMember::create(this, pf::sel(&UpgradePopupLayer::showBuyMenu))}));
  }
}

void UpgradePopupLayer::showBuyMenu() {
  if (buyMenu_) buyMenu_->setVisible(true);
}

void UpgradePopupLayer::menuAction(pf::Object* sender) {
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  auto* item = dynamic_cast<pf::Node*>(sender);
  // A sender that is not a node gets tag 0, which matches neither button and is ignored.
  int tag = item ? item->tag() : 0;
  if (tag == kCloseTag) {
    // The owner is told first, because close may release the popup.
    if (owner_ && close_) (owner_->*close_)();
    close();
    return;
  }
  if (tag != kBuyTag || level_ >= kMaxLevel) return;
  int gold = hub_->getIntegerForKey(kDSH_Key_savedGold);
  int price = PriceData::getUpgradePrice(element_, level_);
  // Gold equal to the price is enough and leaves 0. With less, nothing is charged and the alert
  // offers the way to the shop.
  if (gold < price) {
    MyLocal* t = MyLocal::sharedInstance();
    AlertEngine::sharedInstance()->addDoubleAlert(
        "error",
        t->getLocalForKey(kMyLocalKey_notEnoughGold) + "\n" + t->getLocalForKey(kMyLocalKey_goToStore),
        "Cancel", "Ok", kShortOfGoldTag, this, static_cast<AlertSelector>(&UpgradePopupLayer::alertAction));
    return;
  }
  {
    // The gold and the owner's new level reach the save file together.
    DataStorageHub::Batch batch(hub_);
    RaziDodeData::sharedInstance()->setGold(gold - price);
    if (owner_ && buySuccess_) (owner_->*buySuccess_)();
  }
  // Runs after the block above has closed the batch, and relies on the callback having stored the
  // new level.
  refreshChild();
}

void UpgradePopupLayer::alertAction(int tag, int button) {
  // Only button 1 of this popup's own alert leads to the shop; any other answer leaves the popup
  // open.
  if (tag != kShortOfGoldTag || button != 1) return;
  if (owner_ && goShop_) (owner_->*goShop_)();
  close();
}

void UpgradePopupLayer::close() {
  setTouchEnabled(false);
  // This can drop the last reference to the popup, so callers must not use its members afterwards.
  // touchEnded holds a reference of its own for that reason.
  removeFromParent(true);
}

// Labels are updated in place, while previews and the buy menu are removed and made anew because
// their picture or price belongs to one level. The pointers are cleared first, so a failed rebuild
// leaves null and not a removed node.
void UpgradePopupLayer::refreshChild() {
  level_ = storedLevel(element_);
  if (levelLabel_) levelLabel_->setString(std::to_string(level_));
  if (damageLabel_) damageLabel_->setString(std::to_string(shownDamage(element_, level_)));
  if (current_) current_->removeFromParent();
  current_ =
      level_ == 0 ? addSprite(this, "chapter_popup_close.png", kCurrentAt) : makePreview(level_, kCurrentAt);
  if (next_) next_->removeFromParent();
  next_ = nullptr;
  if (buyMenu_) buyMenu_->removeFromParent();
  buyMenu_ = nullptr;
  // The press belonged to the menu just removed and must not be passed on to its replacement.
  touched_ = 0;
  if (level_ < kMaxLevel) {
    if (nextLevelLabel_) nextLevelLabel_->setString(std::to_string(level_ + 1));
    if (nextDamageLabel_) nextDamageLabel_->setString(std::to_string(shownDamage(element_, level_ + 1)));
    next_ = makePreview(level_ + 1, kNextAt);
    addBuyMenu(true);
  } else {
    next_ = addSprite(this, "popup_max.png", kNextAt);
  }
}

void UpgradePopupLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// touched_ holds a number, not a pointer, so a menu that was replaced or cleared is never reached
// through it: 1 is the buy menu, 2 the close menu, 0 neither.
pf::Menu* UpgradePopupLayer::touchedMenu() const {
  return touched_ == 1 ? buyMenu_ : touched_ == 2 ? closeMenu_ : nullptr;
}

bool UpgradePopupLayer::touchBegan(pf::Touch& touch) {
  // At most one menu owns a touch, and the buy menu is asked first. The result is true even when
  // neither was hit, which keeps touches from reaching what lies below the popup.
  touched_ = 0;
  if (buyMenu_ && buyMenu_->touchBegan(touch))
    touched_ = 1;
  else if (closeMenu_ && closeMenu_->touchBegan(touch))
    touched_ = 2;
  return true;
}

void UpgradePopupLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = touchedMenu()) m->touchMoved(touch);
}

// A purchase replaces the buy menu and a close removes the popup: both stay alive until the
// pressed menu's handler has returned.
void UpgradePopupLayer::touchEnded(pf::Touch& touch) {
  pf::Ref<pf::Menu> m = touchedMenu();
  pf::Ref<UpgradePopupLayer> self = this;
  // Cleared before the handler runs, so no press is left over if the handler rebuilds or closes
  // the popup; the menu was looked up beforehand because the lookup needs this number.
  touched_ = 0;
  if (m) m->touchEnded(touch);
}

void UpgradePopupLayer::touchCancelled(pf::Touch& touch) {
  pf::Ref<pf::Menu> m = touchedMenu();
  touched_ = 0;
  if (m) m->touchCancelled(touch);
}
