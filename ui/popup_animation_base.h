// The base of the modal popups: closes with a short shrink, then the popup removes itself.
#pragma once

#include "platform/scene/layer.h"

class PopupAnimationBase : public pf::Layer {
 public:
  // Each popup removes itself and tells its owner.
  virtual void removeSelf() = 0;
  // The opening animation has ended; popups override it to do more.
  virtual void endPopAnimation();

  // Shrinks to 0.1 over 0.1 s, then removeSelf. A second call while closing is ignored, so the
  // owner is told once.
  void startPopdownAnimation();

  bool isPopAnimating = false;

 private:
  bool closing_ = false;
};
