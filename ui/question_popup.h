// The two-button question popups' shared parts: the case with its question and its OK and Cancel
// buttons, and the touch routing. The popup claims every touch and hands it to the one of its two
// buttons that took the touch's beginning. Base is pf::Layer or PopupAnimationBase.
//
// Rendering thread only.
#pragma once

#include <string>

#include "platform/base/object.h"
#include "platform/scene/layer.h"
#include "ui/popup_animation_base.h"

namespace pf {
class Menu;
}

template <class Base>
class QuestionPopup : public Base {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kOkTag = 1;
  static constexpr int kCancelTag = 2;

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;  // true: nothing under the popup gets the touch
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  pf::Menu* okMenu() const { return okMenu_; }
  pf::Menu* cancelMenu() const { return cancelMenu_; }

 protected:
  // The case picture (an empty node without it) at (160, 215) with the question's text, and the OK
  // and Cancel buttons on it, whose items (tagged kOkTag and kCancelTag) call fn on target.
  void buildCase(const std::string& casePicture, const std::string& question, pf::Object* target,
                 pf::SelObj fn);

 private:
  pf::Menu* touched() const;

  pf::Menu* okMenu_ = nullptr;  // children of the case
  pf::Menu* cancelMenu_ = nullptr;
  int touchedMenu_ = 0;  // 0 none, 1 OK, 2 Cancel
};

extern template class QuestionPopup<pf::Layer>;
extern template class QuestionPopup<PopupAnimationBase>;
