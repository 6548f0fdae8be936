/*
 * Offers each new touch to the handlers in ascending priority and sends its later events only to
 * those that claimed it. began() records the claims, and finish() delivers moves, ends and cancels
 * by them. Handlers may add or remove handlers while an event runs: dispatching_ is then above
 * zero, so additions wait in joining_ and removals are only marked until settle() applies both.
 */
#include "platform/input/touch.h"

#include <algorithm>

#include "platform/sys/clock.h"

namespace pf {

// Skips removed entries, so a handler removed during an event can be added again before that event
// ends.
TouchRouter::Entry* TouchRouter::find(const TouchHandler* h) const {
  for (const auto& e : entries_)
    if (e->handler == h && !e->removed) return e.get();
  for (const auto& e : joining_)
    if (e->handler == h && !e->removed) return e.get();
  return nullptr;
}

void TouchRouter::add(TouchHandler* handler, int priority, bool swallows) {
  if (!handler || find(handler)) return;
  auto e = std::make_unique<Entry>();
  e->handler = handler;
  e->priority = priority;
  e->swallows = swallows;
  if (dispatching_ > 0) {
    joining_.push_back(std::move(e));
    return;
  }
  // Before every handler of the same priority: the newest is asked first.
  auto at =
      std::find_if(entries_.begin(), entries_.end(), [&](const auto& o) { return o->priority >= priority; });
  // With priorities 0, 5, 5 a new 5 goes in at index 1, before both older ones.
  entries_.insert(at, std::move(e));
}

void TouchRouter::remove(TouchHandler* handler) {
  Entry* e = find(handler);
  if (!e) return;
  // The entry stays in place while an event runs, since the loops in began() and finish() may
  // still hold a pointer to it. Without claims it receives nothing more.
  e->removed = true;
  e->claims.clear();
  anyRemoved_ = true;
  if (dispatching_ == 0) settle();
}

bool TouchRouter::contains(const TouchHandler* handler) const {
  return find(handler) != nullptr;
}

std::size_t TouchRouter::count() const {
  std::size_t n = 0;
  for (const auto& e : entries_) n += !e->removed;
  for (const auto& e : joining_) n += !e->removed;
  return n;
}

void TouchRouter::settle() {
  if (anyRemoved_) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
    joining_.erase(std::remove_if(joining_.begin(), joining_.end(), [](const auto& e) { return e->removed; }),
                   joining_.end());
    anyRemoved_ = false;
  }
  std::vector<std::unique_ptr<Entry>> late;
  // joining_ is emptied first, because add() would otherwise find each waiting handler there and
  // refuse it as a duplicate.
  late.swap(joining_);
  for (auto& e : late) add(e->handler, e->priority, e->swallows);
}

void TouchRouter::began(int id, Point p) {
  // An id that begins again without having ended: its old claimers get a cancel before the new
  // touch replaces it.
  if (touches_.count(id)) finish(id, touches_[id].location(), Phase::Cancelled);
  Touch& t = touches_[id] = Touch(id, p);
  t.setTime(clock().monotonicMicros());
  ++dispatching_;
  // Entries are only marked while an event runs, so indexes stay valid.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->removed) continue;
    bool claimed = e->handler->touchBegan(t);
    if (!claimed) continue;
    // The handler may have removed itself inside touchBegan(), and must not be given a claim then.
    // It can still swallow the touch.
    if (!e->removed) e->claims.insert(id);
    if (e->swallows) break;
  }
  --dispatching_;
  if (dispatching_ == 0) settle();
}

void TouchRouter::finish(int id, Point p, Phase phase) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  Touch& t = it->second;
  t.setTime(clock().monotonicMicros());
  if (phase == Phase::Moved)
    t.moveTo(p);
  else if (t.location() != p)
    t.moveTo(p);
  ++dispatching_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    // A handler that did not claim the touch when it began does not hear the rest of it.
    if (e->removed || !e->claims.count(id)) continue;
    if (phase == Phase::Moved)
      e->handler->touchMoved(t);
    else if (phase == Phase::Ended)
      e->handler->touchEnded(t);
    else
      e->handler->touchCancelled(t);
  }
  --dispatching_;
  if (phase != Phase::Moved) {
    // Claims go together with the touch, so a later touch with the same id starts with none.
    for (auto& e : entries_) e->claims.erase(id);
    touches_.erase(id);
  }
  // A handler can set off another event from inside this one; only the outermost may change the
  // lists.
  if (dispatching_ == 0) settle();
}

void TouchRouter::moved(int id, Point p) {
  finish(id, p, Phase::Moved);
}

void TouchRouter::ended(int id, Point p) {
  finish(id, p, Phase::Ended);
}

void TouchRouter::cancelled(int id, Point p) {
  finish(id, p, Phase::Cancelled);
}

void TouchRouter::clear() {
  entries_.clear();
  joining_.clear();
  touches_.clear();
  anyRemoved_ = false;
}

}  // namespace pf
