// The reward popup: a title for the kind of reward ("gold", "ruby", "brush", "facebook" or the
// rewarding app's name) and a button that shows the amount. The button calls the owner back once
// and closes the popup. The owner stores the reward before it opens the popup; the popup only
// announces it.
#pragma once

#include <string>

#include "ui/popup_animation_base.h"

namespace pf {
class Menu;
}

class CpiRewardLayer : public PopupAnimationBase {
 public:
  static constexpr int kTouchPriority = -150;

  // The owner's member is held without a reference. Null when the layer cannot be made.
  static CpiRewardLayer* create(const std::string& kind, const std::string& amount, pf::Object* target,
                                pf::SelVoid selector);
  bool myInit(const std::string& kind, const std::string& amount, pf::Object* target, pf::SelVoid selector);

  // The title and button pictures of a kind; an app's name gets no title picture ("").
  static std::string titlePicture(const std::string& kind);
  static std::string buttonPicture(const std::string& kind);

  void menuAction(pf::Object* sender);
  void removeSelf() override;

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  const std::string& kind() const { return kind_; }
  const std::string& amount() const { return amount_; }
  pf::Menu* menu() const { return menu_; }

 private:
  pf::Callback<> owner_;
  std::string kind_;
  std::string amount_;
  pf::Menu* menu_ = nullptr;
  bool menuTouched_ = false;
};
