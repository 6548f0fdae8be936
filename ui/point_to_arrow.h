// Blinking arrows at one side of the screen while a target on a horizontally scrolling layer is
// out of view; they go when the target comes into view. The owner sets scrollLayer and targetX
// and calls movingCheck whenever the layer has moved.
#pragma once

#include "platform/scene/node.h"

namespace pf {
class Sprite;
}

class PointToArrow : public pf::Node {
 public:
  static PointToArrow* create();

  void movingCheck();
  void startRightAnimation();  // the target lies beyond the left side: arrows at the left edge
  void startLeftAnimation();   // the target lies beyond the right side: arrows at the right edge

  pf::Node* scrollLayer = nullptr;
  float targetX = 0;
  int arrowState = 0;  // 0 none, 1 left-edge set, -1 right-edge set
  pf::Sprite* arrow1 = nullptr;
  pf::Sprite* arrow2 = nullptr;
  pf::Sprite* arrow3 = nullptr;

 private:
  void removeArrows();
  void showArrows(bool atLeftEdge);
};
