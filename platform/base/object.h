// Reference-counted objects, the release pool and (target, member) callbacks.
//
// An object starts with one reference. autorelease() hands that reference to the release pool,
// which drops it when the frame ends (Director::stepFrame drains the pool), so an object nobody
// retained is gone after the frame. Callbacks hold their target without a reference: an owner that
// may leave before the call withdraws its callbacks.
#pragma once

#include <cstddef>

namespace pf {

class Node;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void retain();
  void release();  // deletes the object when the last reference goes
  Object* autorelease();
  unsigned refCount() const { return refs_; }

 private:
  unsigned refs_ = 1;
};

// The pending autoreleased references. drain() releases every one of them; objects
// autoreleased while draining wait for the next drain.
struct ReleasePool {
  static void drain();
  static std::size_t pending();
};

// Member function types the engine calls back.
using SelVoid = void (Object::*)();
using SelFloat = void (Object::*)(float dt);
using SelObj = void (Object::*)(Object*);
using SelNode = void (Object::*)(Node*);

// sel(&Maingame::counting) turns a member of a class derived from Object into a selector.
template <class T, class R, class... A>
auto sel(R (T::*m)(A...)) {
  return static_cast<R (Object::*)(A...)>(m);
}

// A (target, member) pair held without a reference.
template <class... A>
struct Callback {
  Object* target = nullptr;
  void (Object::*fn)(A...) = nullptr;

  Callback() = default;
  Callback(Object* t, void (Object::*f)(A...)) : target(t), fn(f) {}
  explicit operator bool() const { return target && fn; }
  void operator()(A... a) const {
    if (*this) (target->*fn)(a...);
  }
  bool operator==(const Callback&) const = default;
};

// Keeps one reference for its lifetime (for objects held in members or locals).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT(google-explicit-constructor)
    if (p_) p_->retain();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(Ref o) noexcept {
    T* t = p_;
    p_ = o.p_;
    o.p_ = t;
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace pf
