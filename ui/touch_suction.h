// The full-screen wait overlay: swallows every touch while the game waits for an answer
// (a purchase, a server reply, a social call). The caller adds it on top of its scene.
#pragma once

#include "platform/scene/layer.h"

class TouchSuction : public pf::Layer {
 public:
  static constexpr int kPriority = -170;

  // Autoreleased, or null when the layer cannot be initialised.
  static TouchSuction* create();
  bool init() override;

  bool touchBegan(pf::Touch& touch) override;  // claims every touch
  void registerTouches() override;

  void removeSelf();
};
