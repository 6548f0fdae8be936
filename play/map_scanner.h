// Turns a closed line into held territory. On "MS_scanMap" every empty region that is enclosed
// and does not hold the boss is captured, the new line becomes held line, the HUD hears the score
// ("UI_addScore") and, after the rectangle rebuild, the held share ("UI_setPercentage"). The
// rebuild alone runs on "MS_resetRects", after attacks crashed held cells. The scanner owns the
// stage's two pictures: the covered one and the revealed one, shown through the held rectangles.
//
// Rendering thread only; a scan or rebuild runs to its end inside one message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "play/game_data.h"
#include "play/int_geometry.h"

class InvisibleSprite;
class VisibleSprite;

class MapScanner : public pf::Node {
 public:
  static MapScanner* create();
  ~MapScanner() override;
  bool init() override;

  // The capture scan; ends with the rectangle rebuild of resetRects().
  void scanMap();
  // Reveal rectangles of the held cells, handed to the revealed picture, and the held share.
  void resetRects();

  // Sets the 4-connected region of `from` cells around `start` to `to` (the start cell whatever it
  // holds). A start outside the play area does nothing, nor does a fill of the outline or one
  // whose `from` is its `to` (it would never end).
  void bfsCheck(mapType from, mapType to, IntPoint start);
  // Grows one rectangle of held cells up and to the right from start (direction 7), marking the
  // cells it covers; the result is in points.
  IntRect newRectChecking(IntMoveState start);
  static IntVector directionVector(IntDirection direction) { return IntVector::directionVector(direction); }

  static std::string getBackVisibleFilename(int chapter, int stage);
  static std::string getBackInvisibleFilename(int chapter, int stage);
  void setMapImg();

  InvisibleSprite* invisibleSprite() const { return invisible_; }
  VisibleSprite* visibleSprite() const { return visible_; }

  // Score of a capture of `count` cells.
  static int scoreFor(int count);

 private:
  struct BFS_Point {
    int x, y;
  };
  struct Work;

  // The scan up to the score: the regions taken or left, the new line held, the buried lines and
  // the border settled; fills the free held cells for the rectangles. Returns the cells taken.
  int settleCapture();
  // Fills column x's free held cells for the rectangles; returns how many there are.
  int freeHeldCells(int x);
  // Rectangles over the free held cells, handed to the revealed picture, then the share.
  void rebuildRects(int held);

  GameData* gameData_ = nullptr;
  InvisibleSprite* invisible_ = nullptr;  // children
  VisibleSprite* visible_ = nullptr;
  std::vector<BFS_Point> queue_;  // kept between fills, so a fill allocates nothing once warm
  std::unique_ptr<Work> work_;
};
