/*
 * Lets field tests write the 160 by 215 cell field as text pictures, read it back in the same
 * form, and check reveal rectangles against it. Pictures have their top row first while y grows
 * upwards, so painting and dumping both turn the rows over.
 */
#include "tests/support/field_grid.h"

#include <algorithm>
#include <sstream>

// GoogleTest finds this by its name and argument type and uses it to print points in failure
// messages.
void PrintTo(const IntPoint& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << ")";
}

void GridTest::SetUp() {
  platform.director().setContentScaleFactor(2.0f);
  data().resetGameData();
  data().isPlayOver = false;
}

void GridTest::TearDown() {
  data().withdrawAll();
}

void GridTest::fill(int value) {
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) cell(x, y) = value;
}

void GridTest::paintRows(const Picture& rows, IntPoint origin,
                         const std::function<int(char, IntPoint)>& mark) {
  int height = static_cast<int>(rows.size());
  for (int r = 0; r < height; ++r) {
    // With three rows and origin.y 10, row 0 goes to y 12 and row 2 to y 10.
    int y = origin.y + height - 1 - r;
    const std::string& row = rows[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < row.size(); ++c) {
      IntPoint at(origin.x + static_cast<int>(c), y);
      int v = mapEmpty;
      switch (row[c]) {
        case '.':
          break;
        case '-':
          v = mapHeldLine;
          break;
        case '#':
          v = mapHeldArea;
          break;
        case '+':
          v = mapNewLine;
          break;
        default:
          // Without a mark function, an unknown character leaves the cell empty.
          if (mark) v = mark(row[c], at);
      }
      cell(at.x, at.y) = v;
    }
  }
}

std::string GridTest::dump(IntPoint origin, int width, int height) {
  std::string out;
  for (int y = origin.y + height - 1; y >= origin.y; --y) {
    for (int x = origin.x; x < origin.x + width; ++x) {
      switch (cell(x, y)) {
        case mapEmpty:
          out += '.';
          break;
        case mapHeldLine:
          out += '-';
          break;
        case mapHeldArea:
          out += '#';
          break;
        case mapNewLine:
          out += '+';
          break;
        default:
          out += '?';  // a scan mark left behind, or the ring
      }
    }
    if (y > origin.y) out += '\n';
  }
  return out;
}

std::string GridTest::joined(const Picture& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '\n';
    out += rows[i];
  }
  return out;
}

int GridTest::count(std::initializer_list<int> values) {
  int n = 0;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) n += std::find(values.begin(), values.end(), cell(x, y)) != values.end();
  return n;
}

// Returns an empty string when each held cell is covered exactly once and no other cell is
// covered, so overlaps are reported as well as gaps.
std::string GridTest::revealFaults(const std::vector<IntRect>& rects) {
  std::ostringstream faults;
  static int covered[161][216];
  // The array is static and keeps its counts between calls, so it is cleared each time.
  for (auto& column : covered)
    for (int& c : column) c = 0;
  for (const IntRect& r : rects) {
    int x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (x % 2 || y % 2 || w % 2 || h % 2 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > 320 ||
        y + h > 430) {
      faults << "bad rect " << x << "," << y << "," << w << "," << h << "; ";
      // A bad rectangle is reported but not counted, which keeps the indices below inside the
      // array.
      continue;
    }
    // Rectangles are in points, two to a cell, and cells count from 1: x 4 with width 6 covers
    // columns 3 to 5.
    for (int cx = x / 2 + 1; cx <= (x + w) / 2; ++cx)
      for (int cy = y / 2 + 1; cy <= (y + h) / 2; ++cy) ++covered[cx][cy];
  }
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) {
      bool held = cell(x, y) == mapHeldLine || cell(x, y) == mapHeldArea;
      if (covered[x][y] != (held ? 1 : 0))
        faults << "cell " << x << "," << y << " held " << held << " covered " << covered[x][y] << "; ";
    }
  return faults.str();
}
