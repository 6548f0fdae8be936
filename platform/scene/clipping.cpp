/*
 * Clips drawing to nested pixel rectangles. Live scopes form a linked list per thread, innermost
 * first, so a scope must end on the thread that made it and in reverse order of creation.
 */
#include "platform/scene/clipping.h"

#include <algorithm>

namespace pf {
namespace {

thread_local ScissorScope* g_innermost = nullptr;

}  // namespace

PixelBox intersect(PixelBox a, PixelBox b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

ScissorScope::ScissorScope(Renderer& r, PixelBox box) : r_(r), box_(box) {
  // The list may mix renderers; only the nearest scope on the same one limits this box.
  for (ScissorScope* s = g_innermost; s; s = s->outer_) {
    if (&s->r_ == &r) {
      box_ = intersect(box, s->box_);
      break;
    }
  }
  outer_ = g_innermost;
  g_innermost = this;
  r_.scissorOn(box_.x, box_.y, box_.w, box_.h);
}

ScissorScope::~ScissorScope() {
  g_innermost = outer_;
  for (ScissorScope* s = outer_; s; s = s->outer_) {
    if (&s->r_ == &r_) {
      r_.scissorOn(s->box_.x, s->box_.y, s->box_.w, s->box_.h);
      return;
    }
  }
  r_.scissorOff();
}

}  // namespace pf
