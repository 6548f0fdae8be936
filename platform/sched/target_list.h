// The ordered registry behind the scheduler and the action manager.
//
// Entries run in the order they were added. An entry added while the list runs waits for the next
// run; one removed while it runs is skipped for the rest of it. Entries are grouped by target, which
// carries the paused flag; a target's record exists while it has entries. Dead entries are freed
// after a run (or once they are the majority), never while a run or a Hold may still look at them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/object.h"

namespace pf {

template <class Item>
class TargetList {
 public:
  struct Target;
  struct Entry {
    Object* target = nullptr;
    Target* owner = nullptr;  // valid while the entry lives
    Item item{};
    bool dead = false;
  };
  struct Target {
    bool paused = false;
    bool retained = false;
    std::vector<Entry*> entries;  // live ones, in order of addition
  };

  TargetList() = default;
  TargetList(const TargetList&) = delete;
  TargetList& operator=(const TargetList&) = delete;
  ~TargetList() { clear(); }

  // A new target takes `paused`; an existing one keeps its state. `retain` keeps a new target
  // alive while it has entries.
  Entry* add(Object* target, Item item, bool paused, bool retain) {
    auto [it, fresh] = targets_.try_emplace(target);
    Target& t = it->second;
    if (fresh) {
      t.paused = paused;
      t.retained = retain;
      if (retain) target->retain();
    }
    auto* e = new Entry{target, &t, std::move(item), false};
    t.entries.push_back(e);
    order_.push_back(e);
    return e;
  }

  void kill(Entry* e) {
    if (!e || e->dead) return;
    e->dead = true;
    ++dead_;
    [[maybe_unused]] Item old = std::move(e->item);
    e->item = Item{};
    Target* t = e->owner;
    e->owner = nullptr;
    t->entries.erase(std::find(t->entries.begin(), t->entries.end(), e));
    if (t->entries.empty()) dropTarget(e->target);
    if (holds_ == 0) maybeCompact();
    // `old` goes here, once the registry is consistent: its release may run destructors.
  }

  void killAll(Object* target) {
    Target* t = find(target);
    if (!t) return;
    Hold h(*this);
    std::vector<Entry*> es = t->entries;
    for (Entry* e : es) kill(e);
  }

  // While a Hold lives, dead entries stay allocated, so pointers taken before stay valid.
  class Hold {
   public:
    explicit Hold(TargetList& l) : l_(l) { ++l_.holds_; }
    ~Hold() {
      if (--l_.holds_ == 0) l_.maybeCompact();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    TargetList& l_;
  };

  Target* find(const Object* target) {
    auto it = targets_.find(const_cast<Object*>(target));
    return it == targets_.end() ? nullptr : &it->second;
  }
  const Target* find(const Object* target) const {
    auto it = targets_.find(const_cast<Object*>(target));
    return it == targets_.end() ? nullptr : &it->second;
  }

  void setPaused(const Object* target, bool paused) {
    if (Target* t = find(target)) t->paused = paused;
  }

  // Calls f(Entry*) for every live, unpaused entry that existed when the run began.
  template <class F>
  void run(F&& f) {
    {
      Hold h(*this);
      const std::size_t n = order_.size();
      for (std::size_t i = 0; i < n; ++i) {
        Entry* e = order_[i];
        if (e->dead || e->owner->paused) continue;
        f(e);
      }
    }
    compact();
  }

  void clear() {
    {
      Hold h(*this);
      while (!targets_.empty()) killAll(targets_.begin()->first);
    }
    compact();
  }

  std::vector<Entry*> liveEntries() const {
    std::vector<Entry*> out;
    for (Entry* e : order_)
      if (!e->dead) out.push_back(e);
    return out;
  }

  std::size_t size() const { return order_.size() - dead_; }
  std::size_t targetCount() const { return targets_.size(); }

 private:
  void dropTarget(Object* target) {
    auto it = targets_.find(target);
    bool retained = it->second.retained;
    targets_.erase(it);
    if (retained) target->release();
  }

  void maybeCompact() {
    if (dead_ > 32 && dead_ * 2 > order_.size()) compact();
  }

  void compact() {
    if (holds_ > 0 || dead_ == 0) return;
    auto keep = std::remove_if(order_.begin(), order_.end(), [](Entry* e) {
      if (!e->dead) return false;
      delete e;
      return true;
    });
    order_.erase(keep, order_.end());
    dead_ = 0;
  }

  std::vector<Entry*> order_;
  std::unordered_map<Object*, Target> targets_;
  std::size_t dead_ = 0;
  int holds_ = 0;
};

}  // namespace pf
