/*
 * Runs the drop-down shop: it draws the rows of the current tab, takes payment and hands over the
 * goods. One product table drives it, since a button's tag leads menuAction() back to the
 * product's price, amount and log word. The accepting_ flag gates presses: it is off while the
 * shop slides in or out and while a store purchase is pending. Ruby purchases finish later in
 * finishedPurchase(), the others at once. Changing tab, or buying something that can be owned only
 * once, throws away the children of the case and builds them again, so pointers to them are reset
 * each time.
 */
#include "front/shop_layer.h"

#include <nlohmann/json.hpp>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "app/in_app_delegator.h"
#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "net/bramble.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "ui/touch_suction.h"

namespace {

constexpr pf::Color3B kPressed{166, 166, 166};
constexpr int kRowTagLabel = 1;
constexpr int kRowTagButton = 2;
// These tags tell alertAction() which currency was short.
constexpr int kAlertGold = 1;
constexpr int kAlertRuby = 2;
// touched_ holds the pressed menu as a number: 0 for none, 1..100 for a row index plus one,
// 101..103 for the tabs and 104 for the close button. The second row is 2 and the third tab 103.
constexpr int kTouchClose = 104;
constexpr int kTouchTabBase = 100;

const char* caseFile(int tab) {
  switch (tab) {
    case kShopCode_gold:
      return "shop_case_gold.png";
    case kShopCode_brush:
      return "shop_case_brush.png";
    default:
      return "shop_case_ruby.png";
  }
}

// A button of two sprites of one picture, the pressed one tinted when asked.
pf::Menu* imageMenu(const std::string& file, const std::string& pressedFile, bool tintPressed, int tag,
                    pf::Object* target) {
  pf::Sprite* normal = pf::Sprite::create(file);
  pf::Sprite* pressed = pf::Sprite::create(pressedFile);
  // A missing picture gives null, and the callers then leave that button out.
  if (!normal || !pressed) return nullptr;
  if (tintPressed) pressed->setColor(kPressed);
  pf::ImageItem* item = pf::ImageItem::withSprites(normal, pressed, target, pf::sel(&ShopLayer::menuAction));
  if (!item) return nullptr;
  item->setTag(tag);
  return pf::Menu::create(item);
}

}  // namespace

// The entries give tag, tab, log word, price and amount. Tags start at 5 because menuAction() uses
// 1..3 for tabs and 4 for closing. Gold is paid in rubies and the brush tab in gold: tag 11 costs
// 20 rubies and gives 37000 gold. Ruby prices are 0 here because the store supplies them. Tags 18
// and 19 have amount 0 because they unlock something instead of adding to a count. The table is
// static, so pointers into it stay valid.
const std::vector<ShopLayer::Product>& ShopLayer::products() {
  static const std::vector<Product> kProducts = {
      {5, kShopCode_ruby, "ruby10", 0, 10},           {6, kShopCode_ruby, "ruby20", 0, 20},
      {7, kShopCode_ruby, "ruby30", 0, 30},           {8, kShopCode_ruby, "ruby50", 0, 50},
      {9, kShopCode_ruby, "ruby100", 0, 100},         {10, kShopCode_gold, "gold15000", 10, 15000},
      {11, kShopCode_gold, "gold37000", 20, 37000},   {12, kShopCode_gold, "gold60000", 30, 60000},
      {13, kShopCode_gold, "gold120000", 50, 120000}, {14, kShopCode_gold, "gold300000", 100, 300000},
      {15, kShopCode_brush, "brush1", 1000, 1},       {16, kShopCode_brush, "brush5", 4500, 5},
      {17, kShopCode_brush, "brush20", 15000, 20},    {18, kShopCode_brush, "brushInf", 300000, 0},
      {19, kShopCode_brush, "removeAD", 60000, 0},
  };
  return kProducts;
}

const ShopLayer::Product* ShopLayer::productOf(int tag) {
  for (const Product& p : products())
    if (p.tag == tag) return &p;
  return nullptr;
}

ShopLayer* ShopLayer::create(int tab, pf::Object* target, pf::SelVoid selector, pf::BitmapLabel* rubyLabel) {
  return pf::made<ShopLayer>(
      [&](ShopLayer& s) { return s.init() && s.myInit(tab, target, selector, rubyLabel); });
}

ShopLayer::~ShopLayer() {
  // A store answer after the shop is gone must not reach it.
  InAppDelegator::sharedInstance()->removeTarget(this);
  AlertEngine::sharedInstance()->removeTarget(this);
}

bool ShopLayer::myInit(int tab, pf::Object* target, pf::SelVoid selector, pf::BitmapLabel* rubyLabel) {
  // An unknown tab falls back to the ruby tab, so the later lookups by tab code stay within their
  // tables.
  if (tab < kShopCode_ruby || tab > kShopCode_brush) tab = kShopCode_ruby;
  owner_ = {target, selector};
  rubyLabel_ = rubyLabel;
  state_ = RaziDodeData::sharedInstance();
  setTouchEnabled(true);
  // Stays off until the slide from y 720 to 240 ends in stopDownAnimation().
  accepting_ = false;
  tab_ = tab;
  case_ = pf::Sprite::create(caseFile(tab_));
  if (!case_) return false;
  case_->setPosition(160, 720);
  addChild(case_);
  addBottom();
  initTab();
  initProduct();
  startDownAnimation();
  return true;
}

void ShopLayer::addBottom() {
  if (pf::Sprite* b = pf::Sprite::create("shop_back_bottom.png")) {
    b->setAnchor({0.5f, 1});
    b->setPosition(case_->contentSize().width / 2, 9);
    case_->addChild(b);
  }
}

void ShopLayer::initTab() {
  static const char* kWords[] = {"ruby", "gold", "brush"};
  static const float kX[] = {50, 120, 190};
  // The old menus may already have been removed with the case's children, and a tab whose picture
  // fails to load must stay null.
  for (auto& m : tabMenus_) m = nullptr;
  // The current tab last, so that it lies on top.
  for (int pass = 0; pass < 2; ++pass) {
    for (int t = kShopCode_ruby; t <= kShopCode_brush; ++t) {
      bool current = t == tab_;
      // With the second tab current, pass 0 adds tabs 1 and 3 and pass 1 adds tab 2.
      if (current != (pass == 1)) continue;
      std::string file = std::string(kWords[t - 1]) + (current ? "_tab_activity.png" : "_tab_unactivity.png");
      pf::Menu* m = imageMenu(file, file, true, t, this);
      if (!m) continue;
      // The current tab is disabled, so pressing it does not rebuild what is already shown.
      if (auto* item = dynamic_cast<pf::MenuItem*>(m->children().front())) item->setEnabled(!current);
      m->setPosition(kX[t - 1], -17);
      case_->addChild(m);
      tabMenus_[t - 1] = m;
    }
  }
  closeMenu_ = imageMenu("shop_close_normal.png", "shop_close_selected.png", false, 4, this);
  if (closeMenu_) {
    closeMenu_->setPosition(275, -17);
    case_->addChild(closeMenu_);
  }
}

void ShopLayer::addRow(int tag) {
  auto n = static_cast<float>(rows_.size());
  pf::Node* row = pf::Node::create();
  // The number of rows so far sets the height: the third row has n = 2 and lies at 306 - 130 =
  // 176.
  row->setPosition(160, 306 - 65 * n);
  case_->addChild(row);
  // The row is recorded even if its button or label cannot be made, because showPrices() pairs
  // rows with products by position.
  rows_.push_back(row);
  if (pf::Menu* m =
          imageMenu("shop_buy_normal.png", "shop_buy_selected.png", tab_ != kShopCode_ruby, tag, this)) {
    m->setPosition(85, 0);
    row->addChild(m, 1, kRowTagButton);
  }
  if (tab_ == kShopCode_ruby) {
    pf::TrueTypeLabel* price = pf::TrueTypeLabel::create("$ 1", RaziDodeData::getFont(), 20);
    if (price) {
      price->setColor({0, 0, 0});
      row->addChild(price, 1, kRowTagLabel);
    }
  }
}

// Here the picture itself is the row. If it cannot be loaded nothing is recorded, and the next row
// takes its place.
void ShopLayer::addSpecialRow(int tag, const char* file) {
  auto n = static_cast<float>(rows_.size());
  pf::Sprite* row = pf::Sprite::create(file);
  if (!row) return;
  row->setPosition(case_->contentSize().width / 2 - 2, 305 - 65 * n);
  case_->addChild(row);
  rows_.push_back(row);
  if (pf::Menu* m = imageMenu("shop_buy_normal.png", "shop_buy_selected.png", true, tag, this)) {
    m->setPosition(row->contentSize().width - 36, row->contentSize().height / 2 + 2);
    row->addChild(m, 1, kRowTagButton);
  }
}

// Unlocks already owned are left out and the rows below move up: the ad row lies at 305 - 260 = 45
// under the infinity brush row, and at 110 once that one is bought.
void ShopLayer::initProduct() {
  rows_.clear();
  for (const Product& p : products()) {
    if (p.tab != tab_) continue;
    if (p.tag == 18) {
      if (!DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_isBoughtInfinityBrush))
        addSpecialRow(p.tag, "shop_case_brush_free.png");
    } else if (p.tag == 19) {
      if (!DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_isRemovedAd))
        addSpecialRow(p.tag, "shop_case_brush_remove_ad.png");
    } else {
      addRow(p.tag);
    }
  }
  if (tab_ == kShopCode_ruby) showPrices();
}

void ShopLayer::showPrices() {
  std::string answer = JNITasker::getInstance()->callJava_getPrice(kPriceQuery);
  // Parsing without exceptions turns a malformed answer into a discarded value. That, or anything
  // but an object, is replaced by an empty object, so the prices are blanked instead of the shop
  // failing.
  nlohmann::json prices = nlohmann::json::parse(answer, nullptr, false);
  if (prices.is_discarded() || !prices.is_object()) prices = nlohmann::json::object();
  std::size_t i = 0;
  for (const Product& p : products()) {
    if (p.tab != kShopCode_ruby || i >= rows_.size()) continue;
    // Skipped products do not advance i, so the n-th ruby product meets the n-th row that addRow()
    // made.
    auto* label = dynamic_cast<pf::TrueTypeLabel*>(rows_[i++]->childByTag(kRowTagLabel));
    if (!label) continue;
    auto it = prices.find(p.word);
    // Only a text is shown, and only a sane length of it.
    bool usable = it != prices.end() && it->is_string() && it->get_ref<const std::string&>().size() <= 64;
    // An unusable price also clears the initial text from addRow(), so no wrong price is left
    // standing.
    label->setString(usable ? it->get<std::string>() : "");
  }
}

void ShopLayer::startDownAnimation() {
  case_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.8f, {160, 240}),
                            pf::CallMember::create(this, pf::sel(&ShopLayer::stopDownAnimation))}));
}

void ShopLayer::stopDownAnimation() {
  accepting_ = true;
}

void ShopLayer::startUpAnimation() {
  // Turned off first, so a second press on the close button cannot start another slide.
  accepting_ = false;
  case_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.8f, {160, 720}),
                            pf::CallMember::create(this, pf::sel(&ShopLayer::stopUpAnimation))}));
}

void ShopLayer::stopUpAnimation() {
  setTouchEnabled(false);
  // Must stay last, since removal may free the layer.
  removeFromParent(true);
}

// Removing the children leaves rows_ and touched_ referring to menus that are gone, so both are
// cleared before anything new is built. initTab() replaces the tab and close pointers.
void ShopLayer::rebuild(bool withBottom) {
  case_->removeAllChildren();
  rows_.clear();
  touched_ = 0;
  if (withBottom) addBottom();
  initTab();
  initProduct();
}

void ShopLayer::switchTab(int tab) {
  tab_ = tab;
  case_->removeAllChildren();
  rows_.clear();
  touched_ = 0;
  // The case sprite is kept and only its picture is exchanged, so its position is unchanged. This
  // comes before addBottom(), which centres the bottom on the width of the case.
  if (pf::Sprite* fresh = pf::Sprite::create(caseFile(tab_))) {
    case_->setTexture(fresh->texture());
    case_->setTextureRect(fresh->textureRect());
  }
  addBottom();
  initTab();
  initProduct();
}

void ShopLayer::report(const char* word) {
  nlohmann::json params = {{"log", word}, {"category", "buy"}};
  Bramble::get()->command("writelog", &params, nullptr, nullptr);
}

void ShopLayer::menuAction(pf::Object* sender) {
  if (!accepting_) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  auto* item = dynamic_cast<pf::Node*>(sender);
  // A sender that is no node gets tag 0, which matches no tab or product and so does nothing.
  int tag = item ? item->tag() : 0;
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  MyLocal* texts = MyLocal::sharedInstance();
  auto shortOf = [&](int alertTag, int textKey) {
    AlertEngine::sharedInstance()->addSingleAlert("error", texts->getLocalForKey(textKey), "Ok", alertTag,
                                                  this, static_cast<AlertSelector>(&ShopLayer::alertAction));
  };
  if (tag >= kShopCode_ruby && tag <= kShopCode_brush) {
    switchTab(tag);
    return;
  }
  if (tag == 4) {
    startUpAnimation();
    return;
  }
  const Product* p = productOf(tag);
  if (!p) return;
  if (p->tab == kShopCode_ruby) {
    // Only one store purchase may be pending, because a single word identifies the answer.
    if (!pendingProduct_.empty()) return;
    accepting_ = false;
    suction_ = TouchSuction::create();
    if (suction_) addChild(suction_, 999);
    // Set before the store is asked, because finishedPurchase() compares the answer with it.
    pendingProduct_ = p->word;
    if (JNITasker::getInstance()->callJava_buyItem(
            p->word, this, static_cast<InAppSelector>(&ShopLayer::finishedPurchase)) == 0) {
      // No store to ask: nothing will answer, so the shop frees itself at once.
      finishedPurchase("", 0);
    }
    return;
  }
  if (p->tab == kShopCode_gold) {
    int rubies = hub->getIntegerForKey(kDSH_Key_savedStar);
    if (rubies < p->price) {
      shortOf(kAlertRuby, kMyLocalKey_notEnoughRuby);
      return;
    }
    int gold = hub->getIntegerForKey(kDSH_Key_savedGold);
    {
      // Payment and goods go into one batch, which closes before the log call. With 25 rubies,
      // gold15000 leaves 25 - 10 = 15 rubies and adds 15000 gold.
      DataStorageHub::Batch batch(hub);
      state_->setStar(rubies - p->price);
      state_->setGold(gold + p->amount);
    }
    report(p->word);
    return;
  }
  // What remains is the brush tab, which is paid in gold.
  int gold = hub->getIntegerForKey(kDSH_Key_savedGold);
  if (gold < p->price) {
    shortOf(kAlertGold, kMyLocalKey_notEnoughGold);
    return;
  }
  if (tag == 18) {
    {
      DataStorageHub::Batch batch(hub);
      state_->setGold(gold - p->price);
      // When a handler is set it does the unlocking; otherwise the flag is stored here.
      if (infBrush_)
        infBrush_();
      else
        hub->setBoolForKey(kDSH_Key_isBoughtInfinityBrush, true);
    }
    // Runs after the batch, so that initProduct() reads the new flag and drops the bought row.
    rebuild(false);
  } else if (tag == 19) {
    {
      DataStorageHub::Batch batch(hub);
      state_->setGold(gold - p->price);
      hub->setBoolForKey(kDSH_Key_isRemovedAd, true);
    }
    removeBanner();
    rebuild(false);
  } else {
    // The batch stays open while brush_ runs, so whatever the handler saves falls into the same
    // batch as the payment.
    DataStorageHub::Batch batch(hub);
    state_->setGold(gold - p->price);
    brush_(p->amount);
  }
  report(p->word);
}

// Rubies are added only if the answer names the pending product and reports success. Any other
// answer adds nothing but still removes the touch blocker and reopens the shop. The pending word
// is cleared first, so a repeated answer matches no product and cannot pay twice; started stays
// valid because it points into the static table.
void ShopLayer::finishedPurchase(const std::string& data, int value) {
  const Product* started = nullptr;
  for (const Product& p : products())
    if (p.tab == kShopCode_ruby && pendingProduct_ == p.word) started = &p;
  pendingProduct_.clear();
  if (started && data == started->word && value == kPurchaseSucceeded) {
    int rubies = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedStar) + started->amount;
    state_->setStar(rubies);
    if (rubyLabel_) rubyLabel_->setString(std::to_string(rubies));
    report(started->word);
  }
  if (suction_) suction_->removeSelf();
  suction_ = nullptr;
  accepting_ = true;
}

// The owner's callback runs here, when the ads are bought, and not when the shop closes.
void ShopLayer::removeBanner() {
  JNITasker::getInstance()->callJava_simple("hideAdmob");
  owner_();
}

// Opens the tab that sells what was short: a brush refused for lack of gold leads to the gold tab.
void ShopLayer::alertAction(int tag, int) {
  if (tag == kAlertGold)
    switchTab(kShopCode_gold);
  else if (tag == kAlertRuby)
    switchTab(kShopCode_ruby);
}

// Null for a row that does not exist or has no button, so callers must test the result.
pf::Menu* ShopLayer::rowMenu(std::size_t row) const {
  if (row >= rows_.size()) return nullptr;
  return dynamic_cast<pf::Menu*>(rows_[row]->childByTag(kRowTagButton));
}

pf::Menu* ShopLayer::tabMenu(int tab) const {
  return tab >= 1 && tab <= 3 ? tabMenus_[tab - 1] : nullptr;
}

void ShopLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// Looks the menu up anew from the number: 2 gives row index 1 and 102 gives the second tab. As a
// rebuild sets touched_ to 0, a touch that goes on after it reaches no removed menu.
pf::Menu* ShopLayer::menuOfTouch() const {
  if (touched_ >= 1 && touched_ <= 100) return rowMenu(static_cast<std::size_t>(touched_ - 1));
  if (touched_ > kTouchTabBase && touched_ < kTouchClose) return tabMenu(touched_ - kTouchTabBase);
  if (touched_ == kTouchClose) return closeMenu_;
  return nullptr;
}

bool ShopLayer::touchBegan(pf::Touch& touch) {
  // Rows are asked first, then tabs, then the close button. The first menu to accept the touch
  // gets its later events, and the loops stop there.
  touched_ = 0;
  for (std::size_t i = 0; i < rows_.size() && !touched_; ++i)
    if (pf::Menu* m = rowMenu(i); m && m->touchBegan(touch)) touched_ = static_cast<int>(i) + 1;
  for (int t = 1; t <= 3 && !touched_; ++t)
    if (pf::Menu* m = tabMenu(t); m && m->touchBegan(touch)) touched_ = kTouchTabBase + t;
  if (!touched_ && closeMenu_ && closeMenu_->touchBegan(touch)) touched_ = kTouchClose;
  return true;  // nothing behind the shop gets the touch
}

void ShopLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = menuOfTouch()) m->touchMoved(touch);
}

// A press may rebuild the case (a tab switch), which removes the pressed menu: it is kept alive
// until its handler has returned.
void ShopLayer::touchEnded(pf::Touch& touch) {
  pf::Ref<pf::Menu> m = menuOfTouch();
  // Cleared before the handler runs, so no member is used after a press that may have rebuilt the
  // shop.
  touched_ = 0;
  if (m) m->touchEnded(touch);
}

void ShopLayer::touchCancelled(pf::Touch& touch) {
  // Held for the same reason as in touchEnded(), and the press is forgotten before the menu is
  // told.
  pf::Ref<pf::Menu> m = menuOfTouch();
  touched_ = 0;
  if (m) m->touchCancelled(touch);
}
