// The clear show after the clear of a picture stage: the music stops, the clear sound plays and the
// stage's whole hidden picture fills the screen while fireworks rise and burst over it. After 2.0 s
// a blinking "Touch the screen." appears, and a touch opens the result screen.
//
// FirecrackerParent launches the fireworks; each Firecracker rises, slowing down, bursts when its
// speed has run out and removes itself 1.5 s later. Their numbers come from lrand48.
//
// Rendering thread only.
#pragma once

#include <string>

#include "platform/base/geometry.h"
#include "platform/scene/layer.h"
#include "platform/scene/node.h"

namespace pf {
class ParticleEmitter;
class Scene;
class TrueTypeLabel;
}  // namespace pf

class ShowTime : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kBlinkFrames = 30;
  static constexpr float kTouchDelaySeconds = 2.0f;
  static constexpr int kExitDialogTag = 1;

  static pf::Scene* scene();  // null when the layer cannot be made
  static ShowTime* create();
  bool init() override;
  void onEnter() override;
  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void onBackKey() override;
  void alertAction(int tag, int button);

  void touchOn();
  void startTwinkle();
  void twinkle(float dt);
  void stopTwinkle();

  // The stage's hidden picture; the empty text for a stage that has none.
  static std::string pictureFile(int chapter, int stage);

  pf::TrueTypeLabel* touchLabel() const { return touchLabel_; }

 private:
  pf::TrueTypeLabel* touchLabel_ = nullptr;  // child
  int blinkCount_ = 0;
};

class FirecrackerParent : public pf::Node {
 public:
  static constexpr int kCheckFrames = 10;

  static FirecrackerParent* create();
  // Every frame: at each tenth frame since the last launch, maybe launches one firework (always
  // with none alive, one chance in n + 1 with n = 1 to 3 alive, one in 10 with more).
  void acting(float dt);
  int frameCount() const { return frameCount_; }

 private:
  int frameCount_ = 0;
};

class Firecracker : public pf::Node {
 public:
  static constexpr float kBurstLifeSeconds = 1.5f;

  // Draws the start point, speed, deceleration and colour type, and starts rising.
  bool myInit();
  void startMoving();
  void moving(float dt);
  void selfRemove();
  // The start or end colour of this firework's own colour type; the first argument is not read.
  pf::Color4F getColorValue(int type, bool start) const;

  float speed = 0;                       // points per frame, upwards
  float deceleration = 0;                // taken off the speed each frame
  int colorType = 1;                     // 1 to 4
  pf::ParticleEmitter* trail = nullptr;  // children
  pf::ParticleEmitter* burst = nullptr;
};
