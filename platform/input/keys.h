// The back key. Every registered handler hears a press, in the order they registered; handlers
// added or removed during a press take effect after it (a removed one is not called again).
#pragma once

#include <cstddef>
#include <vector>

namespace pf {

struct BackKeyHandler {
  virtual ~BackKeyHandler() = default;
  virtual void onBackKey() = 0;
};

class BackKeyRouter {
 public:
  void add(BackKeyHandler* h);  // twice is once
  void remove(BackKeyHandler* h);
  bool contains(const BackKeyHandler* h) const;
  std::size_t count() const;
  void press();
  unsigned presses() const { return presses_; }
  void clear();

 private:
  struct Entry {
    BackKeyHandler* handler;
    bool live;
  };
  std::vector<Entry> entries_;
  int dispatching_ = 0;
  unsigned presses_ = 0;
};

}  // namespace pf
