// The bubble over a silenced boss: three dots appear at frames 20, 40 and 60 and all go at 110,
// over and over. Rendering thread only.
#pragma once

#include "platform/scene/sprite.h"

class SilenceEffect : public pf::Sprite {
 public:
  static SilenceEffect* create();
  void start();  // frame count 0, `myAction` every frame
  void myAction(float dt);
  int frames = 0;
};
