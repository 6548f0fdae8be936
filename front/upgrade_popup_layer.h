// The element-upgrade popup: one element's level and next level with their damage, four bars of
// how it fares against the enemy elements, circling previews of its missile, and a buy button
// with the gold price. The owner's buy-success callback stores the new level.
//
// An element code outside 0..6 is refused (no popup); a stored level is clamped to 0..9 before it
// indexes any table. Rendering thread only.
#pragma once

#include <string>

#include "platform/scene/layer.h"
#include "platform/scene/node.h"

class DataStorageHub;

namespace pf {
class BitmapLabel;
class Menu;
class Sprite;
}  // namespace pf

// A bar of n segments of "popup_elemental_graph.png", revealed one every 0.1 s.
class ElementalGraph : public pf::Node {
 public:
  static ElementalGraph* create(int n);
  bool myInit(int n);
  void myAction(float dt);
  int segmentCount() const { return n_; }
  int shownCount() const { return shown_; }

 private:
  int n_ = 0;
  int shown_ = 0;
};

class UpgradePopupLayer : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kBuyTag = 1;
  static constexpr int kCloseTag = 2;
  static constexpr int kMaxLevel = 9;

  // The word of an element in asset names; null outside 0..6.
  static const char* elementWord(int element);
  // The bar length of element against enemy element code; 0 for codes outside 0..6.
  static int relation(int element, int code);
  // Level of an element as stored, within 0..9.
  static int storedLevel(int element);

  static UpgradePopupLayer* create(int element, pf::Object* owner, pf::SelVoid buySuccess, pf::SelVoid goShop,
                                   pf::SelVoid close);
  bool myInit(int element, pf::Object* owner, pf::SelVoid buySuccess, pf::SelVoid goShop, pf::SelVoid close);
  ~UpgradePopupLayer() override;

  void menuAction(pf::Object* sender);
  void alertAction(int tag, int button);
  void refreshChild();
  void showBuyMenu();
  int getElementalRelation(int code) const { return relation(element_, code); }

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  int level() const { return level_; }
  pf::BitmapLabel* levelLabel() const { return levelLabel_; }
  pf::BitmapLabel* damageLabel() const { return damageLabel_; }
  pf::BitmapLabel* nextLevelLabel() const { return nextLevelLabel_; }
  pf::BitmapLabel* nextDamageLabel() const { return nextDamageLabel_; }
  pf::Node* currentPreview() const { return current_; }
  pf::Node* nextPreview() const { return next_; }
  pf::Menu* buyMenu() const { return buyMenu_; }
  pf::Menu* closeMenu() const { return closeMenu_; }

 private:
  pf::Node* makePreview(int level, pf::Point at);
  void addBuyMenu(bool hidden);
  void close();
  pf::Menu* touchedMenu() const;

  int element_ = 0;
  int level_ = 0;
  std::string word_;
  pf::Object* owner_ = nullptr;
  pf::SelVoid buySuccess_ = nullptr;
  pf::SelVoid goShop_ = nullptr;
  pf::SelVoid close_ = nullptr;
  DataStorageHub* hub_ = nullptr;
  pf::BitmapLabel* levelLabel_ = nullptr;
  pf::BitmapLabel* damageLabel_ = nullptr;
  pf::BitmapLabel* nextLevelLabel_ = nullptr;
  pf::BitmapLabel* nextDamageLabel_ = nullptr;
  pf::Node* current_ = nullptr;
  pf::Node* next_ = nullptr;
  pf::Menu* buyMenu_ = nullptr;
  pf::Menu* closeMenu_ = nullptr;
  int touched_ = 0;  // 0 none, 1 buy, 2 close
};
