// Pending host answers: callbacks kept under integer keys until the host answers once.
#pragma once

#include <cstddef>
#include <map>

#include "platform/base/object.h"

// One pending callback: (target, member) held without a reference.
template <class... A>
using DeleSel = pf::Callback<A...>;

// Keys start at 1, grow by one per request and are never reused. An entry lives from its request
// to its answer, or until its target withdraws (an owner that leaves first must call removeTarget).
template <class... A>
class DeleSelTable {
 public:
  using Selector = void (pf::Object::*)(A...);

  int addDeleSel(pf::Object* target, Selector selector) {
    entries_[++lastKey_] = DeleSel<A...>(target, selector);
    return lastKey_;
  }

  // The entry of key, or an empty one (null target) when there is none.
  DeleSel<A...> getDeleSel(int key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? DeleSel<A...>() : it->second;
  }

  void removeDeleSel(int key) { entries_.erase(key); }

  void removeTarget(pf::Object* target) {
    std::erase_if(entries_, [target](const auto& e) { return e.second.target == target; });
  }

  // Takes the entry of key out, then calls it. False when there was nothing to call.
  bool answer(int key, A... args) {
    DeleSel<A...> d = getDeleSel(key);
    removeDeleSel(key);
    if (!d) return false;
    d(args...);
    return true;
  }

  int lastKey() const { return lastKey_; }
  std::size_t pending() const { return entries_.size(); }

 protected:
  DeleSelTable() = default;

 private:
  std::map<int, DeleSel<A...>> entries_;
  int lastKey_ = 0;
};
