// Integer values of the play grid: cells, sizes, steps, rectangles, moves and segments.
// They are engine objects so that a heap instance (GameData's tracked cells) can be reference
// counted, but everywhere else they are used by value.
#pragma once

#include "platform/base/object.h"

// y grows upwards; 1 to 8 run anticlockwise from the upper left.
enum IntDirection {
  directionStop = 0,
  directionLeftUp = 1,
  directionLeft = 2,
  directionLeftDown = 3,
  directionDown = 4,
  directionRightDown = 5,
  directionRight = 6,
  directionRightUp = 7,
  directionUp = 8,
};

class IntPoint : public pf::Object {
 public:
  int x = -1;
  int y = -1;

  IntPoint() = default;
  IntPoint(int px, int py) : x(px), y(py) {}
  IntPoint(const IntPoint& o) : pf::Object(), x(o.x), y(o.y) {}
  IntPoint& operator=(const IntPoint& o) {
    x = o.x;
    y = o.y;
    return *this;
  }
  bool operator==(const IntPoint& o) const { return x == o.x && y == o.y; }

  // The play area, without the outline ring.
  bool isInnerMap() const;
};

class IntSize : public pf::Object {
 public:
  int width = 0;
  int height = 0;

  IntSize() = default;
  IntSize(int w, int h) : width(w), height(h) {}
  IntSize(const IntSize& o) : pf::Object(), width(o.width), height(o.height) {}
  IntSize& operator=(const IntSize& o) {
    width = o.width;
    height = o.height;
    return *this;
  }
  bool operator==(const IntSize& o) const { return width == o.width && height == o.height; }
};

class IntVector : public pf::Object {
 public:
  int dx = 0;
  int dy = 0;

  IntVector() = default;
  IntVector(int x, int y) : dx(x), dy(y) {}
  IntVector(const IntVector& o) : pf::Object(), dx(o.dx), dy(o.dy) {}
  IntVector& operator=(const IntVector& o) {
    dx = o.dx;
    dy = o.dy;
    return *this;
  }
  bool operator==(const IntVector& o) const { return dx == o.dx && dy == o.dy; }

  // The step of a direction; anything outside 1..8 is no step.
  static IntVector directionVector(int direction);
  static IntVector reverseDirectionVector(int direction);
  // The rotation of a drawn segment along this step, from the signs of dx and dy only.
  float getAngle() const;
};

class IntRect : public pf::Object {
 public:
  IntPoint origin;
  IntSize size;

  IntRect() = default;
  IntRect(int x, int y, int width, int height) : origin(x, y), size(width, height) {}
  IntRect(const IntRect& o) : pf::Object(), origin(o.origin), size(o.size) {}
  IntRect& operator=(const IntRect& o) {
    origin = o.origin;
    size = o.size;
    return *this;
  }
  bool operator==(const IntRect& o) const { return origin == o.origin && size == o.size; }
};

class IntMoveState : public pf::Object {
 public:
  IntPoint origin;
  IntDirection direction = directionStop;

  IntMoveState() = default;
  IntMoveState(int x, int y, IntDirection d) : origin(x, y), direction(d) {}
  IntMoveState(const IntMoveState& o) : pf::Object(), origin(o.origin), direction(o.direction) {}
  IntMoveState& operator=(const IntMoveState& o) {
    origin = o.origin;
    direction = o.direction;
    return *this;
  }
  bool operator==(const IntMoveState& o) const { return origin == o.origin && direction == o.direction; }
};

class IntPointVector : public pf::Object {
 public:
  IntPoint origin;
  IntVector distance;

  IntPointVector() = default;
  IntPointVector(int x, int y, int dx, int dy) : origin(x, y), distance(dx, dy) {}
  IntPointVector(const IntPointVector& o) : pf::Object(), origin(o.origin), distance(o.distance) {}
  IntPointVector& operator=(const IntPointVector& o) {
    origin = o.origin;
    distance = o.distance;
    return *this;
  }
  bool operator==(const IntPointVector& o) const { return origin == o.origin && distance == o.distance; }
};
