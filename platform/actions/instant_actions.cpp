/*
 * Does its whole work in update() and ignores the progress passed in: Show and Hide set the node's
 * visibility and are each other's reverse, while CallMember calls a member function of some
 * object. Which of its three factories made a CallMember decides the form of the call.
 */
#include "platform/actions/instant_actions.h"

#include "platform/scene/node.h"

namespace pf {

Show* Show::create() {
  return static_cast<Show*>((new Show)->autorelease());
}
void Show::update(float) {
  target_->setVisible(true);
}
TimedAction* Show::reversed() const {
  return Hide::create();
}

Hide* Hide::create() {
  return static_cast<Hide*>((new Hide)->autorelease());
}
void Hide::update(float) {
  target_->setVisible(false);
}
TimedAction* Hide::reversed() const {
  return Show::create();
}

CallMember* CallMember::create(Object* target, SelVoid fn) {
  auto* c = new CallMember;
  c->callee_ = target;
  c->plain_ = fn;
  return static_cast<CallMember*>(c->autorelease());
}

CallMember* CallMember::withNode(Object* target, SelNode fn) {
  auto* c = new CallMember;
  c->callee_ = target;
  c->withNode_ = fn;
  return static_cast<CallMember*>(c->autorelease());
}

CallMember* CallMember::withObject(Object* target, SelObj fn, Object* arg) {
  auto* c = new CallMember;
  c->callee_ = target;
  c->withObject_ = fn;
  c->arg_ = arg;
  return static_cast<CallMember*>(c->autorelease());
}

void CallMember::update(float) {
  // A null target turns the action into a no-op. Otherwise each factory fills one of the three
  // pointers, so at most one call follows.
  if (!callee_) return;
  if (plain_) (callee_->*plain_)();
  if (withNode_) (callee_->*withNode_)(target_);
  if (withObject_) (callee_->*withObject_)(arg_.get());
}

}  // namespace pf
