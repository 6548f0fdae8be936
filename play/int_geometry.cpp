#include "play/int_geometry.h"

#include "play/field_view.h"

namespace {

int sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

bool IntPoint::isInnerMap() const {
  return field::inPlayArea(x, y);
}

IntVector IntVector::directionVector(int direction) {
  field::Step s = field::step(direction);
  return IntVector(s.dx, s.dy);
}

IntVector IntVector::reverseDirectionVector(int direction) {
  IntVector v = directionVector(direction);
  return IntVector(-v.dx, -v.dy);
}

float IntVector::getAngle() const {
  // Indexed by [sign(dx) + 1][sign(dy) + 1]; the engine rotates clockwise, so up is -90.
  static constexpr float kAngles[3][3] = {
      {-135.f, 180.f, 135.f},  // dx < 0: dy < 0, dy == 0, dy > 0
      {90.f, 0.f, -90.f},      // dx == 0
      {-45.f, 0.f, 45.f},      // dx > 0
  };
  return kAngles[sign(dx) + 1][sign(dy) + 1];
}
