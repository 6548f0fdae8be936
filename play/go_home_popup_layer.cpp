/*
 * Builds the question, scales it in and turns a press on one of its buttons into a single
 * callback. myInit stores both callbacks and starts the opening, whose last step calls
 * endPopAnimation; from then on menuAction takes the choice, runs its callback and starts the
 * closing.
 */
#include "play/go_home_popup_layer.h"

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"

GoHomePopupLayer* GoHomePopupLayer::create(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget,
                                           pf::SelVoid cancelFn) {
  return pf::made<GoHomePopupLayer>(
      [&](GoHomePopupLayer& p) { return p.init() && p.myInit(okTarget, okFn, cancelTarget, cancelFn); });
}

bool GoHomePopupLayer::myInit(pf::Object* okTarget, pf::SelVoid okFn, pf::Object* cancelTarget,
                              pf::SelVoid cancelFn) {
  isChosen_ = false;
  ok_ = {okTarget, okFn};
  cancel_ = {cancelTarget, cancelFn};
  setTouchEnabled(true);

  buildCase("gohome_popup_case.png", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_goHomeAndExit),
            this, pf::sel(&GoHomePopupLayer::menuAction));

  // Set before the action starts, so menuAction ignores presses during the 0.1-second opening.
  isPopAnimating = true;
  setScale(0.1f);
  runAction(
      pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                            pf::CallMember::create(this, pf::sel(&GoHomePopupLayer::endPopAnimation))}));
  return true;
}

void GoHomePopupLayer::endPopAnimation() {
  PopupAnimationBase::endPopAnimation();
  // Reached from the end of the opening sequence, so the popup has its full size before the pause.
  pf::Director::shared()->pause();
}

void GoHomePopupLayer::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}

void GoHomePopupLayer::menuAction(pf::Object* sender) {
  if (isChosen_ || isPopAnimating) return;
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->playEffect("sound_buttonClick_Low.m4a");
  auto* item = dynamic_cast<pf::Node*>(sender);
  int tag = item ? item->tag() : 0;
  if (tag == kOkTag) {
    // Set before the callback, so a press arriving while it runs cannot choose again.
    isChosen_ = true;
    audio->playBackgroundMusic(kMenuMusic);  // not restarted when it already plays
    ok_();
  } else if (tag == kCancelTag) {
    isChosen_ = true;
    cancel_();
  } else {
    // The popup stays open and unchosen, though the click has already sounded.
    return;
  }
  startPopdownAnimation();
}
