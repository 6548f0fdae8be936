// The HUD's counters and the pop-ups of a paying capture.
//
// GoldLabel and ScoreLabel do not jump to a new value: they count up to it over about one second
// (gold) or two (score), popping their size as they start. The target text is always the exact
// value; the shown text trails it while counting. GetGold is the burst of coins at the cursor that
// also credits the gold, MyGold one bouncing coin, GetPercentage the badge with the share gained.
// All of them remove themselves when done.
//
// Rendering thread only.
#pragma once

#include <string>

#include "platform/base/geometry.h"
#include "platform/scene/labels.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"

class RaziDodeData;

// The count-up both counters share. `rate` is the share of the difference counted per second.
class CountingLabel : public pf::BitmapLabel {
 public:
  static constexpr const char* kFont = "etc_font.fnt";

  // The exact value the counter shows or counts towards.
  const std::string& targetText() const { return targetText_; }
  int targetValue() const;
  bool isCounting() const { return isCounting_; }

  void increasing(float dt);

 protected:
  explicit CountingLabel(float rate) : rate_(rate) {}
  bool initCounter(const std::string& text, pf::Point anchor, pf::Point position);
  // Ends a running count-up at its own target, shown at once.
  void finishCounting();
  void startCounting(const std::string& target);
  void show(const std::string& text) { pf::BitmapLabel::setString(text); }

 private:
  float rate_;
  bool isCounting_ = false;
  float difference_ = 0;
  float startValue_ = 0;
  float remaining_ = 0;
  float counted_ = 0;
  std::string targetText_;
};

// Gold won in this play: saved gold minus the gold at the start. Registered as the shared state's
// gold label, so every gold change refreshes it.
class GoldLabel : public CountingLabel {
 public:
  static GoldLabel* create();
  GoldLabel() : CountingLabel(1.0f) {}
  bool myInit();
  // The text is ignored: the counter works out its target itself.
  void setString(const std::string& text) override;
  void startIncreasing();

 private:
  std::string wonText() const;
  RaziDodeData* state_ = nullptr;
};

class ScoreLabel : public CountingLabel {
 public:
  static ScoreLabel* create();
  ScoreLabel() : CountingLabel(0.5f) {}
  bool myInit();
  void setString(const std::string& text) override;
  void startIncreasing(const std::string& text);
};

// One coin: hops over its ground point, fading and shrinking, and is gone after 61 frames.
class MyGold : public pf::Sprite {
 public:
  static constexpr int kLifeFrames = 61;

  static MyGold* create();
  bool myInit();
  void moving(float dt);

  float bounceSpeed = 0;
  float verticalSpeed = 0;
  pf::Point direction;  // the step on the ground per frame
  float scaleFactor = 1;
  int zValue = 0;
  pf::Point groundPoint;
  pf::Point shownPoint;
  int frameCount = 0;
};

// A burst of coins worth `value` gold: the gold is credited at once; one coin every value / 60 + 1
// frames for `value` frames (at least one), then the burst goes once its last coin has.
class GetGold : public pf::Node {
 public:
  static constexpr const char* kPicture = "gold.png";

  static GetGold* create(pf::Point point, int value);
  bool myInit(pf::Point point, int value);
  void myAction(float dt);
  void selfRemove(float dt);

  pf::SpriteBatch* coinBatch = nullptr;
  int value = 0;
  int frameCounter = 0;
  int coinInterval = 1;
  int coinsMade = 0;
};

// The share gained, as "%.1f" percent on a three-frame badge; fades out and removes itself.
class GetPercentage : public pf::Node {
 public:
  static GetPercentage* create(const std::string& text);
  bool myInit(const std::string& text);
  void startFadeOut();
  void selfRemove();

  pf::BitmapLabel* numberLabel = nullptr;
  pf::Sprite* badge = nullptr;
};
