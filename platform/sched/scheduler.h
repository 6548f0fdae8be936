// Timers: member functions called every frame or at an interval, with a repeat count and a delay.
//
// Order: timers run first-scheduled, first-run (a target's timers in the order they were scheduled).
// A timer scheduled during an update first runs in the next one; one unscheduled during an update
// does not run later in it. Intervals and delays count whole frames (see frames.h); a timer with
// interval i first fires i after it was scheduled, or after its delay when one is given.
//
// Ownership: node targets are not retained. A node unschedules all its timers in cleanup() and in
// its destructor, so the scheduler never calls a dead node. Any other object is retained while it
// has a timer and released when its last timer goes (unschedule, unscheduleAll, the last repeat, or
// the director's teardown), so a plain object cannot vanish under a running timer.
#pragma once

#include <cstddef>

#include "platform/base/object.h"
#include "platform/sched/target_list.h"

namespace pf {

class Scheduler {
 public:
  static constexpr unsigned kForever = ~0u;

  // repeat: how many more runs after the first (0 runs once); kForever never stops.
  // A new target starts paused when `paused` is set (a node also while it is off the stage or
  // paused); a target that already has timers keeps its state.
  // Scheduling a member that is already scheduled updates its interval, repeat and delay in place.
  void schedule(Object* target, SelFloat fn, float interval = 0, unsigned repeat = kForever, float delay = 0,
                bool paused = false);
  void unschedule(Object* target, SelFloat fn);
  void unscheduleAll(Object* target);
  void pause(Object* target);  // a target without timers is left alone
  void resume(Object* target);
  bool isPaused(const Object* target) const;
  bool isScheduled(const Object* target, SelFloat fn) const;
  std::size_t timerCount() const { return timers_.size(); }

  void update(float dt);  // one frame; dt is the fixed frame interval
  void clear();           // drops every timer (director teardown)

 private:
  struct Timer {
    SelFloat fn = nullptr;
    int intervalFrames = 1;
    int delayFrames = 0;
    unsigned repeat = kForever;
    unsigned runs = 0;
    int counter = 0;
  };
  using List = TargetList<Timer>;
  List::Entry* findEntry(const Object* target, SelFloat fn) const;

  List timers_;
};

}  // namespace pf
