// The pushed house ad: a full-screen picture of another of the maker's apps that slides in from
// the top. A tap that begins and ends on the picture opens the app's store page and closes the ad;
// the close button only closes it. The owner is called back once the ad has slid out.
#pragma once

#include <string>

#include "platform/scene/layer.h"

namespace pf {
class Menu;
class Sprite;
}  // namespace pf

class HouseAdLayer : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;

  // Autoreleased; the owner's member is held without a reference. Null when it cannot be made.
  static HouseAdLayer* create(const std::string& imageUrl, const std::string& storeID, pf::Object* target,
                              pf::SelVoid selector);
  bool myInit(const std::string& imageUrl, const std::string& storeID, pf::Object* target,
              pf::SelVoid selector);

  void menuAction(pf::Object* sender);

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  bool isShown() const { return shown; }
  pf::Menu* closeMenu() const { return closeMenu_; }
  pf::Sprite* picture() const { return picture_; }

 private:
  void endShowHouseAd();
  void closeHouseAd();
  void endCloseHouseAd();

  pf::Callback<> owner_;
  pf::Menu* closeMenu_ = nullptr;
  bool shown = false;
  pf::Node* container_ = nullptr;
  pf::Sprite* picture_ = nullptr;
  std::string storeID;
  int touchedPart = -1;  // 0 the close menu, 1 the picture area
  bool closing_ = false;
};
