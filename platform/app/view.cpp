/*
 * Fits the design area into the device frame with one uniform scale and maps window pixels back
 * through the same fit.
 */
#include "platform/app/view.h"

#include <algorithm>

namespace pf {

View* View::create() {
  return static_cast<View*>((new View)->autorelease());
}

void View::setFrameSize(float w, float h) {
  if (w > 0 && h > 0) frame_ = {w, h};
}

void View::setDesignResolution(float w, float h, Policy policy) {
  if (w > 0 && h > 0) design_ = {w, h};
  policy_ = policy;
}

float View::scale() const {
  return std::min(frame_.width / design_.width, frame_.height / design_.height);
}

Rect View::viewport() const {
  float s = scale();
  float w = design_.width * s, h = design_.height * s;
  // A 1000x960 frame with a 320x480 design has scale 2, so the area is 640x960 with 180 pixels
  // free on each side.
  return {(frame_.width - w) / 2, (frame_.height - h) / 2, w, h};
}

Point View::windowToDesign(Point px) const {
  Rect vp = viewport();
  float s = scale();
  float yUp = frame_.height - px.y;
  return {(px.x - vp.origin.x) / s, (yUp - vp.origin.y) / s};
}

}  // namespace pf
