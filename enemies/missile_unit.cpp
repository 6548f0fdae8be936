/*
 * Moves the flying objects of the attacks and tests them against the cursor, one call per frame.
 * Each create runs myInit through pf::made, and myInit schedules a move that goes on until the
 * object leaves its bounds or, for a bullet or a stone, a hit stops it. Bullets steer through a
 * Mover and stones fall straight down. A ring travels as a plain node with bullets as its
 * children, which is why a bullet keeps its position relative to its parent and converts it before
 * each test.
 */
#include "enemies/missile_unit.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"
#include "play/game_data.h"

pf::Point Mover::step(pf::Point p) {
  // The turn is added before the step, so even the first step goes along angle + turn. One
  // correction by 360 is enough for turns of up to a full circle: 175 + 10 gives 185, which
  // becomes -175.
  angle += turn;
  if (angle >= 180)
    angle -= 360;
  else if (angle < -180)
    angle += 360;
  double r = angle * std::numbers::pi / 180.0;
  return {p.x + speed * static_cast<float>(std::cos(r)), p.y + speed * static_cast<float>(std::sin(r))};
}

MissileUnit* MissileUnit::create(pf::Point position, float angle, float speed, const std::string& file,
                                 pf::Size hitSize, float turn, float turnDecay) {
  return pf::made<MissileUnit>(
      [&](MissileUnit& m) { return m.myInit(position, angle, speed, file, hitSize, turn, turnDecay); });
}

MissileUnit2* MissileUnit2::create(pf::Point position, float angle, float speed, const std::string& file,
                                   pf::Size hitSize, float turn, float turnDecay) {
  return pf::made<MissileUnit2>(
      [&](MissileUnit2& m) { return m.myInit(position, angle, speed, file, hitSize, turn, turnDecay); });
}

bool MissileUnit::myInit(pf::Point position, float angle, float speed, const std::string& file, pf::Size size,
                         float turn, float turnDecay) {
  if (!initWithFile(file)) return false;
  gameData = GameData::sharedGameData();
  setPosition(position);
  mover = {angle, speed, turn, turnDecay};
  hitSize = size;
  isArmed = 1.0f;
  schedule(pf::sel(&MissileUnit::move));
  return true;
}

void MissileUnit::move(float) {
  setRotation(rotation() + kSpin);
  pf::Point next = mover.step(position());
  // Both tests need the field position, so the parent's offset is added: a bullet at (30, 0) in a
  // ring at (100, 200) is tested at (130, 200). Only one parent level is counted.
  pf::Point field = next + (parent() ? parent()->position() : pf::Point());
  if (field.x < -40 || field.x > 360 || field.y < -40 || field.y > 470) {
    unschedule(pf::sel(&MissileUnit::move));
    removeFromParent(true);
    return;
  }
  setPosition(next);
  if (isArmed > 0 && enemy::boxHolds(field, hitSize, enemy::cursorPoint())) {
    // Disarmed before the call, so a bullet hits at most once whatever the answer. On true it
    // stops for good where the cursor was hit; on false it flies on, harmless.
    isArmed = 0;
    if (enemy::bulletHit()) {
      unschedule(pf::sel(&MissileUnit::move));
      return;
    }
  }
  mover.settle();
}

MissileUnit3* MissileUnit3::create(int kind, float speed, pf::Size hitSize) {
  return pf::made<MissileUnit3>([&](MissileUnit3& m) { return m.myInit(kind, speed, hitSize); });
}

bool MissileUnit3::myInit(int k, float s, pf::Size size) {
  pf::Texture* t = pf::TextureCache::shared().add(kPicture);
  if (!t || !initWithTexture(t, pf::Rect(0, 0, 35, 35))) return false;
  std::vector<pf::Frame*> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(pf::Frame::create(t, pf::Rect(35.0f * i, 0, 35, 35)));
  runAction(pf::RepeatForever::create(pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f))));
  gameData = GameData::sharedGameData();
  kind = k;
  speed = s;
  hitSize = size;
  setPosition(static_cast<float>(lrand48() % 321), 480);
  schedule(pf::sel(&MissileUnit3::move));
  return true;
}

void MissileUnit3::move(float) {
  setPositionY(position().y - speed);
  // The stone's own position is taken as its field position, so its parent has to stand at the
  // origin. There is no armed flag: when killCursor answers false the stone falls on and tries
  // again next frame.
  if (enemy::boxHolds(position(), hitSize, enemy::cursorPoint()) &&
      enemy::killCursor(enemy::KillStyle::attackObject)) {
    unschedule(pf::sel(&MissileUnit3::move));
    return;
  }
  if (position().y < -hitSize.height) {
    unschedule(pf::sel(&MissileUnit3::move));
    removeFromParent(true);
  }
}

SelfSpinMissile* SelfSpinMissile::create(pf::Point position, pf::Point velocity, int count, float radius,
                                         const std::string& file, pf::Size hitSize) {
  return pf::made<SelfSpinMissile>(
      [&](SelfSpinMissile& m) { return m.myInit(position, velocity, count, radius, file, hitSize); });
}

bool SelfSpinMissile::myInit(pf::Point p, pf::Point v, int count, float r, const std::string& file,
                             pf::Size hitSize) {
  // A count of zero or less is refused here, before the divisions by it.
  if (count < 1) return false;
  setPosition(p);
  velocity = v;
  radius = r;
  // The offset stays inside one gap between bullets: a count of 4 gives 0 to 89, and the bullets
  // stand at offset, +90, +180 and +270.
  int offset = static_cast<int>(lrand48() % (360 / count));
  int spin = static_cast<int>(lrand48() % 7) - 3;
  for (int i = 0; i < count; ++i) {
    float a = static_cast<float>(offset) + static_cast<float>(i) * 360.0f / static_cast<float>(count);
    double rad = a * std::numbers::pi / 180.0;
    pf::Point at{r * static_cast<float>(std::cos(rad)), r * static_cast<float>(std::sin(rad))};
    // Heading a + 90 starts the bullet along the ring's tangent. The turn is 3.28 to 9.28 degrees
    // a frame and a decay of 1 keeps it constant, so a bullet closes its small circle in about 39
    // to 110 frames.
    if (MissileUnit* m =
            MissileUnit::create(at, a + 90, 1, file, hitSize, static_cast<float>(spin) + 6.28f, 1))
      addChild(m);
  }
  schedule(pf::sel(&SelfSpinMissile::move));
  return true;
}

void SelfSpinMissile::move(float) {
  pf::Point p = position() + velocity;
  setPosition(p);
  if (p.x < -radius || p.x > 320 + radius || p.y < -radius || p.y > 430 + radius) {
    unschedule(pf::sel(&SelfSpinMissile::move));
    removeFromParent(true);
  }
}
