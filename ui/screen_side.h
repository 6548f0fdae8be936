// The pictures that fill the screen margins outside the 320 x 480 design area. Every scene adds
// one at z 10000.
#pragma once

#include "platform/scene/node.h"

class ScreenSide : public pf::Node {
 public:
  static constexpr int kZOrder = 10000;

  // Reads the view's frame size (w, h): h / w above 1.5 fills above and below, below 1.5 left and
  // right, exactly 1.5 nothing.
  static ScreenSide* create();
  bool init() override;
};
