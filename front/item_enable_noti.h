// A small notice that a play item can now be used: the item's picture, a sentence with its name
// in the device language, and OK, which calls the owner back once and closes the notice. Only
// the item types 2..6 exist; create() gives null for any other.
//
// Rendering thread only.
#pragma once

#include <string>

#include "ui/popup_animation_base.h"

namespace pf {
class Menu;
}

class ItemEnableNoti : public PopupAnimationBase {
 public:
  static constexpr int kTouchPriority = -150;

  // The picture and the name key of an item type; null / 0 outside 2..6.
  static const char* pictureOf(int type);
  static int nameKeyOf(int type);
  // The sentence for a language code, the item's name and the text of key 71.
  static std::string sentence(const std::string& languageCode, const std::string& name,
                              const std::string& lead);

  static ItemEnableNoti* create(int type, pf::Object* owner, pf::SelVoid callback);
  bool myInit(int type, pf::Object* owner, pf::SelVoid callback);

  void menuAction(pf::Object* sender);
  void removeSelf() override;

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  pf::Menu* okMenu() const { return okMenu_; }

 private:
  pf::Menu* okMenu_ = nullptr;
  bool okClaimed_ = false;
  pf::Callback<> callback_;
};
