// Timed actions on a node's placement and opacity, the delay, and easing.
#pragma once

#include <cstdint>

#include "platform/actions/action.h"
#include "platform/base/geometry.h"

namespace pf {

class MoveTo : public IntervalAction {
 public:
  static MoveTo* create(float seconds, Point to);
  void start(Node* target) override;
  void update(float t) override;

 protected:
  MoveTo(float seconds, Point to) : IntervalAction(seconds), to_(to) {}
  Point from_, to_;
};

// Moves and turns by are relative: each step adds its share, so several on one node add up.
class MoveBy : public IntervalAction {
 public:
  static MoveBy* create(float seconds, Point delta);
  void start(Node* target) override;
  void update(float t) override;
  TimedAction* reversed() const override;

 private:
  MoveBy(float seconds, Point delta) : IntervalAction(seconds), delta_(delta) {}
  Point delta_;
  float done_ = 0;
};

class ScaleTo : public IntervalAction {
 public:
  static ScaleTo* create(float seconds, float scale);
  static ScaleTo* create(float seconds, float sx, float sy);
  void start(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float seconds, float sx, float sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
  float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public IntervalAction {
 public:
  static ScaleBy* create(float seconds, float factor);
  static ScaleBy* create(float seconds, float fx, float fy);
  void start(Node* target) override;
  void update(float t) override;
  TimedAction* reversed() const override;  // null when a factor is 0

 private:
  ScaleBy(float seconds, float fx, float fy) : IntervalAction(seconds), fx_(fx), fy_(fy) {}
  float fromX_ = 1, fromY_ = 1, fx_, fy_;
};

class RotateBy : public IntervalAction {
 public:
  static RotateBy* create(float seconds, float deg);
  void start(Node* target) override;
  void update(float t) override;
  TimedAction* reversed() const override;

 private:
  RotateBy(float seconds, float deg) : IntervalAction(seconds), by_(deg) {}
  float by_;
  float done_ = 0;
};

// Turns the short way round to an absolute angle.
class RotateTo : public IntervalAction {
 public:
  static RotateTo* create(float seconds, float deg);
  void start(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(float seconds, float deg) : IntervalAction(seconds), to_(deg) {}
  float from_ = 0, to_, diff_ = 0;
};

// Opacity from `from` (or the node's opacity when the action starts) to `to`.
class FadeTo : public IntervalAction {
 public:
  static FadeTo* create(float seconds, uint8_t opacity);
  void start(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float seconds, int from, uint8_t to) : IntervalAction(seconds), fromFixed_(from), to_(to) {}
  int fromFixed_;  // -1: read from the node
  uint8_t from_ = 255, to_;
};

// Fade in runs 0 -> 255 and fade out 255 -> 0, whatever the opacity was before.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float seconds);
  TimedAction* reversed() const override;

 private:
  explicit FadeIn(float seconds) : FadeTo(seconds, 0, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float seconds);
  TimedAction* reversed() const override;

 private:
  explicit FadeOut(float seconds) : FadeTo(seconds, 255, 0) {}
};

class Delay : public IntervalAction {
 public:
  static Delay* create(float seconds);
  void update(float) override {}
  TimedAction* reversed() const override;

 private:
  explicit Delay(float seconds) : IntervalAction(seconds) {}
};

// Eases an action's progress: t^(1/rate), fast at first and slow at the end. Composites under it
// keep their own pace.
class EaseOut : public TimedAction {
 public:
  static EaseOut* create(TimedAction* inner, float rate);  // null inner gives null
  void start(Node* target) override;
  void step() override;
  bool isDone() const override;
  void stop() override;
  void runInstantPrefix() override { inner_->runInstantPrefix(); }

 private:
  EaseOut(TimedAction* inner, float rate);
  Ref<TimedAction> inner_;
  IntervalAction* interval_ = nullptr;  // inner_, when it is a function of progress
  float rate_;
};

}  // namespace pf
