// Instant actions: they take one step and count as zero frames.
#pragma once

#include "platform/actions/action.h"

namespace pf {

class InstantAction : public IntervalAction {
 protected:
  InstantAction() : IntervalAction(0, 0) {}
};

class Show : public InstantAction {
 public:
  static Show* create();
  void update(float) override;
  TimedAction* reversed() const override;
};

class Hide : public InstantAction {
 public:
  static Hide* create();
  void update(float) override;
  TimedAction* reversed() const override;
};

// Calls a member of a target: with no argument, with the node running the action, or with an object.
// The target is held without a reference (as every callback); the object argument is retained while
// the action lives.
class CallMember : public InstantAction {
 public:
  static CallMember* create(Object* target, SelVoid fn);
  static CallMember* withNode(Object* target, SelNode fn);
  static CallMember* withObject(Object* target, SelObj fn, Object* arg);
  void update(float) override;

 private:
  CallMember() = default;
  Object* callee_ = nullptr;
  SelVoid plain_ = nullptr;
  SelNode withNode_ = nullptr;
  SelObj withObject_ = nullptr;
  Ref<Object> arg_;
};

}  // namespace pf
