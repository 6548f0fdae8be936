// The first scene. Building it creates the texts and the shared state (which sets up the server
// client). On entering it asks the server for pushed requests; once the answer or the failure has
// arrived it blinks "Touch the screen." and takes one tap, which goes on to chapter select through
// the loading scene, or to the tutorial while the first-launch flag is not set.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene/layer.h"

namespace pf {
class Scene;
class Sprite;
class TrueTypeLabel;
}  // namespace pf

class Title : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kBlinkFrames = 30;

  static pf::Scene* scene();
  static Title* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;

  // The "getrequests" reply: an "ok" one is kept for chapter select; any reply makes the title
  // tappable.
  void resultGetRequests(nlohmann::json reply) const;

  void startTwinkle();
  void twinkle(float dt);
  void stopTwinkle();

  pf::TrueTypeLabel* touchLabel() const { return touchLabel_; }
  bool isWaitingForTap() const { return isTouchEnabled(); }

 private:
  void takeRequests(const nlohmann::json& reply);

  pf::Sprite* titleImg_ = nullptr;
  pf::TrueTypeLabel* touchLabel_ = nullptr;
  pf::Sprite* labelBack_ = nullptr;
  int blinkCount_ = 0;
};
