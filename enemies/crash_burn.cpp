/*
 * Sweeps a flame across the cursor's direction and lets fire eat into held ground. The pattern
 * fixes its aim and reach once at the start, then turns the emitter each step and throws a
 * fireball at intervals. A fireball that meets held line or held area lights a fragment in its own
 * parent, the pattern, and ends. Halfway through its life a fragment breaks its cell and lights
 * weaker ones beside it, so the falling generation bounds the spread.
 */
#include "enemies/crash_burn.h"

#include <cstdlib>
#include <vector>

#include "app/audio_engine.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "play/field_view.h"
#include "play/game_data.h"

// ---- fire

BurnFragment* BurnFragment::create(IntPoint cell, int gen, pf::Node* parent) {
  return pf::made<BurnFragment>([&](BurnFragment& f) { return f.myInit(cell, gen, parent); });
}

bool BurnFragment::myInit(IntPoint cell, int gen, pf::Node* parent) {
  myGD = GameData::sharedGameData();
  myPoint = cell;
  generation = gen;
  fireParent = parent;
  frameCount = 0;
  setPosition(field::pointOf(field::Cell(cell)));
  fragmentImg = pf::Sprite::create("burnFragment.png");
  if (fragmentImg) {
    fragmentImg->setScale(0);
    addChild(fragmentImg);
  }
  schedule(pf::sel(&BurnFragment::myAction));
  return true;
}

void BurnFragment::goOut() {
  unschedule(pf::sel(&BurnFragment::myAction));
  removeFromParent(true);
}

// The early exits return at once, because goOut takes the node out of the tree. A fire with no
// empty side dies before it can kill the cursor or break its cell.
void BurnFragment::myAction(float) {
  int n = ++frameCount;
  field::View v(myGD->mapState);
  bool open = false;
  for (field::Cell s : {field::Cell(myPoint.x - 1, myPoint.y), field::Cell(myPoint.x + 1, myPoint.y),
                        field::Cell(myPoint.x, myPoint.y - 1), field::Cell(myPoint.x, myPoint.y + 1)})
    open = open || v.at(s) == mapEmpty;
  if (!open) {
    goOut();
    return;
  }
  if (myPoint == myGD->getZephPoint()) {
    enemy::killCursor(enemy::KillStyle::attackObject);
    goOut();
    return;
  }
  if (n <= 30 && fragmentImg) fragmentImg->setScale(fragmentImg->scaleX() + 1.0f / 30);
  if (n == 30) {
    // The cell breaks before its neighbours are lit: a new fire goes out on its first step without
    // an empty side cell, and this one can be that side.
    crashMapForIntPoint(myPoint);
    int d1 = static_cast<int>(lrand48() % 4);
    bool three = lrand48() % 2 == 1;
    // An offset of 1 to 3 can never land on d1 again: with d1 = 3 and an offset of 2, (3 + 2) % 4
    // gives 1.
    int d2 = (d1 + 1 + static_cast<int>(lrand48() % 3)) % 4;
    diffusionBF(d1);
    diffusionBF(d2);
    if (three) {
      int d3;
      do d3 = static_cast<int>(lrand48() % 4);
      while (d3 == d1 || d3 == d2);
      diffusionBF(d3);
    }
  }
  if (n >= 31 && n <= 60 && fragmentImg) fragmentImg->setScale(fragmentImg->scaleX() - 1.0f / 30);
  if (n >= 60) goOut();
}

void BurnFragment::diffusionBF(int side) {
  // Generation 1 burns but lights nothing, so a fire of generation 5 starts chains of at most five
  // cells, itself included.
  if (generation <= 1 || !fireParent) return;
  static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
  IntPoint c(myPoint.x + kDx[side], myPoint.y + kDy[side]);
  if (!field::View(myGD->mapState).heldAt(field::Cell(c))) return;
  if (BurnFragment* f = BurnFragment::create(c, generation - 1, fireParent)) fireParent->addChild(f);
}

// ---- fireball

Burn* Burn::create(pf::Point start, float distance, float angle) {
  return pf::made<Burn>([&](Burn& b) { return b.myInit(start, distance, angle); });
}

bool Burn::myInit(pf::Point start, float distance, float angle) {
  myGD = GameData::sharedGameData();
  setPosition(start);
  velocity = enemy::heading(angle) * (distance / 60);
  frameCount = 0;
  isLanded = false;
  return true;
}

void Burn::end() {
  unschedule(pf::sel(&Burn::myAction));
  removeFromParent(true);
}

// Must run before end(), which takes the ball away from the parent that the fire is added to.
void Burn::light(IntPoint cell, int gen) {
  isLanded = true;
  pf::Node* into = parent();
  if (!into) return;
  if (BurnFragment* f = BurnFragment::create(cell, gen, into)) into->addChild(f);
}

void Burn::myAction(float) {
  ++frameCount;
  if (!isLanded) {
    setPosition(position() + velocity);
    field::Cell c = field::cellOf(position());
    if (field::inPlayArea(c)) {
      int value = myGD->mapState[c.x][c.y];
      if (value == mapHeldLine) {
        light(c.intPoint(), 5);
        end();
        return;
      }
      if (value == mapHeldArea) {
        // A fire with held cells on all four sides would go out on its first step, so it is lit on
        // the nearest held line instead.
        searchAndMoveOldline(IntMoveState(c.x, c.y, directionStop));
        end();
        return;
      }
    }
  }
  if (frameCount > 60 && !isLanded) end();
}

// Tests `start` first, then walks outwards. The direction a cell was reached by decides where the
// walk goes next, so each cell is queued at most once and no visited marks are needed: 8 cells in
// the first ring, 16 in the second. Branches that leave the play area are dropped, which ends the
// search when there is no line.
IntPoint Burn::nearestHeldLine(IntPoint start) {
  struct State {
    field::Cell cell;
    int direction;
  };
  // Diagonals fan out into themselves and their two straight neighbours; straights go on alone.
  static constexpr int kNext[9][8] = {
      {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 8}, {2}, {2, 3, 4}, {4}, {4, 5, 6}, {6}, {6, 7, 8}, {8}};
  static constexpr int kNextCount[9] = {8, 3, 1, 3, 1, 3, 1, 3, 1};
  const field::Grid& g = GameData::sharedGameData()->mapState;
  std::vector<State> queue{{field::Cell(start), 0}};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    // A copy, since push_back below may move the vector's storage.
    State s = queue[head];
    if (field::inPlayArea(s.cell) && g[s.cell.x][s.cell.y] == mapHeldLine) return s.cell.intPoint();
    for (int k = 0; k < kNextCount[s.direction]; ++k) {
      int d = kNext[s.direction][k];
      field::Cell n = field::neighbour(s.cell, d);
      if (field::inPlayArea(n)) queue.push_back({n, d});
    }
  }
  return IntPoint(-1, -1);
}

void Burn::searchAndMoveOldline(IntMoveState start) {
  IntPoint found = nearestHeldLine(start.origin);
  if (found.x < 0) {
    pf::logText("escape point not found!");
    return;
  }
  light(found, 10);
}

// ---- the sweep

AP_Missile15* AP_Missile15::create() {
  return pf::made<AP_Missile15>([](AP_Missile15& p) { return p.myInit(); });
}

bool AP_Missile15::myInit() {
  myGD = GameData::sharedGameData();
  myGD->communication("CP_stopMovingMainCumber");
  startPosition = field::pointOf(field::Cell(myGD->getMainCumberPoint()));
  isStopped = false;
  totalFrames = 180;
  fireInterval = 18;
  beginCrash();
  pf::Point d = enemy::cursorPoint() - startPosition;
  float along = d.length();
  // A cursor nearer than 200 points gets the full reach of 200 and an aim up to 15 degrees off
  // either way; a farther one is aimed at exactly.
  if (along >= 200) {
    burnDistance = along;
    aimAngle = enemy::aimDegrees(startPosition, enemy::cursorPoint());
  } else {
    burnDistance = 200;
    aimAngle =
        enemy::aimDegrees(startPosition, enemy::cursorPoint()) + static_cast<float>(lrand48() % 31 - 15);
  }
  // Reaches slightly past the target: 300 points become 303, or 5.05 a frame for a fireball.
  burnDistance *= 1.01f;
  minAngle = aimAngle - 30;
  maxAngle = aimAngle + 30;
  initParticle();
  AudioEngine::sharedInstance()->playEffect("sound_fire_shot.mp3");
  frameCount = 0;
  schedule(pf::sel(&AP_Missile15::myAction));
  return true;
}

void AP_Missile15::initParticle() {
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(100);
  p->setTextureFile("prison_fire.png");
  p->setPosition(startPosition);
  p->setEmissionRate(100);
  p->setAngle(minAngle, 0);
  p->setBlend(pf::BlendFunc::additive());
  p->setDuration(pf::ParticleEmitter::kDurationInfinity);
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setGravity({0, 0});
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setSpeed(burnDistance, 20);
  p->setLife(1.0f, 0.3f);
  p->setStartSize(30, 0);
  p->setEndSize(50, 10);
  p->setStartColor({1.0f, 0.43f, 0.08f, 1.0f}, {0, 0, 0, 0});
  p->setEndColor({1.0f, 0.09f, 0.05f, 1.0f}, {0, 0, 0, 0});
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  flameEmitter = p;
  addChild(p);
}

void AP_Missile15::myAction(float) {
  int n = tick();
  // A third of a degree per step: 6 degrees past minAngle at frame 18, and maxAngle at frame 180,
  // where the last ball is thrown before the stop.
  float angle = minAngle + (maxAngle - minAngle) / static_cast<float>(totalFrames) * static_cast<float>(n);
  if (flameEmitter) flameEmitter->setAngle(angle, 0);
  if (n % fireInterval == 0)
    if (Burn* b = Burn::create(startPosition, burnDistance, angle)) {
      addChild(b);
      // The ball does not schedule itself; without this it would hang at the start.
      b->schedule(pf::sel(&Burn::myAction));
    }
  if (n >= totalFrames) stopMyAction();
}

void AP_Missile15::stopMyAction() {
  if (isStopped) return;
  isStopped = true;
  if (flameEmitter) flameEmitter->setDuration(0);
  finish(pf::sel(&AP_Missile15::myAction), {.ingSlot = true, .resumesBoss = true});
  runAction(pf::Sequence::create(
      {pf::Delay::create(1.2f), pf::CallMember::create(this, pf::sel(&AP_Missile15::particleRemove))}));
}

void AP_Missile15::particleRemove() {
  if (flameEmitter) flameEmitter->removeFromParent(true);
  flameEmitter = nullptr;
}
