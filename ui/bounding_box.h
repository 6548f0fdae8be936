// A red frame of a given thickness around a rectangle: four bars cut from "whitePaper.png".
#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/node.h"

class BoundingBox : public pf::Node {
 public:
  // The bars reach thickness / 2 (rounded toward zero) beyond the rectangle's corners.
  static BoundingBox* create(pf::Rect rect, int thickness);
  virtual bool myInit(pf::Rect rect, int thickness);
};
