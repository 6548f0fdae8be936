// Actions made of actions: one after another, together, a number of times, or forever.
// Null parts are skipped, so a failed factory inside a list does not break the whole list.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/actions/action.h"

namespace pf {

// Its length is the sum of its parts. When a timed part ends, the instant parts after it run in the
// same step, and the next timed part starts then (taking its first step in the next frame).
class Sequence : public TimedAction {
 public:
  static Sequence* create(std::initializer_list<TimedAction*> parts);
  static Sequence* create(const std::vector<TimedAction*>& parts);
  void start(Node* target) override;
  void step() override { advance(false); }
  void runInstantPrefix() override { advance(true); }
  bool isDone() const override { return index_ >= parts_.size(); }
  void stop() override;
  TimedAction* reversed() const override;  // null unless every part has a reverse

 private:
  Sequence(std::vector<Ref<TimedAction>> parts, int frames);
  void advance(bool frameUsed);

  std::vector<Ref<TimedAction>> parts_;
  std::size_t index_ = 0;
  bool currentStarted_ = false;
};

// Its length is that of its longest part.
class Spawn : public TimedAction {
 public:
  static Spawn* create(std::initializer_list<TimedAction*> parts);
  static Spawn* create(const std::vector<TimedAction*>& parts);
  void start(Node* target) override;
  void step() override;
  void runInstantPrefix() override;
  bool isDone() const override;
  void stop() override;
  TimedAction* reversed() const override;

 private:
  Spawn(std::vector<Ref<TimedAction>> parts, int frames);
  std::vector<Ref<TimedAction>> parts_;
};

class Repeat : public TimedAction {
 public:
  static Repeat* create(TimedAction* inner, unsigned times);  // null inner gives null
  void start(Node* target) override;
  void step() override;
  void runInstantPrefix() override {
    if (done_ < times_) inner_->runInstantPrefix();
  }
  bool isDone() const override { return done_ >= times_; }
  void stop() override;
  TimedAction* reversed() const override;

 private:
  Repeat(TimedAction* inner, unsigned times);
  void restart();
  Ref<TimedAction> inner_;
  unsigned times_ = 0;
  unsigned done_ = 0;
};

// Never done; stops only when removed. An instant inner action runs once per frame.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(TimedAction* inner);  // null inner gives null
  void start(Node* target) override;
  void step() override;
  bool isDone() const override { return false; }
  void stop() override;
  TimedAction* inner() const { return inner_.get(); }

 private:
  explicit RepeatForever(TimedAction* inner) : inner_(inner) {}
  Ref<TimedAction> inner_;
};

}  // namespace pf
