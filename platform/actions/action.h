// Actions change a node over whole frames. Every factory returns an autoreleased action.
//
// An action starts when it is run on a node (it reads its starting values then) and takes its first
// step in the next frame. A timed action of d seconds takes framesFor(d) steps and ends on the last;
// instant actions (show, hide, calls) take one step and count as zero frames, so a sequence runs them
// in the same step in which the timed action before them ends.
#pragma once

#include <cstddef>

#include "platform/base/object.h"
#include "platform/sched/target_list.h"

namespace pf {

class Node;

class Action : public Object {
 public:
  static constexpr int kNoTag = -1;

  virtual void start(Node* target) { target_ = target; }
  virtual void step() = 0;  // one frame
  virtual bool isDone() const = 0;
  virtual void stop() { target_ = nullptr; }  // finished or removed; forgets the node

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = kNoTag;
};

// An action with a length: instant (0 frames) or timed.
class TimedAction : public Action {
 public:
  float duration() const { return duration_; }  // seconds, as given
  int frames() const { return frames_; }        // 0 for instant actions
  bool isInstant() const { return frames_ == 0; }

  void start(Node* target) override;
  bool isDone() const override { return steps_ >= (frames_ > 0 ? frames_ : 1); }

  // Composites run their leading instant parts at once; used when the action is started in the
  // step its predecessor ended, so those parts run in that same step.
  virtual void runInstantPrefix() {}
  // The action played backwards, or null when it has no reverse.
  virtual TimedAction* reversed() const { return nullptr; }

 protected:
  explicit TimedAction(float seconds);  // the frame count follows from the seconds
  TimedAction(float seconds, int frames);
  int steps_ = 0;

 private:
  float duration_ = 0;
  int frames_ = 0;
};

// A timed action that is a function of its progress t in [0, 1].
class IntervalAction : public TimedAction {
 public:
  void step() override;
  virtual void update(float t) = 0;

 protected:
  using TimedAction::TimedAction;
};

// Runs actions in start order. Actions of nodes that are off the stage or paused wait.
// The manager retains its actions, never their nodes: a node removes its actions in cleanup and
// in its destructor.
class ActionManager {
 public:
  void add(Action* action, Node* target, bool paused);
  void remove(Action* action);
  void removeByTag(Node* target, int tag);
  void removeAll(Node* target);
  Action* byTag(const Node* target, int tag) const;
  void pause(Node* target);
  void resume(Node* target);
  bool isPaused(const Node* target) const;
  std::size_t running(const Node* target) const;
  std::size_t count() const { return actions_.size(); }

  void update(float dt);  // one frame
  void clear();

 private:
  using List = TargetList<Ref<Action>>;
  List::Entry* findEntry(const Node* target, const Action* action) const;
  void finish(List::Entry* e);

  List actions_;
};

}  // namespace pf
