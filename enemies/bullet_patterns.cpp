/*
 * Builds the bullet attacks, which come in two forms. Some fire everything inside create() and
 * call startSelfRemove() straight away. The others schedule a frame method that counts with
 * tick(), fires on multiples of the interval and ends at totalFrames. The bullets become children
 * of their pattern, so the pattern node has to outlive its firing. Pattern 35 differs in its
 * ending: the timeout only sends a message, and stopFraming() does the finishing.
 */
#include "enemies/bullet_patterns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "app/audio_engine.h"
#include "enemies/attack_core.h"
#include "enemies/missile_unit.h"
#include "platform/scene/made.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

constexpr const char* kShotSound = "sound_basic_missile_shoot.wav";

void playShot() {
  AudioEngine::sharedInstance()->playEffect(kShotSound);
}

void fire(pf::Node* into, pf::Point at, float angle, float speed, const std::string& file, pf::Size size,
          float turn = 0, float decay = 0) {
  if (MissileUnit* m = MissileUnit::create(at, angle, speed, file, size, turn, decay)) into->addChild(m);
}

// A ring of `count` bullets from `at`, its first at a random offset below 360 / count.
bool ring(pf::Node* into, pf::Point at, int count, float speed, const std::string& file, pf::Size size,
          float turn, float decay) {
  // Returns before the sound and before the division by count below. Counts must also stay at 360
  // or less, since 360 / count is an integer division used as a modulus. For count 12 the offset
  // is 0 to 29 and the bullets stand 30 degrees apart.
  if (count < 1) return false;
  playShot();
  int offset = static_cast<int>(lrand48() % (360 / count));
  for (int i = 0; i < count; ++i)
    fire(into, at, static_cast<float>(offset) + static_cast<float>(i) * 360.0f / static_cast<float>(count),
         speed, file, size, turn, decay);
  return true;
}

}  // namespace

std::string bulletPicture(int chapter) {
  // Pairs of chapters share a picture and each block of ten starts its own numbering: chapters 1
  // and 2 give 1, 9 and 10 give 5, 11 gives 11 and 13 gives 10 + 1 + 1 = 12.
  int first = ((chapter - 1) / 10) * 10 + ((chapter - 1) % 10) / 2 + 1;
  char name[64];
  std::snprintf(name, sizeof name, "chapter%d_basic_missile_%d.png", first,
                static_cast<int>(lrand48() % 2) + 1);
  return name;
}

AP_Missile0* AP_Missile0::create(pf::Point at, const std::string& file) {
  return pf::made<AP_Missile0>([&](AP_Missile0& p) {
    playShot();
    fire(&p, at, enemy::aimDegrees(at, enemy::cursorPoint()), 1.8f, file, {6, 6});
    p.startSelfRemove();
    return true;
  });
}

AP_Missile1* AP_Missile1::create(pf::Point at, pf::Point velocity, int count, float radius,
                                 const std::string& file, pf::Size size) {
  return pf::made<AP_Missile1>([&](AP_Missile1& p) {
    AudioEngine::sharedInstance()->playEffect("sound_spin_missile.wav");
    if (SelfSpinMissile* s = SelfSpinMissile::create(at, velocity, count, radius, file, size)) p.addChild(s);
    p.startSelfRemove();
    return true;
  });
}

AP_Missile2* AP_Missile2::create(pf::Point at, int count, float speed, const std::string& file,
                                 pf::Size size) {
  return pf::made<AP_Missile2>([&](AP_Missile2& p) {
    // The result is ignored on purpose of the flow: a count below 1 fires nothing, yet the pattern
    // still goes on to remove itself.
    ring(&p, at, count, speed, file, size, 0, 0);
    p.startSelfRemove();
    return true;
  });
}

AP_Missile5* AP_Missile5::create(pf::Point at, int count, float speed, const std::string& file,
                                 pf::Size size) {
  return pf::made<AP_Missile5>([&](AP_Missile5& p) {
    ring(&p, at, count, speed, file, size, 1.5f, 0.995f);
    p.startSelfRemove();
    return true;
  });
}

AP_Missile3* AP_Missile3::create(pf::Point at, int total, int every, float speed, const std::string& file,
                                 pf::Size size) {
  return pf::made<AP_Missile3>([&](AP_Missile3& p) {
    p.position = at;
    p.totalFrames = total;
    // At least 1, because myAction() takes the frame number modulo the interval.
    p.interval = every > 0 ? every : 1;
    p.speed = speed;
    p.fileName = file;
    p.hitSize = size;
    p.schedule(pf::sel(&AP_Missile3::myAction));
    return true;
  });
}

// Aims afresh for each shot. The end is checked after the shot, so a shot due on the last frame is
// still fired: 60 frames at interval 20 fire on 20, 40 and 60.
void AP_Missile3::myAction(float) {
  int n = tick();
  if (n % interval == 0) {
    playShot();
    fire(this, position, enemy::aimDegrees(position, enemy::cursorPoint()), speed, fileName, hitSize);
  }
  if (n >= totalFrames) stopMyAction();
}

void AP_Missile3::stopMyAction() {
  finish(pf::sel(&AP_Missile3::myAction), {.ingSlot = true, .resumesBoss = true});
}

AP_Missile4* AP_Missile4::create(pf::Point at, int total, int every, int count, float spread, float speed,
                                 const std::string& file, pf::Size size) {
  return pf::made<AP_Missile4>([&](AP_Missile4& p) {
    p.position = at;
    p.totalFrames = total;
    p.interval = every > 0 ? every : 1;
    p.count = count;
    p.spread = spread;
    p.speed = speed;
    p.fileName = file;
    p.hitSize = size;
    // Fixed for the whole pattern: later fans keep this direction even if the cursor moves, unlike
    // the shots of pattern 3.
    p.baseAngle = enemy::aimDegrees(at, enemy::cursorPoint());
    p.schedule(pf::sel(&AP_Missile4::myAction));
    return true;
  });
}

void AP_Missile4::myAction(float) {
  int n = tick();
  // The fan starts at the lower edge and stops one step short of the upper one. With baseAngle 90,
  // spread 60 and count 4 the bullets leave at 60, 75, 90 and 105.
  if (n % interval == 0 && count > 0)
    for (int i = 0; i < count; ++i) {
      playShot();
      fire(this, position,
           baseAngle - spread / 2 + static_cast<float>(i) * spread / static_cast<float>(count), speed,
           fileName, hitSize);
    }
  if (n >= totalFrames) stopMyAction();
}

void AP_Missile4::stopMyAction() {
  finish(pf::sel(&AP_Missile4::myAction), {.ingSlot = true, .resumesBoss = true});
}

AP_Missile8* AP_Missile8::create(pf::Point at, int count, float speed, const std::string& file,
                                 pf::Size size) {
  return pf::made<AP_Missile8>([&](AP_Missile8& p) {
    float aim = enemy::aimDegrees(at, enemy::cursorPoint());
    // u is the unit vector at right angles to the aim; the bullets line up along it and all fly in
    // parallel. With count 5 and width 6 the offsets are 30, 18, 6, -6 and -18.
    double r = (aim + 90) * std::numbers::pi / 180.0;
    pf::Point u{static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
    float w = size.width;
    for (int i = 0; i < count; ++i) {
      float off = static_cast<float>(count) * w - 2 * w * static_cast<float>(i);
      if (MissileUnit2* m = MissileUnit2::create(at + u * off, aim, speed, file, size, 0, 0)) p.addChild(m);
    }
    playShot();
    p.startSelfRemove();
    return true;
  });
}

AP_Missile9* AP_Missile9::create(int every, float speed, pf::Size size) {
  return pf::made<AP_Missile9>([&](AP_Missile9& p) {
    p.interval = every > 0 ? every : 1;
    p.speed = speed;
    p.hitSize = size;
    // This sound loops, so the pattern must end through stopMyAction(), which stops it.
    AudioEngine::sharedInstance()->playEffect(kSound, true);
    p.schedule(pf::sel(&AP_Missile9::myAction));
    return true;
  });
}

void AP_Missile9::myAction(float) {
  int n = tick();
  // stoneKind is read for each stone, so a value set after create() applies to the stones that
  // follow.
  if (n % interval == 0)
    if (MissileUnit3* s = MissileUnit3::create(stoneKind, speed, hitSize)) addChild(s);
  if (n >= totalFrames) stopMyAction();
}

void AP_Missile9::stopMyAction() {
  // Checked first so that a repeated stop can't silence a loop that another pattern has since
  // started with the same sound.
  if (isFinished()) return;
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  finish(pf::sel(&AP_Missile9::myAction), {.ingSlot = true, .resumesBoss = true});
}

AP_Missile35* AP_Missile35::create(const std::string& file) {
  return pf::made<AP_Missile35>([&](AP_Missile35& p) {
    p.fileName = file;
    p.angle = static_cast<int>(lrand48() % 360);
    p.schedule(pf::sel(&AP_Missile35::framing));
    return true;
  });
}

void AP_Missile35::framing(float) {
  int n = tick();
  if (n % interval == 0) {
    angle = (angle + angleStep) % 360;
    // The boss's cell is read for each shot, so the stream moves with the boss. With the default
    // values 60 shots leave in 300 frames, turning 600 degrees in all.
    fire(this, field::pointOf(field::Cell(gameData->getMainCumberPoint())), static_cast<float>(angle), speed,
         fileName, hitSize);
  }
  if (n >= totalFrames) gameData->communication("MP_deleteKeepAP35");
}

void AP_Missile35::stopFraming() {
  if (isFinished()) return;
  // The options stay empty here, where patterns 3, 4 and 9 ask for ingSlot and resumesBoss.
  finish(pf::sel(&AP_Missile35::framing), {});
  gameData->communication("CP_setMovingShoot", false);
}
