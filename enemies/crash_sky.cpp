/*
 * Runs two attacks as per-frame scheduled steps: meteors that dig out a block of cells as they
 * fall, and a laser that charges, cuts one band across the field and then watches the cursor. The
 * patterns call beginCrash() first and leave through finish(), while the meteors and rings they
 * add as children keep their own schedules and remove themselves. A kill arrives in the middle of
 * a cell walk, through the meteor's hooks or the laser's crash result, so the walks read a flag
 * (stopped_ or working_) that the stop method sets.
 */
#include "enemies/crash_sky.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "app/audio_engine.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "play/field_view.h"
#include "play/game_data.h"

// ---- meteors

FM_Targeting* FM_Targeting::create(pf::Point at) {
  return pf::made<FM_Targeting>([&](FM_Targeting& t) {
    // An odd or even draw picks the direction of one full turn, made in the same second in which
    // the marker shrinks from 3 to 0.7.
    t.rotation = lrand48() % 2 == 1 ? 360.0f : -360.0f;
    t.targetingImg = pf::Sprite::create("meteor_targeting.png");
    if (t.targetingImg) {
      t.targetingImg->setPosition(at);
      t.targetingImg->setScale(3.0f);
      t.targetingImg->setRotation(0);
      t.targetingImg->runAction(pf::Spawn::create(
          {pf::ScaleTo::create(t.duration, t.endScale), pf::RotateBy::create(t.duration, t.rotation)}));
      t.addChild(t.targetingImg);
    }
    return true;
  });
}

FallMeteor* FallMeteor::create(pf::Point target, const std::string& picture) {
  return pf::made<FallMeteor>([&](FallMeteor& m) { return m.myInit(target, picture); });
}

bool FallMeteor::myInit(pf::Point target, const std::string& picture) {
  myGD = GameData::sharedGameData();
  targetPosition = target;
  fallFrames = 60;
  crashSize = IntSize(15, 15);
  // The start lies 320 points off on both axes, so each step is -320 / 60, about -5.33 points, and
  // step 60 lands on the target. The divisor has to equal fallFrames, or the meteor lands short of
  // the target or beyond it.
  pf::Point start = target + pf::Point{320, 320};
  velocity = (target - start) / 60;
  position_ = start;
  static constexpr pf::Point kFrame[] = {{0, 0}};
  meteorImg = enemy::animatedStrip(picture, 90, 109, kFrame, 0.1f);
  if (meteorImg) {
    meteorImg->setPosition(start);
    addChild(meteorImg);
  }
  if (FM_Targeting* t = FM_Targeting::create(target)) addChild(t);
  frameCount = 0;
  schedule(pf::sel(&FallMeteor::fall));
  return true;
}

void FallMeteor::fall(float) {
  ++frameCount;
  position_ += velocity;
  if (meteorImg) meteorImg->setPosition(position_);
  field::Cell c = field::cellOf(position_);
  IntPoint origin(c.x - enemy::kMeteorReach, c.y - enemy::kMeteorReach);
  // With the meteor in cell (40, 50) this walks x 25..40 and y 35..50. The flag is read once a
  // column, so after a kill the current column is still walked to its end.
  for (int x = origin.x; x <= c.x && !stopped_; ++x)
    for (int y = origin.y; y <= c.y; ++y) crashMapForIntPoint(IntPoint(x, y));
  // The fringe fits around the block of this same frame and so shares its origin. If the block has
  // just made a kill, stopFall() has already run and the call below returns at once.
  if (frameCount >= fallFrames) {
    enemy::forEachCell(enemy::kMeteorFringe, origin, [&](IntPoint cell) { crashMapForIntPoint(cell); });
    stopFall();
  }
}

void FallMeteor::stopFall() {
  // Landing and both death hooks end here, sometimes on the same frame; the flag keeps a second
  // call from adding another blast and another removal.
  if (stopped_) return;
  stopped_ = true;
  unschedule(pf::sel(&FallMeteor::fall));
  initParticle();
  if (meteorImg) meteorImg->removeFromParent(true);
  meteorImg = nullptr;
  // The blast is a child of this node and would vanish with it, so the node stays half a second
  // longer than its picture.
  runAction(pf::Sequence::create(
      {pf::Delay::create(0.5f), pf::CallMember::create(this, pf::sel(&FallMeteor::selfRemove))}));
}

void FallMeteor::initParticle() {
  addChild(enemy::makeBlast("meteor_bomb.png", 200, 50, position_));
}

void FallMeteor::selfRemove() {
  removeFromParent(true);
}

AP_Missile16* AP_Missile16::create() {
  return pf::made<AP_Missile16>([](AP_Missile16& p) {
    p.myGD = GameData::sharedGameData();
    p.beginCrash();
    p.interval = 20;
    p.totalFrames = 60;
    p.meteorImage = "meteor_stone_test.png";
    p.frameCount = 0;
    p.schedule(pf::sel(&AP_Missile16::myAction));
    return true;
  });
}

void AP_Missile16::myAction(float) {
  int n = tick();
  // The meteor due on the last frame is added before the end test below, so frame 60 still
  // launches one.
  if (n % interval == 0) {
    float tx = static_cast<float>(lrand48() % 240);
    float ty = static_cast<float>(lrand48() % 320);
    if (FallMeteor* m = FallMeteor::create({tx, ty}, meteorImage)) addChild(m);
  }
  if (n >= totalFrames) stopMyAction();
}

void AP_Missile16::stopMyAction() {
  finish(pf::sel(&AP_Missile16::myAction), {.ingSlot = true});
}

// ---- the laser

Lazer_Ring* Lazer_Ring::create(float angle, pf::Point start, pf::Point end, float startScale, float endScale,
                               int frames, pf::Color3B colour) {
  return pf::made<Lazer_Ring>([&](Lazer_Ring& r) {
    r.ringImg = pf::Sprite::create("lazer_ring.png");
    if (r.ringImg) {
      r.ringImg->setPosition(start);
      r.ringImg->setScale(startScale);
      r.ringImg->setRotation(-angle);
      r.ringImg->setOpacity(static_cast<uint8_t>(lrand48() % 100 + 100));
      r.ringImg->setColor(colour);
      r.addChild(r.ringImg);
    }
    // At least one frame, because both steps divide by this count. Going from 60 points out to 20
    // in 20 frames is 2 points a frame, and from scale 1 to 0.3 is 0.035 a frame.
    r.totalFrames = frames > 0 ? frames : 1;
    r.velocity = (end - start) / static_cast<float>(r.totalFrames);
    r.scaleStep = (endScale - startScale) / static_cast<float>(r.totalFrames);
    r.frameCount = 0;
    r.schedule(pf::sel(&Lazer_Ring::myAction));
    return true;
  });
}

void Lazer_Ring::myAction(float) {
  if (ringImg) {
    ringImg->setPosition(ringImg->position() + velocity);
    ringImg->setScale(ringImg->scaleX() + scaleStep);
  }
  if (++frameCount >= totalFrames) {
    unschedule(pf::sel(&Lazer_Ring::myAction));
    removeFromParent(true);
  }
}

AP_Missile17* AP_Missile17::create() {
  return pf::made<AP_Missile17>([](AP_Missile17& p) { return p.myInit(); });
}

bool AP_Missile17::myInit() {
  myGD = GameData::sharedGameData();
  myGD->communication("CP_stopMovingMainCumber");
  centerPosition = field::pointOf(field::Cell(myGD->getMainCumberPoint()));
  beginCrash();
  ringInterval = 10;
  chargeFrames = 120;
  colorStep = 2;
  thinningStep = 0.0058333f;
  beamFrames = 180;
  // The aim is taken once, before the charge, and the beam keeps it; a cursor that moves on during
  // the charge can leave its path.
  beamAngle = enemy::aimWithJitter(centerPosition, enemy::cursorPoint());
  direction = enemy::heading(beamAngle);
  beadImg = pf::Sprite::create("lazer_bead.png");
  if (beadImg) {
    beadImg->setPosition(centerPosition + direction * 20);
    addChild(beadImg);
  }
  subImg = pf::Sprite::create("lazer_sub.png");
  if (subImg) {
    subImg->setAnchor({0, 0.5f});
    subImg->setRotation(-beamAngle);
    subImg->setPosition(centerPosition + direction * 25);
    addChild(subImg);
  }
  AudioEngine::sharedInstance()->playEffect("sound_angle_beem.mp3");
  frameCount = 0;
  schedule(pf::sel(&AP_Missile17::myAction));
  return true;
}

// With the beam at 90 degrees, a point 100 above the centre has d = (0, 100) and comes out as
// (100, 0): 100 along the beam and 0 to the side.
pf::Point AP_Missile17::spinTransform(pf::Point p, pf::Point center, float angle) {
  // |d| (cos, sin) of d's own angle less the beam's, written as a rotation: without the detour
  // through atan2 a centre on the band's edge along an axis stays inside.
  double dx = p.x - center.x, dy = p.y - center.y;
  double r = angle * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(dx * c + dy * s), static_cast<float>(dy * c - dx * s)};
}

// The width test refuses every point while hitRect is empty; the inclusive edges alone would let
// (0, 0) in.
bool AP_Missile17::hits(pf::Point p) const {
  const pf::Rect& r = hitRect;
  return r.size.width > 0 && p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}

void AP_Missile17::myAction(float) {
  int n = frameCount;
  // Frames 0..120 charge and 121..300 check the cursor; frame 300 makes its check before the
  // pattern stops.
  if (n <= chargeFrames) {
    // The 121 charge frames take this from 255 to 13, turning the pictures red. The floor at 0
    // keeps a larger colorStep from wrapping round in the 8-bit cast.
    beadGreen_ = std::max(0, beadGreen_ - colorStep);
    pf::Color3B colour{255, static_cast<uint8_t>(beadGreen_), static_cast<uint8_t>(beadGreen_)};
    if (beadImg) beadImg->setColor(colour);
    if (subImg) {
      subImg->setColor(colour);
      subImg->setScaleY(subImg->scaleY() - thinningStep);
    }
    if (n % ringInterval == 0) {
      pf::Point start = centerPosition + direction * static_cast<float>(lrand48() % 21 + 50);
      pf::Point end = centerPosition + direction * 20;
      // One draw of 0, 0.1 or 0.2 lowers both scales, so rings differ in size but each shrinks by
      // 0.7.
      float f = static_cast<float>(lrand48() % 3) / 10;
      int frames = static_cast<int>(lrand48() % 20 + 20);
      if (Lazer_Ring* r = Lazer_Ring::create(beamAngle, start, end, 1 - f, 0.3f - f, frames, colour))
        addChild(r);
    }
    if (n == chargeFrames) {
      static constexpr pf::Point kBeam[] = {{0, 0}, {0, 50}, {0, 100}};
      mainImg = enemy::animatedStrip("lazer_main.png", 460, 50, kBeam, 0.1f);
      if (mainImg) {
        mainImg->setAnchor({0, 0.5f});
        mainImg->setRotation(-beamAngle);
        mainImg->setPosition(centerPosition + direction * 30);
        addChild(mainImg);
      }
      // Has to be set before lineCrashMap(), which finds its cells through hits().
      hitRect = pf::Rect(0, -20, 460, 40);
      lineCrashMap(centerPosition + direction * 30, beamAngle);
      // A kill during the cut has already finished the pattern through stopMySchedule(), so this
      // frame must not go on to count or finish again.
      if (!working_) return;
    }
  } else if (n <= chargeFrames + beamFrames) {
    if (hits(spinTransform(enemy::cursorPoint(), centerPosition, beamAngle))) {
      enemy::killCursor(enemy::KillStyle::attackObject);
      stopMySchedule();
      return;
    }
  }
  if (n >= chargeFrames + beamFrames) {
    stopMyAction();
    return;
  }
  ++frameCount;
}

void AP_Missile17::lineCrashMap(pf::Point start, float angle) {
  for (int x = field::kMinX; x <= field::kMaxX && working_; ++x)
    for (int y = field::kMinY; y <= field::kMaxY && working_; ++y)
      if (hits(spinTransform(field::pointOf({x, y}), start, angle))) crashMapForIntPoint(IntPoint(x, y));
}

void AP_Missile17::crashMapForIntPoint(IntPoint cell) {
  // The walk in lineCrashMap() and its caller learn of a kill only through working_, which
  // stopMySchedule() clears.
  enemy::CrashResult r = enemy::crashCell(cell, enemy::kLaserCrash);
  if (r.killedCursor || r.killedLine) stopMySchedule();
}

void AP_Missile17::stopMySchedule() {
  working_ = false;
  finish(pf::sel(&AP_Missile17::myAction), {.ingSlot = true, .resumesBoss = true});
}

void AP_Missile17::stopMyAction() {
  stopMySchedule();
  // Takes the pointer by reference, so the member itself becomes null along with the removal.
  auto drop = [](pf::Sprite*& s) {
    if (s) s->removeFromParent(true);
    s = nullptr;
  };
  drop(subImg);
  drop(mainImg);
  drop(beadImg);
}
