// Integer grid values: the play area, direction steps and segment angles.
#include <gtest/gtest.h>

#include "play/int_geometry.h"

namespace {

struct InnerCase {
  int x, y;
  bool inner;
};

TEST(IntGeometry, InnerMapIsThePlayAreaWithoutTheRing) {
  const InnerCase cases[] = {
      {1, 1, true},     {160, 215, true}, {1, 215, true},    {160, 1, true},
      {80, 100, true},  {0, 100, false},  {161, 100, false}, {80, 0, false},
      {80, 216, false}, {-1, -1, false},  {0, 0, false},     {161, 216, false},
  };
  for (const InnerCase& c : cases) EXPECT_EQ(IntPoint(c.x, c.y).isInnerMap(), c.inner) << c.x << "," << c.y;
}

struct StepCase {
  int direction, dx, dy;
};

TEST(IntGeometry, DirectionStepsWithYUp) {
  const StepCase cases[] = {
      {0, 0, 0}, {1, -1, 1}, {2, -1, 0}, {3, -1, -1}, {4, 0, -1}, {5, 1, -1},
      {6, 1, 0}, {7, 1, 1},  {8, 0, 1},  {9, 0, 0},   {-1, 0, 0},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(IntVector::directionVector(c.direction), IntVector(c.dx, c.dy)) << c.direction;
    EXPECT_EQ(IntVector::reverseDirectionVector(c.direction), IntVector(-c.dx, -c.dy)) << c.direction;
  }
}

struct AngleCase {
  int dx, dy;
  float angle;
};

// Only the signs count; up is -90 because the engine turns clockwise.
TEST(IntGeometry, SegmentAngleBySigns) {
  const AngleCase cases[] = {
      {1, 0, 0},   {0, 0, 0},    {1, 1, 45}, {0, -1, 90},  {-1, 1, 135}, {-1, 0, 180}, {-1, -1, -135},
      {0, 1, -90}, {1, -1, -45}, {5, 0, 0},  {-3, 0, 180}, {0, 7, -90},  {4, 9, 45},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(IntVector(c.dx, c.dy).getAngle(), c.angle) << c.dx << "," << c.dy;
}

TEST(IntGeometry, DefaultsAndCopies) {
  IntRect r;
  EXPECT_EQ(r.origin, IntPoint(-1, -1));
  EXPECT_EQ(r.size, IntSize(0, 0));
  IntMoveState m;
  EXPECT_EQ(m.origin, IntPoint(-1, -1));
  EXPECT_EQ(m.direction, directionStop);
  IntPointVector v(3, 4, 0, -1);
  IntPointVector copy(v);
  copy.origin.x = 9;
  EXPECT_EQ(v.origin, IntPoint(3, 4));
  EXPECT_EQ(copy.distance, IntVector(0, -1));
  EXPECT_EQ(copy.refCount(), 1u);
}

}  // namespace
