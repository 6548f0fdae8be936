// Named notifications: observers are (target, member) pairs held without a reference; an observer
// that goes away removes itself. Every post is recorded (tests read the names).
#pragma once

#include <string>
#include <vector>

#include "platform/base/object.h"

namespace pf {

class Notifications {
 public:
  static Notifications& shared();

  void observe(Object* target, SelObj fn, const std::string& name);
  void remove(Object* target, const std::string& name);
  void removeAll(Object* target);
  void post(const std::string& name,
            Object* info = nullptr);  // observers added meanwhile wait for the next post

  const std::vector<std::string>& posted() const { return posted_; }
  void reset();  // drops observers and the record (tests)

 private:
  struct Observer {
    Object* target;
    SelObj fn;
    std::string name;
    bool live;
  };
  std::vector<Observer> observers_;
  std::vector<std::string> posted_;
  int posting_ = 0;
};

}  // namespace pf
