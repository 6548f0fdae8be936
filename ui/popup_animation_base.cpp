/*
 * Plays the closing shrink and then calls removeSelf; closing_ is set for good, so one popup can
 * close only once.
 */
#include "ui/popup_animation_base.h"

#include "platform/actions/actions.h"

void PopupAnimationBase::endPopAnimation() {
  isPopAnimating = false;
}

void PopupAnimationBase::startPopdownAnimation() {
  if (closing_) return;
  closing_ = true;
  isPopAnimating = true;
  runAction(pf::Sequence::create({pf::ScaleTo::create(0.1f, 0.1f),
                                  pf::CallMember::create(this, pf::sel(&PopupAnimationBase::removeSelf))}));
}
