// The gold bird's coin burst and the speed-change marker.
//
//  - GetGold2 credits its gold at once (save key 15 and the gold label), then for `goldAmount`
//    frames (at least 1) throws a coin every `coinInterval` = gold / 60 + 1 frames into one batch
//    and rings every 5 frames; it removes itself once its last coin is gone.
//  - MyGold2: one coin, launched at 6..8 points a frame above a ground point that drifts 0.67..1.32
//    points a frame; gravity 0.5, each bounce halves the launch; 61 frames, fading by 4 a frame.
//  - SpeedChangeEffect: fast, a 0.4 s dash of "fast_effect.png" then gone; slow, a second of
//    yellow rings (through the ring maker, when one is installed) and gone when its rings are.
//
// Rendering thread only.
#pragma once

#include "platform/scene/sprite.h"

namespace pf {
class SpriteBatch;
}

class GetGold2 : public pf::Node {
 public:
  static GetGold2* create(pf::Point position, int gold);
  bool myInit(pf::Point position, int gold);
  void myAction(float dt);
  void selfRemove(float dt);

  pf::SpriteBatch* coinBatch = nullptr;
  int goldAmount = 0;
  int frameCount = 0;
  int coinInterval = 1;
};

class MyGold2 : public pf::Sprite {
 public:
  static MyGold2* create();
  bool myInit();
  void moving(float dt);

  // The drawing order of a coin launched at b degrees: 0 straight up, 180 straight down.
  static int depthFor(int degrees);

  float bounceSpeed = 0;
  float heightSpeed = 0;
  pf::Point groundVelocity;
  float scaleFactor = 1;
  int depth = 0;
  pf::Point groundPoint;
  int frameCount = 0;
  pf::Point coinPosition;
};

class SpeedChangeEffect : public pf::Sprite {
 public:
  static SpeedChangeEffect* create(bool fast);
  bool myInit(bool fast);
  void startAction();
  void selfRemove();
  void stopCreate();
  void removableCheck(float dt);

  // The marker added and started, for the cursor's maker.
  static pf::Node* makeStarted(bool fast);

  // The ring emitter of the slow form: made with a packed colour (r | g << 8 | b << 16) and
  // stopped after a second; it removes itself once its last ring is gone. None by default.
  struct RingMaker {
    pf::Node* (*make)(int colour) = nullptr;
    void (*stop)(pf::Node* rings) = nullptr;
  };
  static RingMaker& ringMaker();

  bool isFast = false;
  pf::Node* circleCreater = nullptr;
};
