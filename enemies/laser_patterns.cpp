/*
 * Marks points the cursor passes, then shoots at them. `AP_Missile10` queues its `Targeting`
 * children while aiming and, while firing, takes them off the front and gives each to a new
 * `TG_Shoot`. From then on the shot has to remove the mark, which it does at the blast; marks
 * still queued are removed by `stopMyAction`. One frame counter in `TG_Shoot::move` drives both
 * streaks, the blast and the kill test, and the shot goes once its blast and streaks have gone.
 */
#include "enemies/laser_patterns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "enemies/attack_core.h"
#include "platform/scene/made.h"

namespace {

pf::Point unit(float degrees) {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  return {std::cos(r), std::sin(r)};
}

pf::Sprite* streak(int kind, pf::Point at, float angle) {
  char name[32];
  std::snprintf(name, sizeof name, "lazerMissile%d.png", kind);
  pf::Sprite* s = pf::Sprite::create(name);
  if (!s) return nullptr;
  // The anchor sits at the leading end, so a growing `scaleX` stretches the streak out behind it.
  // The angle is negated because `setRotation` turns the opposite way to the cos and sin angle the
  // streak flies along.
  s->setAnchor({1.0f, 0.5f});
  s->setRotation(-angle);
  s->setPosition(at);
  return s;
}

// A shrinking streak loses `step` of its length a frame and goes when it is that short.
void shrink(pf::Node* shot, pf::Sprite*& s, bool& shrinking, float step) {
  if (!shrinking || !s) return;
  // From a scale of 11 with step 2 the streak shows 9, 7, 5, 3 and 1 and is removed in the sixth
  // call, so the scale never reaches 0.
  if (s->scaleX() > step) {
    s->setScaleX(s->scaleX() - step);
    return;
  }
  shot->removeChild(s, true);
  // `s` refers to the caller's own member; `move` waits for both streak pointers to be null before
  // the shot goes.
  s = nullptr;
  shrinking = false;
}

}  // namespace

Targeting* Targeting::create() {
  return pf::made<Targeting>([](Targeting& t) {
    if (!t.initWithFile("targeting.png")) return false;
    t.spin = lrand48() % 2 == 1 ? 5.0f : -5.0f;
    t.schedule(pf::sel(&Targeting::myRotate));
    return true;
  });
}

void Targeting::myRotate(float) {
  setRotation(rotation() + spin);
}

TG_Shoot* TG_Shoot::create(Targeting* marker, pf::Point start) {
  return pf::made<TG_Shoot>([&](TG_Shoot& s) {
    s.marker = marker;
    s.laserKind = static_cast<int>(lrand48() % 4) + 1;
    s.startPoint = start;
    s.targetPoint = marker->position();
    float aim = enemy::aimDegrees(start, s.targetPoint);
    float r = static_cast<float>(lrand48() % 11 + 5) / 10.0f;
    float side = r * 30 + 90;
    s.launchAngle = lrand48() % 2 == 1 ? aim + side : aim - side;
    s.firstVelocity = unit(s.launchAngle) * 4.0f;
    s.firstStreak = streak(s.laserKind, start, s.launchAngle);
    if (s.firstStreak) s.addChild(s.firstStreak);
    s.schedule(pf::sel(&TG_Shoot::move));
    return true;
  });
}

void TG_Shoot::move(float) {
  int c = ++frameCounter;
  // Read before this frame can set them, so a streak starts to shrink in the frame after the one
  // that ends its flight.
  bool firstWas = firstShrinking, secondWas = secondShrinking;
  if (c <= firstFrames && firstStreak) {
    firstStreak->setPosition(firstStreak->position() + firstVelocity);
    if (firstStreak->scaleX() < firstMaxScale) firstStreak->setScaleX(firstStreak->scaleX() + firstGrowth);
  }
  if (c == firstFrames) {
    firstShrinking = firstStreak != nullptr;
    pf::Point from = firstStreak ? firstStreak->position() : startPoint;
    // Aims from where the first streak really ended; ten steps of a tenth each, in frames 21 to
    // 30, bring the second one onto the target.
    secondVelocity = (targetPoint - from) * (1.0f / static_cast<float>(secondFrames));
    secondStreak = streak(laserKind, from, enemy::aimDegrees({0, 0}, secondVelocity));
    if (secondStreak) addChild(secondStreak);
  }
  if (c > firstFrames && c <= firstFrames + secondFrames && secondStreak) {
    secondStreak->setPosition(secondStreak->position() + secondVelocity);
    if (secondStreak->scaleX() < secondMaxScale)
      secondStreak->setScaleX(secondStreak->scaleX() + secondGrowth);
  }
  int blastAt = firstFrames + secondFrames;
  if (c == blastAt) {
    secondShrinking = secondStreak != nullptr;
    pf::Point at = secondStreak ? secondStreak->position() : targetPoint;
    float x = static_cast<float>(lrand48() % 3) * 97;
    blastSprite = pf::Sprite::create("tg_bomb.png", pf::Rect(x, 0, 97, 60));
    if (blastSprite) {
      blastSprite->setPosition(at);
      addChild(blastSprite);
    }
    targetPoint = at;
    if (marker) marker->removeFromParent(true);
    marker = nullptr;
  }
  if (c > blastAt && c < blastAt + blastFrames &&
      enemy::boxHolds(targetPoint, shotSize, enemy::cursorPoint()))
    enemy::killCursor(enemy::KillStyle::attackObject);
  if (c == blastAt + blastFrames && blastSprite) {
    removeChild(blastSprite, true);
    blastSprite = nullptr;
  }
  if (firstWas) shrink(this, firstStreak, firstShrinking, firstGrowth);
  if (secondWas) shrink(this, secondStreak, secondShrinking, secondGrowth);
  if (c >= blastAt + blastFrames && !firstStreak && !secondStreak) {
    unschedule(pf::sel(&TG_Shoot::move));
    removeFromParent(true);
  }
}

AP_Missile10* AP_Missile10::create(pf::Point from) {
  return pf::made<AP_Missile10>([&](AP_Missile10& p) {
    p.origin = from;
    p.schedule(pf::sel(&AP_Missile10::myAction));
    return true;
  });
}

void AP_Missile10::myAction(float) {
  int n = tick();
  // 120 / 12 gives ten marks and 60 / 6 gives ten shots, so the queue runs out with the last shot.
  // Changing one interval alone breaks that match.
  if (n <= aimFrames && n % markerInterval == 0) {
    if (Targeting* t = Targeting::create()) {
      t->setPosition(enemy::cursorPoint());
      addChild(t);
      markers.push_back(t);
    }
  }
  if (n > aimFrames && n <= aimFrames + fireFrames && (n - aimFrames) % fireInterval == 0 &&
      !markers.empty()) {
    Targeting* t = markers.front();
    markers.pop_front();
    if (TG_Shoot* s = TG_Shoot::create(t, origin)) addChild(s);
  }
  // Comes after the firing step, so the shot due in frame 180 still leaves before the pattern
  // ends.
  if (n >= aimFrames + fireFrames) stopMyAction();
}

void AP_Missile10::stopMyAction() {
  if (isFinished()) return;
  for (Targeting* t : markers) removeChild(t, true);
  markers.clear();
  finish(pf::sel(&AP_Missile10::myAction), {.ingSlot = true, .resumesBoss = true});
}
