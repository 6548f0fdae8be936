/*
 * Runs timers that count frames, each identified by its target and member function. schedule turns
 * seconds into frame counts, and update advances the timers and calls those that are due.
 */
#include "platform/sched/scheduler.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/sched/frames.h"

namespace pf {

Scheduler::List::Entry* Scheduler::findEntry(const Object* target, SelFloat fn) const {
  const List::Target* t = timers_.find(target);
  if (!t) return nullptr;
  for (List::Entry* e : t->entries)
    if (e->item.fn == fn) return e;
  return nullptr;
}

void Scheduler::schedule(Object* target, SelFloat fn, float interval, unsigned repeat, float delay,
                         bool paused) {
  if (!target || !fn) return;
  Timer t;
  t.fn = fn;
  t.intervalFrames = std::max(1, framesFor(interval));
  t.delayFrames = framesFor(delay);
  t.repeat = repeat;
  // Scheduling the same function again replaces the whole timer, so its count starts afresh; the
  // paused argument is not applied then.
  if (List::Entry* e = findEntry(target, fn)) {
    e->item = t;
    return;
  }
  // A node's timers wait while it is off the stage or paused, however they were scheduled.
  auto* node = dynamic_cast<Node*>(target);
  if (node && !node->isActive()) paused = true;
  timers_.add(target, t, paused, node == nullptr);
}

void Scheduler::unschedule(Object* target, SelFloat fn) {
  timers_.kill(findEntry(target, fn));
}

void Scheduler::unscheduleAll(Object* target) {
  timers_.killAll(target);
}

void Scheduler::pause(Object* target) {
  timers_.setPaused(target, true);
}

void Scheduler::resume(Object* target) {
  timers_.setPaused(target, false);
}

bool Scheduler::isPaused(const Object* target) const {
  const List::Target* t = timers_.find(target);
  return t && t->paused;
}

bool Scheduler::isScheduled(const Object* target, SelFloat fn) const {
  return findEntry(target, fn) != nullptr;
}

void Scheduler::update(float dt) {
  timers_.run([&](List::Entry* e) {
    Timer& t = e->item;
    ++t.counter;
    // The delay replaces the interval for the first run only. With a delay of 6 frames and an
    // interval of 30, calls come on frames 6, 36 and 66.
    int due = (t.runs == 0 && t.delayFrames > 0) ? t.delayFrames : t.intervalFrames;
    if (t.counter < due) return;
    float elapsed = float(t.counter) * dt;
    t.counter = 0;
    // repeat counts the calls after the first: 2 gives three calls, the last with runs at 2.
    bool last = t.repeat != kForever && t.runs >= t.repeat;
    ++t.runs;
    // Copied out because the entry may be killed before the call is made.
    Object* target = e->target;
    SelFloat fn = t.fn;
    // Keeps the target alive through the call: it may remove itself from its parent.
    Ref<Object> hold(target);
    if (last) timers_.kill(e);
    (target->*fn)(elapsed);
  });
}

void Scheduler::clear() {
  timers_.clear();
}

}  // namespace pf
