/*
 * Keeps back key handlers in order of registration and calls the live ones on each press. While a
 * press runs, remove() only marks entries, so the indexes used by press() stay valid; the
 * outermost press sweeps them out at its end.
 */
#include "platform/input/keys.h"

#include <algorithm>

namespace pf {

void BackKeyRouter::add(BackKeyHandler* h) {
  if (!h || contains(h)) return;
  entries_.push_back({h, true});
}

void BackKeyRouter::remove(BackKeyHandler* h) {
  for (Entry& e : entries_)
    if (e.handler == h) e.live = false;
  if (dispatching_ == 0)
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
}

bool BackKeyRouter::contains(const BackKeyHandler* h) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [h](const Entry& e) { return e.live && e.handler == h; });
}

std::size_t BackKeyRouter::count() const {
  return std::size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

void BackKeyRouter::press() {
  ++presses_;
  ++dispatching_;
  const std::size_t n = entries_.size();  // ones added during the press wait for the next
  // Walked by index, because a handler may call add(), which can move the vector's storage.
  for (std::size_t i = 0; i < n; ++i)
    if (entries_[i].live) entries_[i].handler->onBackKey();
  // add() refuses null, so remove(nullptr) marks nothing and only erases the entries that are no
  // longer live.
  if (--dispatching_ == 0) remove(nullptr);
}

void BackKeyRouter::clear() {
  entries_.clear();
}

}  // namespace pf
