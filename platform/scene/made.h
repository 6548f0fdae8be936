// Building engine objects whose init takes arguments.
#pragma once

namespace pf {

// Builds T, runs `init` on it and autoreleases it; null (and nothing leaks) when init fails.
template <class T, class Init>
T* made(Init init) {
  T* n = new T;
  if (!init(*n)) {
    n->Object::release();
    return nullptr;
  }
  n->autorelease();
  return n;
}

}  // namespace pf
