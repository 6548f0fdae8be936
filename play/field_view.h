// The field grid's one home: the cell values, the grid's extents and its play area, plain cells
// and steps for hot code, the eight directions and the side neighbours, cell and point, and one
// reader that answers the outline off the grid.
//
// The grid is GameData's mapState, indexed [x][y]: x 0..161, y 0..216, the outline ring at both
// ends, y growing upwards. Cell and Step are plain values (no reference count, no vtable); the
// engine-object forms of int_geometry.h stay where a cell travels as an object (hub messages,
// GameData's two tracked cells), and convert to and from these at that edge.
#pragma once

#include <array>
#include <cmath>
#include <type_traits>

#include "platform/base/geometry.h"
#include "play/int_geometry.h"

// The value of one grid cell. 4, 5, 6, -2 and -3 exist only while a capture scan runs.
enum mapType {
  mapBossMark = -3,
  mapEdgeMark = -2,
  mapOutline = -1,
  mapEmpty = 0,
  mapHeldLine = 1,
  mapHeldArea = 2,
  mapNewLine = 3,
  mapNewArea = 4,
  mapRectLine = 5,
  mapRectArea = 6,
};

namespace field {

inline constexpr int kGridWidth = 162;
inline constexpr int kGridHeight = 217;
inline constexpr int kMinX = 1, kMaxX = 160, kMinY = 1, kMaxY = 215;  // the play area
inline constexpr int kPlayWidth = kMaxX - kMinX + 1;
inline constexpr int kPlayHeight = kMaxY - kMinY + 1;
inline constexpr int kPlayCells = kPlayWidth * kPlayHeight;
using Grid = int[kGridWidth][kGridHeight];

struct Cell {
  int x = -1, y = -1;  // (-1, -1): no cell
  constexpr Cell() = default;
  constexpr Cell(int px, int py) : x(px), y(py) {}
  explicit Cell(const IntPoint& p) : x(p.x), y(p.y) {}
  IntPoint intPoint() const { return IntPoint(x, y); }
  friend constexpr bool operator==(Cell, Cell) = default;
};

struct Step {
  int dx = 0, dy = 0;
  friend constexpr bool operator==(Step, Step) = default;
};

// A rectangle in play-layer points, as the reveal rectangles are kept.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  IntRect intRect() const { return IntRect(x, y, width, height); }
  friend constexpr bool operator==(Rect, Rect) = default;
};

constexpr bool onGrid(int x, int y) {
  return x >= 0 && x < kGridWidth && y >= 0 && y < kGridHeight;
}
constexpr bool inPlayArea(int x, int y) {
  return x >= kMinX && x <= kMaxX && y >= kMinY && y <= kMaxY;
}
constexpr bool inPlayArea(Cell c) {
  return inPlayArea(c.x, c.y);
}
// Held ground: held line or held area.
constexpr bool isHeld(int value) {
  return value == mapHeldLine || value == mapHeldArea;
}

// The step of an IntDirection 1..8 (y up; 1 is left-up, anticlockwise); anything else is none.
constexpr Step step(int direction) {
  constexpr Step kSteps[9] = {{0, 0}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};
  return direction >= 1 && direction <= 8 ? kSteps[direction] : Step{};
}
constexpr Cell neighbour(Cell c, int direction, int k = 1) {
  Step s = step(direction);
  return {c.x + k * s.dx, c.y + k * s.dy};
}
// The four side directions in the flood's order: left, down, right, up.
inline constexpr std::array<int, 4> kSideDirections = {directionLeft, directionDown, directionRight,
                                                       directionUp};
constexpr std::array<Cell, 4> sideNeighbours(Cell c) {
  return {neighbour(c, directionLeft), neighbour(c, directionDown), neighbour(c, directionRight),
          neighbour(c, directionUp)};
}
// The eight neighbours in direction order 1..8.
constexpr std::array<Cell, 8> neighbours(Cell c) {
  std::array<Cell, 8> out{};
  for (int d = 1; d <= 8; ++d) out[static_cast<std::size_t>(d - 1)] = neighbour(c, d);
  return out;
}

// Flat grid: &grid[0][0] + flatIndex(x, y), and the side steps in the flood's order.
constexpr int flatIndex(int x, int y) {
  return x * kGridHeight + y;
}
inline constexpr std::array<int, 4> kFlatSideSteps = {-kGridHeight, -1, +kGridHeight, +1};

// A cell's centre (2x - 1, 2y - 1) in play-layer points; cell of a point by truncation toward
// zero, and by rounding half away from zero (the knock-back and the ball).
constexpr pf::Point pointOf(Cell c) {
  return {static_cast<float>(2 * c.x - 1), static_cast<float>(2 * c.y - 1)};
}
inline Cell cellOf(pf::Point p) {
  return {static_cast<int>((p.x - 1) * 0.5f + 1), static_cast<int>((p.y - 1) * 0.5f + 1)};
}
inline Cell roundedCellOf(pf::Point p) {
  return {static_cast<int>(std::round((p.x - 1) * 0.5f + 1)),
          static_cast<int>(std::round((p.y - 1) * 0.5f + 1))};
}

// Reads and writes one grid; off the grid it reads the outline and writes nothing.
class View {
 public:
  explicit View(Grid& grid) : grid_(&grid) {}
  static View shared();  // GameData's grid

  int at(int x, int y) const { return onGrid(x, y) ? (*grid_)[x][y] : mapOutline; }
  int at(Cell c) const { return at(c.x, c.y); }
  bool heldAt(Cell c) const { return inPlayArea(c) && isHeld(at(c)); }
  void set(Cell c, int value) const {
    if (onGrid(c.x, c.y)) (*grid_)[c.x][c.y] = value;
  }
  Grid& grid() const { return *grid_; }

 private:
  Grid* grid_;
};

static_assert(std::is_trivially_copyable_v<Cell> && std::is_trivially_copyable_v<Step> &&
              std::is_trivially_copyable_v<Rect> && std::is_trivially_copyable_v<View>);

}  // namespace field
