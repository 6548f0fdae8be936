// The player's cursor. It stands on one grid cell (GameData's zephPoint), runs along the held line,
// leaves it into empty ground when the player aims there, marks every empty cell it enters as new
// line and, back on held line, reports the closed line ("SW_stopAllSW", "MS_scanMap",
// "PM_cleanPath"). Swipes arrive through changeDirection; corners, junctions and stops are decided
// once per frame by moveTest. It also answers what attacks and pets do to it: death, stun,
// reversed controls, speed (zeph_status.cpp).
//
// A cell is drawn at its centre point (field_view.h); one cell is 2 points.
// Rendering thread only.
#pragma once

#include "platform/scene/node.h"
#include "play/field_view.h"
#include "play/int_geometry.h"

class GameData;
class StopEffects;
class ChaosEffect;
namespace pf {
class Sprite;
}

enum zephState {
  zephStateNormal = 0,
  zephStateDrawing = 1,
  zephStateBackTracking = 2,
};

class Zeph : public pf::Node {
 public:
  // Built, registered and placed on the held line nearest the field's middle; autoreleased.
  static Zeph* create();
  ~Zeph() override;

  void myInit();
  void setStartPosition();

  // The swipe: main direction d and side direction s; (0, 0) asks the cursor to stop.
  void changeDirection(int d, int s);
  void startMove();
  void stopMove();
  void move();              // the first half step of a movement
  void moveTest(float dt);  // the per-frame mover
  void keepDirectionAction(IntPoint cell, int d);
  bool rotarySelection(IntPoint cell, int d);
  void escapeZeph();
  void searchAndMoveOldline(IntMoveState from);
  void setZephState(int s);
  // One cell of the walk back; (-1,-1) is ignored.
  void backTrackingAtAfterMoving(IntPoint cell);

  // Hub block "Zeph".
  void changeSpeed(float ratio);
  void startDieEffect();
  void createHammer();
  void createFog();
  void createSleep();
  void createChaos();
  void reverseOff();
  void resetStopEffects();
  void showMB();
  // Callbacks handed to the effects.
  void stunZeph();
  void reverseOn();
  void dieEffect(float dt);

  // The point of a cell's centre.
  static pf::Point cellPoint(IntPoint cell) { return field::pointOf(field::Cell(cell)); }
  // Left- and right-hand side, and the opposite, of a heading.
  static int leftOf(int d) { return d == 0 ? 0 : d % 8 + 2; }
  static int rightOf(int d) { return d == 0 ? 0 : (d + 4) % 8 + 2; }
  static int opposite(int d) { return d == 0 ? 0 : (d + 3) % 8 + 1; }

  bool backTrackRequested = false;
  bool isMoving = false;
  bool isStunned = false;
  bool drawIntent = false;
  StopEffects* stopEffect = nullptr;  // a child; null when empty
  bool isReversed = false;
  int heldSide = 0;  // 0 unseen, 1 held ground on the left-hand side, 2 on the right-hand side
  IntPoint pendingBackPoint;
  IntPoint moveStartPoint;
  int state = zephStateNormal;
  int direction = directionStop;
  int nextDirection = directionStop;
  int sideDirection = directionStop;
  float speed = 1.0f;
  float baseSpeed = 1.0f;
  bool stepPending = false;
  bool isHardChapter = false;
  int cellsSinceTurn = 0;
  ChaosEffect* chaosEffect = nullptr;  // a child; null when none
  GameData* gameData = nullptr;
  pf::Sprite* plainPicture = nullptr;
  pf::Sprite* drawingPicture = nullptr;
  pf::Sprite* barrierPicture = nullptr;  // none in the hard chapters
  pf::Node* speedEffect = nullptr;       // the last speed marker; never used again
  bool sidestepPending = false;
  IntPoint targetPoint;
  int dieFrame = 0;
  bool isDying = false;

 private:
  int at(IntPoint c) const;  // the cell's value; the outline for anything off the grid
  int at(IntPoint c, int d) const { return at(step(c, d)); }
  static IntPoint step(IntPoint c, int d, int k = 1);
  IntPoint cell() const;
  void setCell(IntPoint c);
  void advance();
  void arrive();
  void startWalkBack();
  void addPathStep(IntPoint from, int d);
  void placeStopEffect(StopEffects* (*maker)(Zeph*), int kind);
};
