/*
 * Moves the player's cursor over the grid held by GameData, along held line and out through empty
 * ground. changeDirection starts a movement or queues a heading in nextDirection; startMove takes
 * a half step and schedules moveTest, which advances the node each frame and calls arrive once a
 * whole cell is covered. arrive marks the cell, closes lines, takes queued turns and begins a
 * requested walk back, so its order of steps matters. During a move the node's position runs ahead
 * of the logical cell, which changes on arrival.
 */
#include "play/zeph.h"

#include <algorithm>
#include <vector>

#include "data/selected_map_data.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/field_view.h"
#include "play/game_data.h"
#include "play/zeph_effects.h"

namespace {

constexpr float kCellPoints = 2.0f;  // a cell is 2 points; an arrival is 2 points from the start

bool isLine(int v) {
  return v == mapHeldLine;
}
bool isOpen(int v) {  // where a drawing cursor may step
  return v == mapEmpty || v == mapHeldLine;
}

pf::Point unit(int d) {
  IntVector v = IntVector::directionVector(d);
  return {static_cast<float>(v.dx), static_cast<float>(v.dy)};
}

}  // namespace

Zeph* Zeph::create() {
  auto* z = new Zeph;
  z->myInit();
  z->autorelease();
  return z;
}

Zeph::~Zeph() {
  // A cursor that goes before the scene's teardown must not stay reachable through the hub.
  if (gameData) gameData->withdraw(this);
}

int Zeph::at(IntPoint c) const {
  return field::View(gameData->mapState).at(c.x, c.y);
}

IntPoint Zeph::step(IntPoint c, int d, int k) {
  return field::neighbour(field::Cell(c), d, k).intPoint();
}

IntPoint Zeph::cell() const {
  return gameData->getZephPoint();
}

// Writes through GameData's own point, so the cursor's cell has a single copy, shared with whoever
// reads it from there.
void Zeph::setCell(IntPoint c) {
  *gameData->zephPoint = c;
}

// The order matters: gameData must be set before anything reads the grid, and the pictures must
// exist before setZephState shows or hides them. The grid needs its held line by now, because the
// last step searches for it.
void Zeph::myInit() {
  init();
  gameData = GameData::sharedGameData();
  backTrackRequested = isMoving = isStunned = drawIntent = isReversed = false;
  stepPending = sidestepPending = isDying = false;
  stopEffect = nullptr;
  chaosEffect = nullptr;
  heldSide = 0;
  pendingBackPoint = IntPoint();
  direction = nextDirection = sideDirection = directionStop;
  speed = baseSpeed = 1.0f;
  state = zephStateNormal;
  if (!gameData->regBlock(
          HubBlock::Zeph, this,
          {pf::sel(&Zeph::changeSpeed), pf::sel(&Zeph::startDieEffect), pf::sel(&Zeph::createHammer),
           pf::sel(&Zeph::createFog), pf::sel(&Zeph::createSleep), pf::sel(&Zeph::createChaos),
           pf::sel(&Zeph::reverseOff), pf::sel(&Zeph::resetStopEffects), pf::sel(&Zeph::showMB)}))
    pf::log("Zeph: the hub refused its block");

  plainPicture = pf::Sprite::create("zeph.png");
  if (plainPicture) addChild(plainPicture);
  drawingPicture = pf::Sprite::create("zeph_drawing.png");
  if (drawingPicture) {
    drawingPicture->setVisible(false);
    addChild(drawingPicture);
  }
  isHardChapter = SelectedMapData::sharedInstance()->selectedChapter > 10;
  if (!isHardChapter) {
    if (pf::Texture* t = pf::TextureCache::shared().add("zeph_barrier.png")) {
      barrierPicture = pf::Sprite::createWithTexture(t, pf::Rect(100, 0, 25, 25));
      std::vector<pf::Frame*> frames;
      // The strip holds five frames of 25 x 25 side by side, at x = 0, 25, 50, 75 and 100; at 0.1
      // s each the loop lasts half a second.
      for (int i = 0; i < 5; ++i) frames.push_back(pf::Frame::create(t, pf::Rect(25.0f * i, 0, 25, 25)));
      barrierPicture->runAction(
          pf::RepeatForever::create(pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f))));
      addChild(barrierPicture);
    }
  }
  setZephState(zephStateNormal);
  setStartPosition();
}

void Zeph::setStartPosition() {
  searchAndMoveOldline(IntMoveState(80, 107, directionStop));
}

void Zeph::searchAndMoveOldline(IntMoveState from) {
  // Breadth first over (cell, heading): a straight heading goes on straight, a diagonal fans out to
  // its two straight neighbours, so every cell is reached once, ring by ring.
  static const int kFan[9][3] = {{}, {1, 2, 8}, {}, {2, 3, 4}, {}, {4, 5, 6}, {}, {6, 7, 8}, {}};
  struct Seek {
    field::Cell cell;
    int direction;
  };
  field::View grid(gameData->mapState);
  std::vector<Seek> queue;
  queue.reserve(1024);
  queue.push_back({field::Cell(from.origin), from.direction});
  for (std::size_t head = 0; head < queue.size(); ++head) {
    // Copied rather than referenced, because push may reallocate the queue while s is still in
    // use.
    Seek s = queue[head];
    if (field::inPlayArea(s.cell) && isLine(grid.at(s.cell))) {
      setCell(s.cell.intPoint());
      setPosition(field::pointOf(s.cell));
      return;
    }
    auto push = [&](int d) {
      field::Cell n = field::neighbour(s.cell, d);
      if (field::inPlayArea(n)) queue.push_back({n, d});
    };
    int d = s.direction;
    if (d == directionStop) {
      for (int k = 1; k <= 8; ++k) push(k);
    } else if (d % 2 == 0) {
      push(d);
    } else {
      for (int k : kFan[d]) push(k);
    }
  }
  // Without any reachable held line the cursor's cell and position stay as they were.
  pf::logText("escape point not found!");
}

// Moves the cursor to the nearest held line when the four straight neighbours of its target cell
// are all held area, meaning it is buried inside claimed ground. One neighbour of another kind is
// enough to leave it alone.
void Zeph::escapeZeph() {
  // Nothing to test before the first step has named a target cell.
  if (!targetPoint.isInnerMap()) return;
  for (int d : {directionLeft, directionRight, directionDown, directionUp})
    if (at(targetPoint, d) != mapHeldArea) return;
  searchAndMoveOldline(IntMoveState(targetPoint.x, targetPoint.y, directionStop));
}

void Zeph::setZephState(int s) {
  state = s;
  gameData->currentZephState = s;
  switch (s) {
    case zephStateNormal:
      if (plainPicture) {
        // White undoes the grey tint that the default branch puts on the same picture.
        plainPicture->setColor({255, 255, 255});
        plainPicture->setVisible(true);
      }
      if (drawingPicture) drawingPicture->setVisible(false);
      if (barrierPicture) barrierPicture->setVisible(true);
      break;
    case zephStateDrawing:
      if (drawingPicture) drawingPicture->setVisible(true);
      if (plainPicture) plainPicture->setVisible(false);
      if (barrierPicture) barrierPicture->setVisible(false);
      break;
    default:
      if (plainPicture) plainPicture->setColor({166, 166, 166});
      if (barrierPicture) barrierPicture->setVisible(false);
      break;
  }
}

// Turns a swipe into movement. While the cursor runs, the heading is only queued and arrive takes
// it at the next cell; at rest, the cell ahead decides how to start. Reversed controls flip both
// directions, and a stop stays a stop because opposite(0) is 0.
void Zeph::changeDirection(int d, int s) {
  if (isReversed) {
    d = opposite(d);
    s = opposite(s);
  }
  IntPoint p = cell();
  if (!p.isInnerMap()) return;  // no cursor cell yet: nothing around it to read
  bool touchesLine = false;
  for (int k : {directionLeft, directionRight, directionDown, directionUp}) {
    int v = at(p, k);
    touchesLine = touchesLine || v == mapHeldLine || v == mapNewLine;
  }
  if (!touchesLine) {
    escapeZeph();
    p = cell();
  }

  if (direction != directionStop || d == directionStop) {
    // Swiping again in the current heading reopens the window in which arrive lets the cursor
    // leave the line. arrive increments the counter before testing it against 4, so the next three
    // arrivals qualify and the fourth does not.
    if (d == direction) cellsSinceTurn = 0;
    if ((d == directionStop && s == directionStop) || at(p, d) != mapNewLine) {
      sidestepPending = false;
      nextDirection = d;
      sideDirection = s;
      heldSide = 0;
    } else {
      // Into its own new line: first one cell aside, then d again.
      sidestepPending = true;
      nextDirection = s;
      sideDirection = d;
    }
    return;
  }

  int v = at(p, d);
  if (v == mapHeldArea) {
    // Into held ground: look up to three cells along the line either way for a line going d.
    for (int side : {s, opposite(s)}) {
      // The side cells must be unbroken held line. If the second one has line next to it in
      // direction d, the run starts towards that side; if neither side offers this, the swipe has
      // no effect.
      for (int k = 1; k <= 3; ++k) {
        IntPoint c = step(p, side, k);
        if (!isLine(at(c))) break;
        if (isLine(at(c, d))) {
          // A count of 4 closes the window at once, so this run does not turn into drawing just
          // because empty ground lies ahead.
          cellsSinceTurn = 4;
          direction = nextDirection = side;
          sideDirection = d;
          startMove();
          return;
        }
      }
    }
    return;
  }
  if (v == mapNewLine) {
    cellsSinceTurn = 4;
    // The first step goes to side s. On arrival d becomes the heading, and the pending flag then
    // copies sideDirection into nextDirection, which is also d, so the cursor keeps going that
    // way.
    sidestepPending = true;
    direction = s;
    nextDirection = d;
    sideDirection = d;
    heldSide = 0;
    startMove();
    return;
  }
  // Empty ground is entered only with drawIntent set; without it move refuses the step and
  // moveTest stops the cursor.
  if (v == mapEmpty) drawIntent = true;
  cellsSinceTurn = 0;
  direction = nextDirection = d;
  sideDirection = s;
  startMove();
}

void Zeph::startMove() {
  stepPending = true;
  isMoving = true;
  move();
  schedule(pf::sel(&Zeph::moveTest));
}

// Clears the headings and the per-frame call but leaves state and drawIntent alone. A cursor
// halted in mid-drawing relies on that: a swipe onto held line does not set drawIntent, yet move
// demands it in the drawing state.
void Zeph::stopMove() {
  direction = nextDirection = sideDirection = directionStop;
  isMoving = false;
  unschedule(pf::sel(&Zeph::moveTest));
  escapeZeph();
}

void Zeph::addPathStep(IntPoint from, int d) {
  // One step per cell: whoever reports it clears the flag, so the next frame does not repeat it.
  stepPending = false;
  gameData->communication("PM_addPath", IntPointVector(from.x, from.y, IntVector::directionVector(d).dx,
                                                       IntVector::directionVector(d).dy));
}

// Puts the node one point from the cell's centre towards the next cell, so the swipe shows at
// once. A refused step changes neither position nor targetPoint, and the next moveTest does the
// stopping.
void Zeph::move() {
  IntPoint p = cell();
  moveStartPoint = p;
  if (!p.isInnerMap()) return;
  IntPoint n = step(p, direction);
  int v = at(n);
  bool accepted = false;
  if (state == zephStateNormal) {
    if (n.isInnerMap() && v == mapHeldLine) {
      keepDirectionAction(p, direction);
      accepted = true;
    } else if (n.isInnerMap() && v == mapEmpty && drawIntent) {
      addPathStep(p, direction);
      setZephState(zephStateDrawing);
      accepted = true;
    }
  } else if (n.isInnerMap() && isOpen(v) && drawIntent) {
    addPathStep(p, direction);
    accepted = true;
  }
  if (!accepted) return;
  targetPoint = n;
  pf::Point pos = cellPoint(p) + unit(direction) * (kCellPoints / 2);
  setPosition(pos);
  if (pos.x <= 0 || pos.x >= 320 || pos.y <= 0 || pos.y >= 430) pf::log("%.1f, %.1f", pos.x, pos.y);
}

void Zeph::advance() {
  pf::Point pos = position() + unit(direction) * speed;
  // At 2 points a cell, 1 and 319 are the centres of columns 1 and 160, and 429 that of row 215.
  // Clamping there still lets the last cell be reached, as its centre is exactly 2 points from the
  // one before.
  pos.x = std::clamp(pos.x, 1.0f, 319.0f);
  pos.y = std::clamp(pos.y, 1.0f, 429.0f);
  setPosition(pos);
}

// Looks at the cell ahead again on every frame, so a change of the map in mid-step can still stop
// the cursor. Drawing begins while it is leaving the line, which is why the cell it starts from
// stays held line.
void Zeph::moveTest(float) {
  IntPoint p = cell();
  if (!p.isInnerMap()) return;
  pf::Point centre = cellPoint(p);
  IntPoint n = step(p, direction);
  int v = at(n);
  if (state == zephStateNormal) {
    if (!n.isInnerMap()) {
      stopMove();
    } else if (v == mapHeldLine) {
      keepDirectionAction(p, direction);
      targetPoint = n;
      advance();
    } else if (v == mapEmpty && drawIntent) {
      if (stepPending) addPathStep(p, direction);
      setZephState(zephStateDrawing);
      targetPoint = n;
      advance();
    } else {
      stopMove();
    }
  } else if (!n.isInnerMap() || !isOpen(v) || !drawIntent) {
    stopMove();
  } else {
    if (stepPending) addPathStep(p, direction);
    targetPoint = n;
    advance();
  }
  // At speed 1.5 a cell begun at its centre is finished after two frames, at 3 points. At most one
  // cell is entered per call, however high the speed.
  if (pf::distance(centre, position()) >= kCellPoints) arrive();
}

void Zeph::arrive() {
  stepPending = true;
  ++cellsSinceTurn;
  IntPoint p = targetPoint;
  setCell(p);

  // Closing a line: the state returns to normal before the messages go out, and clearing
  // nextDirection drops any queued swipe, so the cursor halts on the line it reached.
  if (at(p) == mapHeldLine && state == zephStateDrawing) {
    setPosition(cellPoint(p));
    drawIntent = false;
    nextDirection = directionStop;
    setZephState(zephStateNormal);
    gameData->communication("SW_stopAllSW");
    gameData->communication("MS_scanMap");
    gameData->communication("PM_cleanPath");
    escapeZeph();
  } else if (at(p) == mapEmpty) {
    gameData->mapState[p.x][p.y] = mapNewLine;
  }

  if (nextDirection == directionStop) {
    setPosition(cellPoint(p));
    stopMove();
  } else {
    if (nextDirection == direction) {
      // Going straight on keeps the overshoot in the position, so no distance is lost between
      // cells. Empty ground ahead is accepted only within three arrivals of the swipe or turn.
      if (cellsSinceTurn < 4 && at(p, nextDirection) == mapEmpty) drawIntent = true;
    } else {
      cellsSinceTurn = 0;
      // Snapping to the centre matters on a turn: overshoot along the old heading would leave the
      // node beside its new track.
      setPosition(cellPoint(p));
      if (at(p, nextDirection) == mapEmpty) drawIntent = true;
    }
    direction = nextDirection;
    // The step aside is now the heading, so the direction first asked for becomes the next one.
    if (sidestepPending) {
      sidestepPending = false;
      nextDirection = sideDirection;
    }

    if (!drawIntent) {
      // Following the line: junction rule first, then the bend, clockwise before counter-clockwise.
      if (!rotarySelection(p, direction) && !isLine(at(p, direction))) {
        setPosition(cellPoint(p));
        if (isLine(at(p, rightOf(direction)))) {
          cellsSinceTurn = 4;
          direction = nextDirection = rightOf(direction);
        } else if (isLine(at(p, leftOf(direction)))) {
          cellsSinceTurn = 4;
          direction = nextDirection = leftOf(direction);
        } else {
          stopMove();
        }
      }
    } else if (!isOpen(at(p, direction))) {
      // Seeking empty ground: held area, its own line or the outline ahead.
      setPosition(cellPoint(p));
      if (!step(p, direction).isInnerMap()) {
        stopMove();
      } else if (isOpen(at(p, rightOf(direction)))) {
        // Only direction changes, while nextDirection keeps the swiped heading. The next arrival
        // therefore tries that heading again, and the cursor steps round the obstacle.
        direction = rightOf(direction);
      } else if (isOpen(at(p, leftOf(direction)))) {
        direction = leftOf(direction);
      } else {
        stopMove();
      }
    }
  }

  // Handled at an arrival so that the walk back starts from a whole cell.
  if (backTrackRequested) startWalkBack();
  // A change to speed alone lasts until the next arrival; a lasting one belongs in baseSpeed.
  speed = baseSpeed;
}

void Zeph::startWalkBack() {
  if (state != zephStateDrawing) {
    // The line closed in this very arrival: there is nothing left to walk back, and the cell the
    // cursor stands on is held line now, which must stay.
    backTrackRequested = false;
    return;
  }
  stopMove();
  setPosition(cellPoint(targetPoint));
  // arrive has just marked this cell, but path steps are reported from the cell being left, so
  // none starts here yet. It is therefore emptied by hand.
  if (at(targetPoint) == mapNewLine) gameData->mapState[targetPoint.x][targetPoint.y] = mapEmpty;
  setZephState(zephStateBackTracking);
  if (pendingBackPoint.isInnerMap()) {
    setCell(pendingBackPoint);
    setPosition(cellPoint(pendingBackPoint));
  }
  pendingBackPoint = IntPoint();  // used once; a later walk back must not jump here again
  drawIntent = false;
  if (isStunned)
    gameData->communication("Main_stunBackTracking");
  else
    gameData->communication("Main_startBackTracking");
}

void Zeph::backTrackingAtAfterMoving(IntPoint c) {
  if (c == IntPoint()) return;
  // In mid-step the cell is only remembered; startWalkBack applies it after the next arrival.
  if (isMoving) {
    pendingBackPoint = c;
    return;
  }
  setCell(c);
  setPosition(cellPoint(c));
  // Tested before the state changes, so the start message goes out for the first cell of a walk
  // and not for the following ones.
  if (state != zephStateBackTracking) gameData->communication("Main_startBackTracking");
  setZephState(zephStateBackTracking);
}

// Remembers in heldSide which side of the run is held ground, for rotarySelection to use at a
// junction. Two held sides or two empty ones tell nothing, so the earlier answer stands.
void Zeph::keepDirectionAction(IntPoint p, int d) {
  IntPoint a = step(p, leftOf(d));
  IntPoint b = step(p, rightOf(d));
  int va = at(a), vb = at(b);
  if (a.isInnerMap()) {
    if (b.isInnerMap() && ((field::isHeld(va) && field::isHeld(vb)) || (va == mapEmpty && vb == mapEmpty)))
      return;
    if (field::isHeld(va)) {
      heldSide = 1;
      return;
    }
  }
  if (b.isInnerMap() && field::isHeld(vb)) heldSide = 2;
}

// At a junction, turns away from the remembered held side. With heading 2 the left is 4 and the
// right is 8: held ground on the left and line at 8 and ahead turn the cursor to 8. With line only
// at 4 and ahead it returns false, and arrive goes straight on.
bool Zeph::rotarySelection(IntPoint p, int d) {
  auto lineAt = [&](int dir) {
    IntPoint c = step(p, dir);
    return c.isInnerMap() && isLine(at(c));
  };
  bool a = lineAt(leftOf(d)), b = lineAt(rightOf(d)), ahead = lineAt(d);
  int lines = int(a) + int(b) + int(ahead);
  // Fewer than two ways on is no junction, and an unknown side gives no basis for choosing.
  if (lines < 2 || heldSide == 0) return false;
  int turn = directionStop;
  if (heldSide == 1 && b)
    turn = rightOf(d);
  else if (heldSide == 2 && a)
    turn = leftOf(d);
  if (turn == directionStop) return false;
  cellsSinceTurn = 4;
  direction = nextDirection = turn;
  return true;
}
