// Targeted touch dispatch. Locations are design points, y up.
//
// A touch's began is offered to the handlers in ascending priority; among equal priorities the
// handler added most recently is asked first. A handler claims the touch by returning true, and a
// claimer that swallows stops the began from reaching the handlers after it. Moved, ended and
// cancelled go only to the claimers. Handlers added during an event join after it; a handler
// removed during an event is not called again, not even by the rest of that event, and gets no
// further events of its touches. The router never owns its handlers: they remove themselves.
// Every event stamps its touch with the time it arrived (the clock's monotonic microseconds).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/base/geometry.h"

namespace pf {

class Touch {
 public:
  Touch() = default;
  Touch(int id, Point p) : id_(id), location_(p), previous_(p), start_(p) {}
  int id() const { return id_; }
  Point location() const { return location_; }
  Point previousLocation() const { return previous_; }
  Point startLocation() const { return start_; }
  Point delta() const { return location_ - previous_; }
  uint64_t timeMicros() const { return time_; }  // when the latest event of the touch arrived
  void setTime(uint64_t micros) { time_ = micros; }
  void moveTo(Point p) {
    previous_ = location_;
    location_ = p;
  }

 private:
  int id_ = 0;
  Point location_, previous_, start_;
  uint64_t time_ = 0;
};

struct TouchHandler {
  virtual ~TouchHandler() = default;
  virtual bool touchBegan(Touch& touch) = 0;
  virtual void touchMoved(Touch&) {}
  virtual void touchEnded(Touch&) {}
  virtual void touchCancelled(Touch&) {}
};

class TouchRouter {
 public:
  // A handler already added (and not removed) is left as it is.
  void add(TouchHandler* handler, int priority, bool swallows);
  void remove(TouchHandler* handler);
  bool contains(const TouchHandler* handler) const;  // true from add() on, false from remove() on
  std::size_t count() const;

  // The input side: tests, the desktop window, the host.
  void began(int id, Point p);  // a touch with an id still down is cancelled first
  void moved(int id, Point p);  // unknown ids are ignored
  void ended(int id, Point p);
  void cancelled(int id, Point p);
  bool isDown(int id) const { return touches_.count(id) > 0; }

  void clear();  // forgets handlers and touches (director teardown)

 private:
  struct Entry {
    TouchHandler* handler = nullptr;
    int priority = 0;
    bool swallows = false;
    bool removed = false;
    std::set<int> claims;
  };
  enum class Phase { Moved, Ended, Cancelled };

  void finish(int id, Point p, Phase phase);
  void settle();  // applies what was deferred during an event
  Entry* find(const TouchHandler* h) const;

  std::vector<std::unique_ptr<Entry>> entries_;  // dispatch order
  std::vector<std::unique_ptr<Entry>> joining_;  // added during an event
  std::map<int, Touch> touches_;
  int dispatching_ = 0;
  bool anyRemoved_ = false;
};

}  // namespace pf
