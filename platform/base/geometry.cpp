/*
 * Does the arithmetic for points, rectangles and affine transforms. Rectangle tests go through the
 * min and max accessors, so negative sizes work, and results are built with non-negative sizes.
 * Free angle functions count counter-clockwise, while the rotation transform takes clockwise
 * degrees.
 */
#include "platform/base/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pf {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

float Point::length() const {
  return std::hypot(x, y);
}

Point Point::normalized() const {
  float l = length();
  return l > 0 ? Point(x / l, y / l) : Point();
}

float distance(Point a, Point b) {
  return (a - b).length();
}

float angleDeg(Point v) {
  return std::atan2(v.y, v.x) / kDegToRad;
}

Point unitDeg(float deg) {
  return {std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
}

Point lerp(Point a, Point b, float t) {
  // The factor is not clamped: 0 gives a, 1 gives b, and 1.5 goes half the distance past b.
  return a + (b - a) * t;
}

bool Rect::contains(Point p) const {
  return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersects(const Rect& o) const {
  return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::unionWith(const Rect& o) const {
  // A zero-size rectangle still counts as a point: the default one joined with {5, 5, 1, 1} gives
  // {0, 0, 6, 6}.
  float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::translation(float x, float y) {
  return {1, 0, 0, 1, x, y};
}

Affine Affine::scaling(float sx, float sy) {
  return {sx, 0, 0, sy, 0, 0};
}

Affine Affine::rotationClockwise(float deg) {
  float r = -deg * kDegToRad;  // clockwise on a y-up plane is a negative mathematical angle
  float cs = std::cos(r), sn = std::sin(r);
  // For 90 degrees this is about {0, -1, 1, 0}, which takes (1, 0) to (0, -1).
  return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::operator*(const Affine& in) const {
  // The right-hand transform acts first: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12,
  // 2), the reverse order to (22, 2).
  return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
          b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

Point Affine::apply(Point p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect Affine::apply(const Rect& r) const {
  // All four corners are needed, since after a rotation any of them can be the extreme one.
  Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                apply({r.maxX(), r.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::inverted() const {
  float det = a * d - b * c;
  if (det == 0) return {};
  float k = 1 / det;
  // Scale 2 with tx = 10 inverts to scale 0.5 with tx = -5, so 12 goes back to 1.
  return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
}

}  // namespace pf
