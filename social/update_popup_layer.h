// The pushed update notice. "needUpdate": OK opens the game's store page and the notice stays,
// keeping every touch, so the game cannot be played until updated. "newVersion": OK opens the
// store page and cancel only goes on; both call the owner back and close the notice.
#pragma once

#include <string>

#include "ui/popup_animation_base.h"

namespace pf {
class Menu;
}

class UpdatePopupLayer : public PopupAnimationBase {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr const char* kOwnPackage = "com.nuvoka.Tindrel";

  // The owner's member is held without a reference. Null when it cannot be made.
  static UpdatePopupLayer* create(const std::string& mode, pf::Object* target, pf::SelVoid selector);
  bool myInit(const std::string& mode, pf::Object* target, pf::SelVoid selector);

  void menuAction(pf::Object* sender);
  void removeSelf() override;

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  bool mustUpdate() const { return mustUpdate_; }
  pf::Menu* okMenu() const { return okMenu_; }
  pf::Menu* cancelMenu() const { return cancelMenu_; }

 private:
  pf::Menu* menuOf(int touched) const;

  pf::Menu* okMenu_ = nullptr;
  pf::Menu* cancelMenu_ = nullptr;  // null in "needUpdate"
  int touchedMenu = 0;              // 1 OK, 2 cancel
  bool mustUpdate_ = false;
  pf::Callback<> owner_;
};
