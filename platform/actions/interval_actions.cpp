/*
 * Changes a node's position, scale, rotation or opacity as a function of progress t, and adds a
 * delay and an easing wrapper. start() reads the values a change is measured from, or resets the
 * share already done, so an action can be made long before it runs and can be started again. The
 * absolute kinds then compute from the start value and overwrite what others set meanwhile, while
 * MoveBy and RotateBy add to the current value. EaseOut feeds another action's update() a bent t.
 */
#include "platform/actions/interval_actions.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace pf {
namespace {

// The object is autoreleased, so a caller must retain it to keep it past the next drain of the
// release pool.
template <class T>
T* made(T* a) {
  return static_cast<T*>(a->autorelease());
}

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

MoveTo* MoveTo::create(float seconds, Point to) {
  return made(new MoveTo(seconds, to));
}
void MoveTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = target->position();
}
void MoveTo::update(float t) {
  target_->setPosition(lerp(from_, to_, t));
}

MoveBy* MoveBy::create(float seconds, Point delta) {
  return made(new MoveBy(seconds, delta));
}
void MoveBy::start(Node* target) {
  IntervalAction::start(target);
  // Left at 1 from an earlier run, it would make the first update jump the node backwards.
  done_ = 0;
}
void MoveBy::update(float t) {
  // Adds only the share since the last update: with a delta of 100, going from t 0.25 to 0.5 moves
  // 25 more.
  target_->setPosition(target_->position() + delta_ * (t - done_));
  done_ = t;
}
TimedAction* MoveBy::reversed() const {
  return create(duration(), -delta_);
}

ScaleTo* ScaleTo::create(float seconds, float scale) {
  return made(new ScaleTo(seconds, scale, scale));
}
ScaleTo* ScaleTo::create(float seconds, float sx, float sy) {
  return made(new ScaleTo(seconds, sx, sy));
}
void ScaleTo::start(Node* target) {
  IntervalAction::start(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
}
void ScaleTo::update(float t) {
  target_->setScaleX(mix(fromX_, toX_, t));
  target_->setScaleY(mix(fromY_, toY_, t));
}

ScaleBy* ScaleBy::create(float seconds, float factor) {
  return made(new ScaleBy(seconds, factor, factor));
}
ScaleBy* ScaleBy::create(float seconds, float fx, float fy) {
  return made(new ScaleBy(seconds, fx, fy));
}
void ScaleBy::start(Node* target) {
  IntervalAction::start(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
}
void ScaleBy::update(float t) {
  // Multiplies the start scale, not the current one, so steps do not compound: from 2 with factor
  // 3, t 0.5 gives 4.
  target_->setScaleX(mix(fromX_, fromX_ * fx_, t));
  target_->setScaleY(mix(fromY_, fromY_ * fy_, t));
}
TimedAction* ScaleBy::reversed() const {
  // A zero factor has no inverse; a factor of 4 reverses to 0.25.
  if (fx_ == 0 || fy_ == 0) return nullptr;
  return create(duration(), 1 / fx_, 1 / fy_);
}

RotateBy* RotateBy::create(float seconds, float deg) {
  return made(new RotateBy(seconds, deg));
}
void RotateBy::start(Node* target) {
  IntervalAction::start(target);
  done_ = 0;
}
void RotateBy::update(float t) {
  target_->setRotation(target_->rotation() + by_ * (t - done_));
  done_ = t;
}
TimedAction* RotateBy::reversed() const {
  return create(duration(), -by_);
}

RotateTo* RotateTo::create(float seconds, float deg) {
  return made(new RotateTo(seconds, deg));
}
void RotateTo::start(Node* target) {
  IntervalAction::start(target);
  // Both angles into (-360, 360), then the turn of at most half a circle between them.
  from_ = std::fmod(target->rotation(), 360.0f);
  diff_ = std::fmod(to_, 360.0f) - from_;
  // From 350 to 10 the plain difference is -340, which becomes 20, so the node ends at 370, the
  // same heading as 10.
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
  target_->setRotation(from_ + diff_ * t);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
  return made(new FadeTo(seconds, -1, opacity));
}
void FadeTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = fromFixed_ >= 0 ? uint8_t(fromFixed_) : target->opacity();
}
void FadeTo::update(float t) {
  // Rounds instead of cutting: 0 to 255 at t 0.5 is 127.5 and gives 128.
  target_->setOpacity(uint8_t(std::lround(mix(float(from_), float(to_), t))));
}

FadeIn* FadeIn::create(float seconds) {
  return made(new FadeIn(seconds));
}
TimedAction* FadeIn::reversed() const {
  return FadeOut::create(duration());
}

FadeOut* FadeOut::create(float seconds) {
  return made(new FadeOut(seconds));
}
TimedAction* FadeOut::reversed() const {
  return FadeIn::create(duration());
}

Delay* Delay::create(float seconds) {
  return made(new Delay(seconds));
}
TimedAction* Delay::reversed() const {
  return create(duration());
}

// A rate of 0 or less becomes 1, which leaves progress unbent and keeps 1 / rate_ defined. The
// cast gives null for an inner action that is not a function of progress, such as a Sequence.
EaseOut::EaseOut(TimedAction* inner, float rate)
    : TimedAction(inner->duration(), inner->frames()),
      inner_(inner),
      interval_(dynamic_cast<IntervalAction*>(inner)),
      rate_(rate > 0 ? rate : 1) {}

EaseOut* EaseOut::create(TimedAction* inner, float rate) {
  return inner ? made(new EaseOut(inner, rate)) : nullptr;
}

void EaseOut::start(Node* target) {
  TimedAction::start(target);
  inner_->start(target);
}

// An interval action gets update() directly instead of step(). At rate 2 over 4 frames, step 1
// turns t 0.25 into 0.5, and step 4 gives 1.
void EaseOut::step() {
  ++steps_;
  if (!interval_) {
    inner_->step();
    return;
  }
  float t = frames() > 0 ? std::min(1.0f, float(steps_) / float(frames())) : 1.0f;
  interval_->update(std::pow(t, 1 / rate_));
}

bool EaseOut::isDone() const {
  // An interval inner action is not stepped, so this wrapper's own count tells the end; other
  // actions answer for themselves.
  return interval_ ? TimedAction::isDone() : inner_->isDone();
}

void EaseOut::stop() {
  inner_->stop();
  TimedAction::stop();
}

}  // namespace pf
