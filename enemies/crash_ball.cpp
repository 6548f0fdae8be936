/*
 * Runs bouncing balls and countdown bombs, two kinds of node that are stepped once a frame and end
 * by breaking a disc of the map. A ball rolls over empty cells; a closed one ahead costs it a
 * count and sends it through judgeAnglePoint for a new heading, until stopMyAction blows it up. A
 * bomb stays on its cell and counts frames. Both look at their four side cells first, and being
 * shut in removes them without a blast. After a blast the node outlives its picture by half a
 * second, so the particles can play out.
 */
#include "enemies/crash_ball.h"

#include <cstdlib>
#include <string>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

// Brings whole degrees into -180 up to but not including 180, the range that the tests in
// judgeAnglePoint cover: 350 becomes -10, and 180 becomes -180.
int wrapWhole(int a) {
  while (a >= 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

bool blockedSide(const field::Grid& g, field::Cell c) {
  return !field::inPlayArea(c) || field::isHeld(g[c.x][c.y]);
}

}  // namespace

// ---- the ball

ThreeCushion* ThreeCushion::create(pf::Point position, float speed, int cushions, bool big) {
  return pf::made<ThreeCushion>([&](ThreeCushion& b) { return b.myInit(position, speed, cushions, big); });
}

// A count outside 1 to 6 gives black instead of reading past the table.
pf::Color3B ThreeCushion::tintFor(int count) {
  static constexpr pf::Color3B kTints[] = {{227, 0, 0},   {205, 70, 22},  {220, 100, 10},
                                           {80, 137, 50}, {20, 142, 155}, {14, 120, 215}};
  return count >= 1 && count <= 6 ? kTints[count - 1] : pf::Color3B{0, 0, 0};
}

bool ThreeCushion::myInit(pf::Point position, float s, int cushions, bool big) {
  myGD = GameData::sharedGameData();
  speed = s;
  cushionCount = cushions;
  isBig = big;
  // Draws from -180 to 179, and again on a multiple of 45. Mirroring and reversing keep an angle
  // off those multiples, so the ball never runs along an axis or an exact diagonal.
  do moveAngle = static_cast<int>(lrand48() % 360) - 180;
  while (moveAngle % 45 == 0);
  ballPosition_ = position;
  mainImg = pf::Sprite::create("threeCushion_main.png");
  if (mainImg) {
    mainImg->setPosition(position);
    addChild(mainImg);
    colorImg = pf::Sprite::create("threeCushion_color.png");
    if (colorImg) {
      colorImg->setPosition(12, 12);
      mainImg->addChild(colorImg);
    }
    numberLabel = pf::DigitLabel::create(std::to_string(cushions), "threeCushion_number.png", 13, 13, '1');
    if (numberLabel) {
      numberLabel->setPosition(6, 5);
      mainImg->addChild(numberLabel);
    }
  }
  showCount();
  AudioEngine::sharedInstance()->playEffect("sound_throw_obj_shot.mp3");
  schedule(pf::sel(&ThreeCushion::myAction));
  return true;
}

void ThreeCushion::showCount() {
  if (colorImg) colorImg->setColor(tintFor(cushionCount));
  if (numberLabel) numberLabel->setString(std::to_string(cushionCount));
}

bool ThreeCushion::openAt(pf::Point p) const {
  field::Cell c = field::roundedCellOf(p);
  return field::inPlayArea(c) && myGD->mapState[c.x][c.y] == mapEmpty;
}

pf::Point ThreeCushion::getAfterPosition(pf::Point p, int angle) const {
  return p + enemy::heading(static_cast<float>(angle)) * speed;
}

void ThreeCushion::myAction(float) {
  field::Cell c = field::roundedCellOf(ballPosition_);
  const field::Grid& g = myGD->mapState;
  // Looks at the cells around the ball, not the one under it. This comes before the move, so a
  // ball that has just been enclosed turns into missiles without losing a count or breaking the
  // map.
  if (blockedSide(g, {c.x - 1, c.y}) && blockedSide(g, {c.x + 1, c.y}) && blockedSide(g, {c.x, c.y - 1}) &&
      blockedSide(g, {c.x, c.y + 1})) {
    unschedule(pf::sel(&ThreeCushion::myAction));
    AudioEngine::sharedInstance()->playEffect("sound_zeph_basic_missile_shoot.mp3");
    myGD->communication("MP_createZephMissile",
                        DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedElement), 2,
                        0.8f);
    removeFromParent(true);
    return;
  }
  pf::Point next = getAfterPosition(ballPosition_, moveAngle);
  if (openAt(next)) {
    ballPosition_ = next;
    if (mainImg) mainImg->setPosition(next);
    return;
  }
  // The ball has not moved in this step, so it bounces or explodes from where it stands. With a
  // count of 3, the first two contacts leave 2 and 1 and bounce; the third leaves 0 and explodes.
  if (--cushionCount < 1) {
    stopMyAction();
    return;
  }
  showCount();
  pf::Point p = judgeAnglePoint(ballPosition_);
  if (p == pf::Point{-1, -1}) return;
  ballPosition_ = p;
  if (mainImg) mainImg->setPosition(p);
}

// Finds the bounce by trial, since a closed cell does not tell which way its wall faces: mirror
// the axis the ball mostly travels along, then the other one, and turn straight back if neither
// leads to an open cell. An angle of 30 tries 150, then -30, and falls back to -150; 100 tries
// -100, then 80, and falls back to -80. Stores the new heading and returns the position one step
// along it.
pf::Point ThreeCushion::judgeAnglePoint(pf::Point p) {
  int a = moveAngle;
  bool horizontal = (a >= -45 && a < 45) || a >= 135 || a < -135;
  bool vertical = (a >= 45 && a < 135) || (a >= -135 && a < -45);
  if (!horizontal && !vertical) {
    stopMyAction();
    return {-1, -1};
  }
  int first = wrapWhole(horizontal ? 180 - a : -a);
  int second = wrapWhole(horizontal ? -a : 180 - a);
  int back = wrapWhole(a + 180);
  int chosen = openAt(getAfterPosition(p, first))    ? first
               : openAt(getAfterPosition(p, second)) ? second
                                                     : back;
  moveAngle = chosen;
  return getAfterPosition(p, chosen);
}

// The guard keeps a second call from breaking the map and queueing the removal again. The
// picture's pointers are cleared as it goes, while the node stays for the blast: 0.2 seconds of
// emission and 0.2 of particle life fit into the 0.5 second delay.
void ThreeCushion::stopMyAction() {
  if (exploded_) return;
  exploded_ = true;
  AudioEngine::sharedInstance()->playEffect("sound_threecusion_bomb.mp3");
  unschedule(pf::sel(&ThreeCushion::myAction));
  initParticle();
  crashMap();
  if (mainImg) mainImg->removeFromParent(true);
  mainImg = nullptr;
  colorImg = nullptr;
  numberLabel = nullptr;
  runAction(pf::Sequence::create(
      {pf::Delay::create(0.5f), pf::CallMember::create(this, pf::sel(&ThreeCushion::selfRemove))}));
}

void ThreeCushion::crashMap() {
  field::Cell c = field::roundedCellOf(ballPosition_);
  enemy::forEachCell(isBig ? enemy::kBigDisc : enemy::kSmallDisc, c.intPoint(),
                     [&](IntPoint cell) { crashMapForIntPoint(cell); });
}

void ThreeCushion::initParticle() {
  addChild(enemy::makeBlast("threeCushion_bomb.png", 170, 40, ballPosition_));
}

void ThreeCushion::selfRemove() {
  removeFromParent(true);
}

AP_Missile18* AP_Missile18::create(pf::Point position, float speed, int count, int cushions, bool isBig) {
  return pf::made<AP_Missile18>([&](AP_Missile18& p) {
    p.beginCrash();
    for (int i = 0; i < count; ++i)
      if (ThreeCushion* b = ThreeCushion::create(position, speed, cushions, isBig)) p.addChild(b);
    p.startSelfRemove();
    return true;
  });
}

// ---- the bomb

TickingTimeBomb* TickingTimeBomb::create(IntPoint cell, pf::Array* bombs) {
  return pf::made<TickingTimeBomb>([&](TickingTimeBomb& b) { return b.myInit(cell, bombs); });
}

bool TickingTimeBomb::myInit(IntPoint cell, pf::Array* bombs) {
  myGD = GameData::sharedGameData();
  myPoint = cell;
  tickingBombArray = bombs;
  tickingFrame = 540;
  setPosition(field::pointOf(field::Cell(cell)));
  mainImg = pf::Sprite::create("tickingTimeBomb_main.png");
  if (mainImg) {
    addChild(mainImg);
    if (pf::Sprite* pad = pf::Sprite::create("tickingTimeBomb_pad.png")) {
      pad->setPosition(17, 12);
      mainImg->addChild(pad);
      numberLabel =
          pf::DigitLabel::create(std::to_string(tickingFrame / 60), "tickingTimeBomb_number.png", 9, 11, '1');
      if (numberLabel) {
        numberLabel->setPosition(1, 3);
        pad->addChild(numberLabel);
      }
    }
  }
  frameCount = 0;
  schedule(pf::sel(&TickingTimeBomb::myAction));
  return true;
}

// Clears the pointer too, so leaving twice does nothing.
void TickingTimeBomb::leaveList() {
  if (tickingBombArray) tickingBombArray->remove(this);
  tickingBombArray = nullptr;
}

void TickingTimeBomb::myAction(float) {
  int n = ++frameCount;
  // Changes once every 60 frames: the label starts at 540 / 60 = 9, shows 8 at frame 60 and 0 at
  // frame 540.
  if (n % 60 == 0 && numberLabel) numberLabel->setString(std::to_string(tickingFrame / 60 - n / 60));
  field::View v(myGD->mapState);
  int open = 0;
  for (field::Cell s : {field::Cell(myPoint.x - 1, myPoint.y), field::Cell(myPoint.x + 1, myPoint.y),
                        field::Cell(myPoint.x, myPoint.y - 1), field::Cell(myPoint.x, myPoint.y + 1)})
    if (field::inPlayArea(s) && v.at(s) == mapEmpty) ++open;
  // Tested before the time limit, so a bomb closed in on its very last frame is still defused.
  if (open == 0) {
    unschedule(pf::sel(&TickingTimeBomb::myAction));
    leaveList();
    removeFromParent(true);
    return;
  }
  if (n >= tickingFrame) {
    unschedule(pf::sel(&TickingTimeBomb::myAction));
    initParticle();
    crashMap();
    if (mainImg) mainImg->removeFromParent(true);
    mainImg = nullptr;
    numberLabel = nullptr;
    // The bomb stays in the list during this delay; selfRemove takes it out.
    runAction(pf::Sequence::create(
        {pf::Delay::create(0.5f), pf::CallMember::create(this, pf::sel(&TickingTimeBomb::selfRemove))}));
  }
}

void TickingTimeBomb::crashMap() {
  enemy::forEachCell(enemy::kBombDisc, myPoint, [&](IntPoint cell) { crashMapForIntPoint(cell); });
}

void TickingTimeBomb::initParticle() {
  addChild(enemy::makeBlast("tickingTime_bomb.png", 170, 40, {0, 0}));
}

void TickingTimeBomb::selfRemove() {
  leaveList();
  removeFromParent(true);
}
