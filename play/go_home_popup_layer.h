// The in-play question whether to leave for the home screen. Once its opening has finished it
// pauses the director; it claims every touch and hands it to its own two buttons. OK and Cancel
// call their callbacks (OK first makes the menu music current) and the popup then closes. Presses
// while it opens, and after a choice, do nothing.
//
// Rendering thread only.
#pragma once

#include "platform/base/object.h"
#include "ui/popup_animation_base.h"

namespace pf {
class Menu;
}

class GoHomePopupLayer : public PopupAnimationBase {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kOkTag = 1;
  static constexpr int kCancelTag = 2;
  static constexpr const char* kMenuMusic = "sound_background.mp3";

  static GoHomePopupLayer* create(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget,
                                  pf::SelVoid cancelFn);
  bool myInit(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget, pf::SelVoid cancelFn);

  void endPopAnimation() override;
  void removeSelf() override;
  void menuAction(pf::Object* sender);

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  pf::Menu* okMenu() const { return okMenu_; }
  pf::Menu* cancelMenu() const { return cancelMenu_; }
  bool isChosen() const { return isChosen_; }

 private:
  pf::Menu* touched() const;

  pf::Menu* okMenu_ = nullptr;  // children of the case
  pf::Menu* cancelMenu_ = nullptr;
  int touchedMenu_ = 0;  // 0 none, 1 OK, 2 Cancel
  bool isChosen_ = false;
  pf::Callback<> ok_;
  pf::Callback<> cancel_;
};
