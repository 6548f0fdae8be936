// The view: the device's frame in pixels and the design resolution drawn into it.
// Show-all scales the design uniformly to fit and centres it, leaving margins on one axis.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/object.h"

namespace pf {

enum class Policy { ShowAll };

class View : public Object {
 public:
  static View* create();

  void setFrameSize(float w, float h);  // device pixels; sizes <= 0 are ignored
  Size frameSize() const { return frame_; }
  void setDesignResolution(float w, float h, Policy policy);  // sizes <= 0 are ignored
  Size designSize() const { return design_; }
  Policy policy() const { return policy_; }

  float scale() const;    // device pixels per design point
  Rect viewport() const;  // the design area inside the frame, in device pixels (origin lower left)
  // A window position in pixels (origin top left, y down) to design points (y up).
  Point windowToDesign(Point pixelsTopLeft) const;

 private:
  Size frame_{640, 960};
  Size design_{320, 480};
  Policy policy_ = Policy::ShowAll;
};

}  // namespace pf
