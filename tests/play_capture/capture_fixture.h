// A play field for the capture tests: a fresh platform, the hub with a recording HUD, the scanner
// on a running scene, and ASCII pictures of the grid.
//
// Grid pictures list rows from the top down; the last row lies at the origin's y, and y grows
// upwards as on the field. Cells: '.' empty, '-' held line, '#' held area, '+' new line,
// 'B' the boss on an empty cell, 'b' on a new-line cell, 'h' on a held line, 'a' on held area.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/int_geometry.h"
#include "play/map_scanner.h"

// Stands in for the HUD: keeps what the scanner and the revealed picture send.
class HudRecorder : public pf::Object {
 public:
  std::vector<int> scores;
  std::vector<float> shares;
  int decreases = 0;

  void addScore(int score) { scores.push_back(score); }
  void setPercentage(float share) { shares.push_back(share); }
  void decreasePercentage() { ++decreases; }
};

using Picture = std::vector<std::string>;

// The held L of cells x 1..10, y 1..3 and x 1..3, y 4..10.
inline const Picture kHeldL = {
    "---.......",  //
    "---.......",  //
    "---.......",  //
    "---.......",  //
    "---.......",  //
    "---.......",  //
    "---.......",  //
    "##########",  //
    "##########",  //
    "##########",
};

// Rectangles as (x, y, width, height) in points, for readable expectations.
using Box = std::array<int, 4>;
std::vector<Box> boxesOf(const std::vector<IntRect>& rects);
std::vector<IntRect> rectsOf(const std::vector<Box>& boxes);

inline void PrintTo(const IntPoint& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << ")";
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the scanner for the chapter and stage (their pictures, and the decorations).
  void makeScanner(int chapter = 1, int stage = 1);

  GameData& data() { return *GameData::sharedGameData(); }
  int& cell(int x, int y) { return data().mapState[x][y]; }
  void setBoss(int x, int y) { *data().mainCumberPoint = IntPoint(x, y); }
  // Every play cell to `value`.
  void fill(int value);
  // Draws the picture with its lower-left cell at origin; a boss mark also places the boss.
  void paint(const Picture& rows, IntPoint origin = IntPoint(1, 1));
  // The window of the grid in the picture alphabet, rows joined by newlines, top row first.
  std::string dump(IntPoint origin, int width, int height);
  static std::string joined(const Picture& rows);

  int heldCells();
  // The reveal rectangles cover every held cell exactly once and nothing else; lists the faults.
  std::string coverageFaults();

  pf::TestPlatform platform;
  pf::Ref<HudRecorder> hud;
  pf::Ref<pf::Scene> scene;
  MapScanner* scanner = nullptr;  // a child of the scene
};
