// The in-play question whether to leave for the home screen. Once its opening has finished it
// pauses the director; it claims every touch and hands it to its own two buttons. OK and Cancel
// call their callbacks (OK first makes the menu music current) and the popup then closes. Presses
// while it opens, and after a choice, do nothing.
//
// Rendering thread only.
#pragma once

#include "platform/base/object.h"
#include "ui/popup_animation_base.h"
#include "ui/question_popup.h"

class GoHomePopupLayer : public QuestionPopup<PopupAnimationBase> {
 public:
  static constexpr const char* kMenuMusic = "sound_background.mp3";

  static GoHomePopupLayer* create(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget,
                                  pf::SelVoid cancelFn);
  bool myInit(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget, pf::SelVoid cancelFn);

  void endPopAnimation() override;
  void removeSelf() override;
  void menuAction(pf::Object* sender);

  bool isChosen() const { return isChosen_; }

 private:
  bool isChosen_ = false;
  pf::Callback<> ok_;
  pf::Callback<> cancel_;
};
