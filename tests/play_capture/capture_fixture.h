// A play field for the capture tests: the hub with a recording HUD and the scanner on a running
// scene. Pictures mark the boss with 'B' on an empty cell, 'b' on a new-line cell, 'h' on a held
// line, 'a' on held area.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/map_scanner.h"
#include "tests/support/field_grid.h"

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

class CaptureTest : public GridTest {
 protected:
  void SetUp() override;

  // Builds the scanner for the chapter and stage (their pictures, and the decorations).
  void makeScanner(int chapter = 1, int stage = 1);

  void setBoss(int x, int y) { *data().mainCumberPoint = IntPoint(x, y); }
  // Draws the picture with its lower-left cell at origin; a boss mark also places the boss.
  void paint(const Picture& rows, IntPoint origin = IntPoint(1, 1));

  int heldCells() { return count({mapHeldLine, mapHeldArea}); }
  // The reveal rectangles cover every held cell exactly once and nothing else; lists the faults.
  std::string coverageFaults();

  pf::Ref<HudRecorder> hud;
  MapScanner* scanner = nullptr;  // a child of the scene
};
