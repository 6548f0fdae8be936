// The shop of stage select: slides down over the scene with three tabs, rubies bought through the
// host's store, gold bought with rubies, and brushes, infinite brushes and the removal of the ad
// banner bought with gold. Every purchase is stored and reported to the server ("writelog",
// category "buy").
//
// A store purchase is credited once, only when its answer names the product that was started and
// reports kPurchaseSucceeded; the shop withdraws its purchase callback when it goes. While open it
// claims every touch ahead of the stage info panel, so nothing behind it moves.
//
// Rendering thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/layer.h"

class RaziDodeData;
class TouchSuction;

namespace pf {
class BitmapLabel;
class Menu;
class Sprite;
}  // namespace pf

enum t_ShopCode {
  kShopCode_ruby = 1,
  kShopCode_gold = 2,
  kShopCode_brush = 3,
};

// The brush receiver takes the number of brushes bought.
using BuyBrushSelector = void (pf::Object::*)(int);

class ShopLayer : public pf::Layer {
 public:
  // Ahead of the stage info panel (-160), behind the wait overlay (-170).
  static constexpr int kTouchPriority = -161;
  // The host's purchase answer value of a completed payment; anything else is a failure.
  static constexpr int kPurchaseSucceeded = 1;
  static constexpr const char* kPriceQuery = "ruby10/ruby20/ruby30/ruby50/ruby100";

  struct Product {
    int tag;
    int tab;
    const char* word;  // the report's "log" value; the store's product id for rubies
    int price;         // rubies for gold, gold for brushes; 0 for the store's products
    int amount;        // rubies, gold or brushes given; 0 for the two special purchases
  };
  // One row per product, in tag order (5..19).
  static const std::vector<Product>& products();
  static const Product* productOf(int tag);

  static ShopLayer* create(int tab, pf::Object* target, pf::SelVoid selector, pf::BitmapLabel* rubyLabel);
  bool myInit(int tab, pf::Object* target, pf::SelVoid selector, pf::BitmapLabel* rubyLabel);
  ~ShopLayer() override;

  void setInfBrushReceiver(pf::Object* target, pf::SelVoid selector) { infBrush_ = {target, selector}; }
  void setBrushReceiver(pf::Object* target, BuyBrushSelector selector) { brush_ = {target, selector}; }

  void menuAction(pf::Object* sender);
  void finishedPurchase(const std::string& data, int value);
  void alertAction(int tag, int button);
  void initTab();
  void initProduct();
  void removeBanner();
  void startDownAnimation();
  void stopDownAnimation();
  void startUpAnimation();
  void stopUpAnimation();

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  int tab() const { return tab_; }
  bool isAccepting() const { return accepting_; }
  bool isWaitingForStore() const { return suction_ != nullptr; }
  pf::Sprite* caseSprite() const { return case_; }
  const std::vector<pf::Node*>& rows() const { return rows_; }
  // The buy button's menu of a row, the tab menus (1..3) and the close menu.
  pf::Menu* rowMenu(std::size_t row) const;
  pf::Menu* tabMenu(int tab) const;
  pf::Menu* closeMenu() const { return closeMenu_; }

 private:
  void switchTab(int tab);
  void rebuild(bool withBottom);
  void addBottom();
  void addRow(int tag);
  void addSpecialRow(int tag, const char* file);
  void showPrices();
  void report(const char* word);
  pf::Menu* menuOfTouch() const;

  pf::Callback<> owner_;
  pf::Callback<> infBrush_;
  pf::Callback<int> brush_;
  pf::Sprite* case_ = nullptr;
  TouchSuction* suction_ = nullptr;
  std::vector<pf::Node*> rows_;  // children of the case
  int tab_ = kShopCode_ruby;
  pf::Menu* tabMenus_[3] = {nullptr, nullptr, nullptr};
  pf::Menu* closeMenu_ = nullptr;
  bool accepting_ = false;
  RaziDodeData* state_ = nullptr;
  pf::BitmapLabel* rubyLabel_ = nullptr;
  int touched_ = 0;  // 0 none, 1..100 a row, 101..103 a tab, 104 close
  std::string pendingProduct_;
};
