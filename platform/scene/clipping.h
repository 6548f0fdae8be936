// Scissor for custom drawing passes (clipped lists, bars, reveal rectangles).
//
// A ScissorScope clips drawing to a rectangle in device pixels until it ends. Scopes nest: an
// inner one clips to its overlap with the outer one, and the outer rectangle comes back when the
// inner one ends.
#pragma once

#include "platform/render/renderer.h"

namespace pf {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelBox&) const = default;
};

PixelBox intersect(PixelBox a, PixelBox b);  // an empty overlap has zero width or height

class ScissorScope {
 public:
  ScissorScope(Renderer& r, PixelBox box);
  ScissorScope(Renderer& r, int x, int y, int w, int h) : ScissorScope(r, PixelBox{x, y, w, h}) {}
  ~ScissorScope();
  ScissorScope(const ScissorScope&) = delete;
  ScissorScope& operator=(const ScissorScope&) = delete;

  PixelBox box() const { return box_; }  // what is in force, after clipping to the outer scope

 private:
  Renderer& r_;
  PixelBox box_;
  ScissorScope* outer_ = nullptr;
};

}  // namespace pf
