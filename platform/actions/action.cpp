/*
 * Advances actions by whole frames, ignoring the elapsed time passed to update. An action is
 * started on its node as it is added, stepped by update, and retired through finish once it
 * reports being done. Removal by action, tag or node and clear end in the same finish, so
 * unlisting and stop() stay paired.
 */
#include "platform/actions/action.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/sched/frames.h"

namespace pf {

TimedAction::TimedAction(float seconds) : duration_(seconds), frames_(framesFor(seconds)) {}

// A negative count becomes 0, which makes the action instant: done after one step.
TimedAction::TimedAction(float seconds, int frames) : duration_(seconds), frames_(std::max(0, frames)) {}

// Resetting the count lets the same action object run again from its first frame.
void TimedAction::start(Node* target) {
  Action::start(target);
  steps_ = 0;
}

// With 4 frames the steps give 0.25, 0.5, 0.75 and 1; with 0 frames the single step gives 1 and
// avoids dividing by zero.
void IntervalAction::step() {
  ++steps_;
  update(frames() > 0 ? std::min(1.0f, float(steps_) / float(frames())) : 1.0f);
}

ActionManager::List::Entry* ActionManager::findEntry(const Node* target, const Action* action) const {
  const List::Target* t = actions_.find(target);
  if (!t) return nullptr;
  for (List::Entry* e : t->entries)
    if (e->item.get() == action) return e;
  return nullptr;
}

// start() runs even when the entry is added paused, so starting values are read now, not on
// resume.
void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  action->start(target);
  actions_.add(target, Ref<Action>(action), paused || !target->isActive(), false);
}

// The dead check keeps stop() from running twice for one entry; the local reference keeps the
// action alive through kill and stop().
void ActionManager::finish(List::Entry* e) {
  if (e->dead) return;
  Ref<Action> a = e->item;
  actions_.kill(e);
  a->stop();
}

void ActionManager::remove(Action* action) {
  if (!action || !action->target()) return;
  if (List::Entry* e = findEntry(action->target(), action)) finish(e);
}

// Only the first match is removed; others with the same tag keep running.
void ActionManager::removeByTag(Node* target, int tag) {
  if (Action* a = byTag(target, tag)) remove(a);
}

void ActionManager::removeAll(Node* target) {
  const List::Target* t = actions_.find(target);
  if (!t) return;
  List::Hold h(actions_);
  // Iterates over a copy, since finishing entries may change the node's own list.
  std::vector<List::Entry*> es = t->entries;
  for (List::Entry* e : es) finish(e);
}

Action* ActionManager::byTag(const Node* target, int tag) const {
  const List::Target* t = actions_.find(target);
  if (!t) return nullptr;
  for (List::Entry* e : t->entries)
    if (e->item->tag() == tag) return e->item.get();
  return nullptr;
}

void ActionManager::pause(Node* target) {
  actions_.setPaused(target, true);
}

void ActionManager::resume(Node* target) {
  actions_.setPaused(target, false);
}

bool ActionManager::isPaused(const Node* target) const {
  const List::Target* t = actions_.find(target);
  return t && t->paused;
}

std::size_t ActionManager::running(const Node* target) const {
  const List::Target* t = actions_.find(target);
  return t ? t->entries.size() : 0;
}

void ActionManager::update(float) {
  actions_.run([&](List::Entry* e) {
    Ref<Action> a = e->item;
    // The node may drop its last reference inside the step (a call that removes it).
    Ref<Node> hold(static_cast<Node*>(e->target));
    a->step();
    // The step may have removed this very action, so dead is tested first.
    if (!e->dead && a->isDone()) finish(e);
  });
}

void ActionManager::clear() {
  // Stopped one by one, so that no action keeps pointing at its node.
  List::Hold h(actions_);
  for (List::Entry* e : actions_.liveEntries()) finish(e);
}

}  // namespace pf
