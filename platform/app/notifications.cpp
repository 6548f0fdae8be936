/*
 * Delivers named notifications synchronously, calling observers in the order they were added.
 * Removing an observer only clears its live flag; a post drops the dead entries when it finishes.
 * Handlers may therefore observe, remove or post again during a delivery.
 */
#include "platform/app/notifications.h"

#include <algorithm>

namespace pf {

Notifications& Notifications::shared() {
  static Notifications n;
  return n;
}

void Notifications::observe(Object* target, SelObj fn, const std::string& name) {
  if (!target || !fn) return;
  observers_.push_back({target, fn, name, true});
}

void Notifications::remove(Object* target, const std::string& name) {
  for (Observer& o : observers_)
    if (o.target == target && o.name == name) o.live = false;
}

void Notifications::removeAll(Object* target) {
  for (Observer& o : observers_)
    if (o.target == target) o.live = false;
}

void Notifications::post(const std::string& name, Object* info) {
  posted_.push_back(name);
  ++posting_;
  // Taken once, so entries appended by a handler stay outside this loop.
  const std::size_t n = observers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Observer o = observers_[i];  // a copy: the list may grow during the call
    if (o.live && o.name == name) (o.target->*o.fn)(info);
  }
  // A nested post must not erase: the outer loop still walks the list by index.
  if (--posting_ == 0)
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return !o.live; }),
        observers_.end());
}

void Notifications::reset() {
  observers_.clear();
  posted_.clear();
}

}  // namespace pf
