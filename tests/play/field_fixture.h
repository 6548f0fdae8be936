// Fixtures for the cursor, its line and the play scene. An '@' in a picture marks the cursor's cell
// on a held line (it is held line in the grid).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/field_grid.h"

class Zeph;
class PathManager;
class Maingame;

// Stands in for hub receivers and keeps what reaches it, in order.
class HubRecorder : public pf::Object {
 public:
  std::vector<std::string> heard;
  std::vector<IntPointVector> steps;

  void stopAllSW() { heard.emplace_back("SW_stopAllSW"); }
  void scanMap() { heard.emplace_back("MS_scanMap"); }
  void cleanPath() { heard.emplace_back("PM_cleanPath"); }
  void addPath(IntPointVector s) { steps.push_back(s); }
  void gameover() { heard.emplace_back("Main_gameover"); }
  void touchEnd() { heard.emplace_back("Main_touchEnd"); }
  void startBackTracking() { heard.emplace_back("Main_startBackTracking"); }
  void stunBackTracking() { heard.emplace_back("Main_stunBackTracking"); }
};

class FieldTest : public GridTest {
 protected:
  void SetUp() override;

  IntPoint zephCell() { return data().getZephPoint(); }
  // Every play cell to empty, then the picture with its lower-left cell at origin. Returns the
  // cursor mark's cell, or (-1,-1).
  IntPoint paint(const Picture& rows, IntPoint origin);
  // The held box of columns x0..x1 and rows y0..y1: its border line, its inside area.
  void box(int x0, int y0, int x1, int y1);

  // A running scene with the line and the cursor, the cursor put on `at`.
  void makeCursor(IntPoint at);
  // Registers the recorder for the given blocks (SW, MS, PM and Main are known).
  void record(std::initializer_list<HubBlock> blocks);
  void putCursor(IntPoint at);

  pf::Ref<HubRecorder> recorder;
  Zeph* zeph = nullptr;  // children of the scene
  PathManager* path = nullptr;
};

// The whole play scene, its count run out, on a grid the test paints.
class SceneTest : public FieldTest {
 protected:
  // A play's end leaves the play on the stage unless a case stands in its next scenes.
  void SetUp() override;
  // Builds Maingame for chapter 1 stage 1 and runs it until touch is on.
  void startPlay(int chapter = 1, int stage = 1);
  // startPlay, then the cursor on the bottom edge of a wide held box: (25, 20) of x 20..60, y 20..40.
  void startOnBox();
  // startPlay on a field holding only the box x 20..30, y 20..30, the boss far off, and the cursor
  // drawing up from (25, 30) until it has reached (25, 33), still moving.
  void startDrawingUp();
  // A drag from `from` by `by`, one move, finger kept down.
  void swipe(pf::Point from, pf::Point by);

  Maingame* game = nullptr;
};
