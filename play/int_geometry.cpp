#include "play/int_geometry.h"

namespace {

struct Step {
  int dx, dy;
};

// Indexed by IntDirection.
constexpr Step kSteps[9] = {
    {0, 0},    // stop
    {-1, 1},   // left up
    {-1, 0},   // left
    {-1, -1},  // left down
    {0, -1},   // down
    {1, -1},   // right down
    {1, 0},    // right
    {1, 1},    // right up
    {0, 1},    // up
};

int sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

bool IntPoint::isInnerMap() const {
  return x >= 1 && x <= 160 && y >= 1 && y <= 215;
}

IntVector IntVector::directionVector(int direction) {
  if (direction < 1 || direction > 8) return IntVector();
  return IntVector(kSteps[direction].dx, kSteps[direction].dy);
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
