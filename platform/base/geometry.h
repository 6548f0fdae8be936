// Value types of the 2D layer: points, sizes, rectangles, affine transforms, colours, blending.
// Coordinates are design points with y growing upwards; angles of nodes are degrees, clockwise positive.
#pragma once

#include <cstdint>

namespace pf {

struct Point {
  float x = 0, y = 0;

  constexpr Point() = default;
  constexpr Point(float px, float py) : x(px), y(py) {}

  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  constexpr Point operator-() const { return {-x, -y}; }
  constexpr Point operator*(float s) const { return {x * s, y * s}; }
  constexpr Point operator/(float s) const { return {x / s, y / s}; }
  Point& operator+=(Point o) { return *this = *this + o; }
  Point& operator-=(Point o) { return *this = *this - o; }
  constexpr bool operator==(const Point&) const = default;

  float length() const;
  Point normalized() const;  // the zero vector stays zero
  constexpr float dot(Point o) const { return x * o.x + y * o.y; }
};

float distance(Point a, Point b);
float angleDeg(Point v);   // atan2(y, x) in degrees, counter-clockwise from +x
Point unitDeg(float deg);  // the unit vector at that counter-clockwise angle
Point lerp(Point a, Point b, float t);

struct Size {
  float width = 0, height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect&) const = default;

  float minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
  float maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
  float minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
  float maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
  float midX() const { return (minX() + maxX()) / 2; }
  float midY() const { return (minY() + maxY()) / 2; }

  bool contains(Point p) const;          // edges included
  bool intersects(const Rect& o) const;  // touching edges count
  Rect unionWith(const Rect& o) const;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine identity() { return {}; }
  static Affine translation(float x, float y);
  static Affine scaling(float sx, float sy);
  static Affine rotationClockwise(float deg);

  Affine operator*(const Affine& inner) const;  // (this * inner)(p) == this(inner(p))
  Point apply(Point p) const;
  Rect apply(const Rect& r) const;  // the axis-aligned box around the transformed corners
  Affine inverted() const;          // a singular transform inverts to identity
  bool operator==(const Affine&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color3B&) const = default;
};
struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color4B&) const = default;
};
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color4F&) const = default;
};

enum class Blend {
  Zero,
  One,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstAlpha,
  OneMinusDstAlpha,
  SrcColor,
  OneMinusSrcColor
};

struct BlendFunc {
  Blend src = Blend::SrcAlpha, dst = Blend::OneMinusSrcAlpha;
  static BlendFunc normal() { return {Blend::SrcAlpha, Blend::OneMinusSrcAlpha}; }
  static BlendFunc premultiplied() { return {Blend::One, Blend::OneMinusSrcAlpha}; }
  static BlendFunc additive() { return {Blend::SrcAlpha, Blend::One}; }
  bool operator==(const BlendFunc&) const = default;
};

}  // namespace pf
