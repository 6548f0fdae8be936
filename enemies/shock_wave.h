// The shock waves an enemy starts where it touches the line being drawn: a circle widening by 1.6
// points a frame from the touched cell's centre, killing the cursor when the cursor's cell centre
// lies inside it (the starter shows fun). At most one wave at a time, growing or fading.
//
// A wave stops (and fades over about 35 frames) on "SW_stopAllSW" (the line was closed) and also
// when the line it chases is gone (the cursor stands on held ground again after walking back):
// a wave never kills for a line that no longer exists. Rendering thread only.
#pragma once

#include <vector>

#include "platform/scene/sprite.h"
#include "play/int_geometry.h"

class GameData;

class ShockWave : public pf::SpriteBatch {
 public:
  static constexpr float kGrowth = 1.6f;
  static ShockWave* create(IntPoint cell, pf::Object* target, void (pf::Object::*member)(int));
  bool myInit(IntPoint cell, pf::Object* target, void (pf::Object::*member)(int));
  void ingSW(float dt);
  void stop();  // growing ends, the fade starts (once)
  void removeProcess(float dt);

  bool isRemoving = false;
  float radius = 0;
  int frames = 0;

 private:
  GameData* gameData_ = nullptr;
  // A minion can leave (caught, or with nowhere to go) while its wave grows: the wave keeps it
  // alive, and a starter no longer on the stage shows nothing.
  pf::Callback<int> starter_;
  pf::Ref<pf::Object> keepStarter_;
  std::vector<pf::Sprite*> rings_;  // children
};

class SW_Parent : public pf::Node {
 public:
  static SW_Parent* create();
  ~SW_Parent() override;
  void createSW(IntPoint cell, pf::Object* target, void (pf::Object::*member)(int));
  void stopAllSW();

 private:
  GameData* gameData_ = nullptr;
};
