#include "platform/base/object.h"

#include <mutex>
#include <vector>

namespace pf {
namespace {

// The pool belongs to the rendering thread; the lock only guards against a worker that
// autoreleases by mistake corrupting the list.
std::mutex& poolLock() {
  static std::mutex m;
  return m;
}
std::vector<Object*>& pool() {
  static std::vector<Object*> p;
  return p;
}

}  // namespace

Object::Object() = default;
Object::~Object() = default;

void Object::retain() {
  ++refs_;
}

void Object::release() {
  if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
  std::lock_guard<std::mutex> g(poolLock());
  pool().push_back(this);
  return this;
}

void ReleasePool::drain() {
  std::vector<Object*> batch;
  {
    std::lock_guard<std::mutex> g(poolLock());
    batch.swap(pool());
  }
  for (Object* o : batch) o->release();
}

std::size_t ReleasePool::pending() {
  std::lock_guard<std::mutex> g(poolLock());
  return pool().size();
}

}  // namespace pf
