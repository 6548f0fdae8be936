/*
 * Makes the homing missiles, flies them frame by frame and delivers their hits through the game
 * data hub. A missile is built by myInit, which sets the hub and the start point before realInit
 * picks level, damage, course and pictures; startMoving then schedules moving. Each frame first
 * asks targetAlive, then steps, and ends in hit and finish, or in finish alone when the target is
 * gone. UM_creator draws targets with volleyTarget and launches upgraded missiles at an interval
 * until its count is used up.
 */
#include "weapons/zeph_missile.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/base/containers.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/game_data.h"
#include "play/missile_damage_data.h"

namespace {

// Indexed by element, so the order of the rows matters; both realInit functions index it directly
// after their own range check.
constexpr MissileLook kLooks[] = {
    {"zm_empty", {1, 1, 1, 1}},  {"zm_life", {0, 1, 0, 1}}, {"zm_fire", {1, 0, 0, 1}},
    {"zm_water", {0, 0, 1, 1}},  {"zm_wind", {0, 1, 1, 1}}, {"zm_lightning", {1, 1, 0, 1}},
    {"zm_plasma", {1, 0, 1, 1}},
};

double radians(double deg) {
  return deg * std::numbers::pi / 180.0;
}

// Offset of a given length in a direction, counted in degrees counter-clockwise from the x axis:
// 90 degrees and length 4 give about (0, 4).
pf::Point along(float deg, float length) {
  double r = radians(deg);
  return {length * static_cast<float>(std::cos(r)), length * static_cast<float>(std::sin(r))};
}

// The result lies in -180 up to but not including 180, so 180 itself comes back as -180.
float wrapDegrees(float a) {
  while (a >= 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

std::string mainPicture(const std::string& stem, int level) {
  return stem + std::to_string(level) + "_main.png";
}

// The particle count grows with the level: level 4 gives 15 particles, at a rate of 15 for a basic
// missile and 30 for an upgraded one. Upgraded levels 1..5 use the first particle picture, other
// levels the second.
pf::ParticleEmitter* makeTail(int level, bool upgraded, const std::string& stem, pf::Point at) {
  int n = 3 * (level + 1);
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(n);
  if (!p) return nullptr;
  if (upgraded)
    p->setTextureFile(stem + (level >= 1 && level <= 5 ? "1_particle.png" : "2_particle.png"));
  else
    p->setTextureFile(stem + ".png");
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setEmissionRate(static_cast<float>(upgraded ? 2 * n : n));
  p->setDuration(-1);
  p->setBlend(pf::BlendFunc::premultiplied());
  if (upgraded) {
    p->setStartColor({1, 1, 0, 1}, {0, 0, 0, 0});
    p->setEndColor({1, 0, 0, 1}, {0, 0, 0, 0});
    p->setStartSize(20, 5);
    p->setEndSize(10, 5);
    p->setSpeed(50, 0);
    p->setLife(0.2f, 0);
  } else {
    p->setStartColor({1, 1, 1, 1}, {0, 0, 0, 0});
    p->setEndColor({1, 1, 1, 1}, {0, 0, 0, 0});
    p->setStartSize(5, 5);
    p->setEndSize(5, 0);
    p->setSpeed(20, 0);
    p->setLife(0.3f, 0);
  }
  p->setAngle(0, 360);
  p->setGravity({0, 0});
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setStartSpin(0, 360);
  p->setEndSpin(0, 360);
  p->setPosVar({0, 0});
  p->setPosition(at);
  return p;
}

}  // namespace

const MissileLook* missileLook(int element) {
  return element >= 0 && element <= 6 ? &kLooks[element] : nullptr;
}

int selectedElementLevel() {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  int s = hub->getIntegerForKey(kDSH_Key_lastSelectedElement);
  if (s < 0 || s > 6) return 0;
  // Relies on the level keys standing one after another in element order.
  return hub->getIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + s));
}

pf::Node* volleyTarget(GameData* gameData, int index) {
  pf::Node* boss = gameData->getCommunicationNode("CP_getMainCumberPointer");
  if (index == 0) return boss;
  pf::Array* minions = gameData->getCommunicationArray("CP_getSubCumberArrayPointer");
  long m = minions ? static_cast<long>(minions->count()) : 0;
  // With 3 minions the draw is 0..3: 0 is the boss, 2 is the minion at index 1. Without minions,
  // or without their array, the draw can only be 0, so the array is not touched below.
  long r = lrand48() % (m + 1);
  if (r == 0) return boss;
  return dynamic_cast<pf::Node*>(minions->at(static_cast<std::size_t>(r - 1)));
}

// ---- the common part

bool ZephMissile::targetAlive() const {
  // The target is not retained, so its address is looked up among the living before its position
  // is read. Both moving functions call this first for that reason.
  if (!target) return false;
  if (target == gameData->getCommunicationNode("CP_getMainCumberPointer")) return true;
  pf::Array* minions = gameData->getCommunicationArray("CP_getSubCumberArrayPointer");
  return minions && minions->contains(target);
}

void ZephMissile::hit(float angle) {
  const MissileLook* look = missileLook(element);
  gameData->communication("MP_explosion", currentPoint, look ? look->colour : pf::Color4F{1, 1, 1, 1});
  // A late hit after the end of the play only shows; it must not clear a lost play.
  if (gameData->isPlayOver) return;
  gameData->communication("MP_bombCumber", static_cast<pf::Object*>(target));
  if (target == gameData->getCommunicationNode("CP_getMainCumberPointer") &&
      gameData->getCommunication("CP_getMainCumberSheild") == 0) {
    gameData->communication("UI_subBossLife", damage);
    gameData->communication("CP_startSpringMainCumber", angle);
  }
  // Sent for the boss as well as for a minion, and also when the shield kept the two messages
  // above from going out.
  gameData->communication("CP_decreaseLifeForSubCumber", static_cast<pf::Object*>(target), damage, angle);
}

// The removal comes last because it may destroy this object; callers touch no member after it.
void ZephMissile::finish() {
  unscheduleAll();
  gameData->communication("EP_subZephAttack");
  removeFromParent(true);
}

// ---- the basic missile

bool ZM_BasicMissile::spinsAt(int element, int level) {
  // Bit n stands for level n. Water has bits 2 and 4, which makes 20: shifted by 4 it ends in 1
  // and spins, shifted by 3 it ends in 0 and does not.
  static constexpr unsigned kSpinLevels[] = {
      (1u << 2) | (1u << 3) | (1u << 5) | (1u << 8) | (1u << 9),              // empty
      (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),              // life
      (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7),  // fire
      (1u << 2) | (1u << 4),                                                  // water
  };
  // Guards both the table index and the shift, since the level comes straight from the save.
  if (element < 0 || element > 3 || level < 0 || level > 9) return false;
  return (kSpinLevels[element] >> level) & 1u;
}

// Works on the wrapped difference, so it crosses the seam at 180 the short way: from 170 toward
// -170 the difference is 20, and a step of 10 leads to 180, returned as -180.
float ZM_BasicMissile::turnToward(float heading, float goal, float step) {
  float diff = wrapDegrees(goal - heading);
  if (diff == -180) diff = 180;  // straight away: turn upwards
  if (std::fabs(diff) < step) return wrapDegrees(goal);
  return wrapDegrees(heading + (diff > 0 ? step : -step));
}

ZM_BasicMissile* ZM_BasicMissile::create(pf::Node* t, int e, float factor, pf::Point origin) {
  return pf::made<ZM_BasicMissile>([&](ZM_BasicMissile& m) { return m.myInit(t, e, factor, origin); });
}

bool ZM_BasicMissile::myInit(pf::Node* t, int e, float factor) {
  return myInit(t, e, factor, enemy::cursorPoint());
}

// The hub and the start point must be set before realInit, which sends a message and aims from
// that point.
bool ZM_BasicMissile::myInit(pf::Node* t, int e, float factor, pf::Point origin) {
  if (!init()) return false;
  gameData = GameData::sharedGameData();
  currentPoint = origin;
  return realInit(t, e, factor);
}

bool ZM_BasicMissile::realInit(pf::Node* t, int e, float factor) {
  // Rejects bad input before the attack is counted; nothing after the message below returns false,
  // so a counted missile is also a made one.
  if (!t || e < 0 || e > 3) return false;
  gameData->communication("EP_addZephAttack");
  target = t;
  element = e;
  std::string stem = kLooks[e].stem;
  int level = selectedElementLevel();
  damage = static_cast<float>(MissileDamageData::getElementDamage(e, level)) * factor;
  // One of five speeds: 2.4, 2.7, 3.0, 3.3 or 3.6.
  speed = 3.0f * (1.0f + static_cast<float>((lrand48() % 5) - 2) / 10.0f);
  turnStep = 10;
  tail = makeTail(level, false, stem, currentPoint);
  if (tail) addChild(tail);

  float aim = enemy::aimDegrees(currentPoint, target->position());
  // With the target straight up (90) the sum is 255..285, which becomes -105..-75, so the missile
  // sets off downwards. One subtraction is enough, as an aim of at most 180 gives at most 375.
  heading = aim + 165 + static_cast<float>(lrand48() % 31);
  if (heading >= 180) heading -= 360;

  // These two levels of life have a picture of two frames side by side; the second rectangle
  // starts where the first ends.
  if (e == 1 && (level == 8 || level == 9)) {
    pf::Rect first = level == 8 ? pf::Rect(0, 0, 27, 27) : pf::Rect(0, 0, 37, 38);
    pf::Rect second = level == 8 ? pf::Rect(27, 0, 27, 27) : pf::Rect(37, 0, 37, 38);
    std::string file = mainPicture(stem, level);
    mainSprite = pf::Sprite::create(file, first);
    if (pf::Animation* a = pf::Animation::fromRects(file, {first, second}, 0.1f); a && mainSprite)
      mainSprite->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(a)));
    spinning = false;
  } else {
    mainSprite = pf::Sprite::create(mainPicture(stem, level));
    spinning = spinsAt(e, level);
  }
  if (mainSprite) {
    mainSprite->setPosition(currentPoint);
    addChild(mainSprite);
  }
  return true;
}

void ZM_BasicMissile::startMoving() {
  flightFrames = 0;
  schedule(pf::sel(&ZM_BasicMissile::moving));
}

void ZM_BasicMissile::moving(float) {
  if (!targetAlive()) {
    finish();
    return;
  }
  // Frames 1..600 fly; the 601st call ends the missile.
  if (++flightFrames > kMaxFrames) {
    finish();
    return;
  }
  pf::Point goal = target->position();
  float t = enemy::aimDegrees(currentPoint, goal);
  heading = turnToward(heading, t, turnStep);
  float d = pf::distance(currentPoint, goal);
  // The step is capped by the distance left, so a missile 2 points away and heading straight at
  // its target lands on it instead of passing it.
  currentPoint += along(heading, std::fmin(d, speed));
  if (mainSprite) {
    mainSprite->setPosition(currentPoint);
    // A spinning picture makes a full turn in 60 frames. Otherwise it covers half of the remaining
    // angle each frame: from rotation 0 with heading 30, whose rotation is 60, it goes to 30, then
    // 45.
    if (spinning)
      mainSprite->setRotation(mainSprite->rotation() - 6);
    else
      mainSprite->setRotation((mainSprite->rotation() + (90 - heading)) / 2);
  }
  if (tail) tail->setPosition(currentPoint);
  // Measured anew, because `d` dates from before the step.
  if (pf::distance(goal, currentPoint) <= 1.0f) {
    unschedule(pf::sel(&ZM_BasicMissile::moving));
    hit(heading);
    finish();
  }
}

// ---- the upgraded missile

ZM_UpgradeMissile* ZM_UpgradeMissile::create(pf::Node* t, int e, float factor, pf::Point origin) {
  return pf::made<ZM_UpgradeMissile>([&](ZM_UpgradeMissile& m) { return m.myInit(t, e, factor, origin); });
}

bool ZM_UpgradeMissile::myInit(pf::Node* t, int e, float factor) {
  return myInit(t, e, factor, enemy::cursorPoint());
}

bool ZM_UpgradeMissile::myInit(pf::Node* t, int e, float factor, pf::Point origin) {
  if (!init()) return false;
  gameData = GameData::sharedGameData();
  currentPoint = origin;
  return realInit(t, e, factor);
}

bool ZM_UpgradeMissile::realInit(pf::Node* t, int e, float factor) {
  if (!t || e < 4 || e > 6) return false;
  gameData->communication("EP_addZephAttack");
  target = t;
  element = e;
  stem = kLooks[e].stem;
  int level = selectedElementLevel();
  damage = static_cast<float>(MissileDamageData::getElementDamage(e, level)) * factor;

  float a = enemy::aimDegrees(currentPoint, target->position());
  // Gives 0.5..1.5, so `side` is 105..135 degrees: the launch leaves to one side of the aim and
  // slightly backwards.
  float r = static_cast<float>(lrand48() % 11 + 5) / 10.0f;
  float side = 90 + 30 * r;
  float launch = (lrand48() % 2) ? a + side : a - side;
  launchVelocity = along(launch, 4);

  tail = makeTail(level, true, stem, currentPoint);
  if (tail) addChild(tail, 3);
  launchBody = pf::Sprite::create(stem + ".png");
  if (launchBody) {
    // Anchored at its right end, the body stretches backwards when scaled, and its position stays
    // the leading tip.
    launchBody->setAnchor({1, 0.5f});
    launchBody->setRotation(-launch);
    launchBody->setPosition(currentPoint);
    addChild(launchBody, 2);
  }
  mainSprite = pf::Sprite::create(mainPicture(stem, level));
  if (level < 8) {
    spinning = false;
    if (mainSprite) mainSprite->setRotation(90 - enemy::aimDegrees({0, 0}, launchVelocity));
  } else {
    spinning = true;
    long q = lrand48() % 200;
    // Maps 0..99 to -300..-201 and 100..199 to 200..299, so the spin goes either way but is at
    // least 200 degrees per turn action.
    float s = static_cast<float>(q < 100 ? q - 300 : q + 100);
    if (mainSprite) mainSprite->runAction(pf::RepeatForever::create(pf::RotateBy::create(1.0f, s)));
  }
  if (mainSprite) {
    mainSprite->setPosition(currentPoint);
    addChild(mainSprite, 4);
  }
  return true;
}

void ZM_UpgradeMissile::startMoving() {
  frameCount = 0;
  schedule(pf::sel(&ZM_UpgradeMissile::moving));
}

void ZM_UpgradeMissile::moving(float) {
  if (!targetAlive()) {
    finish();
    return;
  }
  ++frameCount;
  auto follow = [this] {
    if (tail) tail->setPosition(currentPoint);
    if (mainSprite) mainSprite->setPosition(currentPoint);
  };
  // Frame 20 still makes a launch step before it aims. The body grows by 1 a frame from a scale of
  // 1 and reaches 10 in frame 9.
  if (frameCount <= 20) {
    currentPoint = (launchBody ? launchBody->position() : currentPoint) + launchVelocity;
    if (launchBody) {
      launchBody->setPosition(currentPoint);
      if (launchBody->scaleX() < 10) launchBody->setScaleX(launchBody->scaleX() + 1);
    }
    follow();
    if (frameCount == 20) {
      AudioEngine::sharedInstance()->playEffect("sound_zeph_special_missile.wav");
      pf::Point from = launchBody ? launchBody->position() : currentPoint;
      if (launchBody) {
        edgeSprite = pf::Sprite::create(stem + "_edge.png");
        if (edgeSprite) {
          pf::Size body = launchBody->contentSize();
          edgeSprite->setPosition(body.width, body.height * 0.5f);
          // The edge is a child of the stretched body; the inverse scale cancels the stretch, 0.1
          // against 10, and keeps its own width.
          edgeSprite->setScaleX(1 / launchBody->scaleX());
          launchBody->addChild(edgeSprite);
        }
        launchBodyShrinking = true;
      }
      // The aim is taken once. A tenth of the distance for each of the frames 21..30 ends exactly
      // on this point, even if the target moves on meanwhile.
      pf::Point goal = target->position();
      float dist = pf::distance(from, goal);
      hitAngle = enemy::aimDegrees(from, goal);
      dashVelocity = along(hitAngle, dist / 10);
      // At 200 points the dash makes 20 a frame and the step is 5: the body grows 1, 6, 11 up to
      // 31 in frame 26, then shrinks from frame 30 and is removed in frame 36.
      shrinkStep = dashVelocity.length() / 4;
      dashBody = pf::Sprite::create(stem + ".png");
      if (dashBody) {
        dashBody->setAnchor({1, 0.5f});
        dashBody->setRotation(-hitAngle);
        dashBody->setPosition(from);
        addChild(dashBody, 1);
      }
      if (tail) {
        tail->setStartSpin(hitAngle + 90, 360);
        tail->setEndSpin(hitAngle + 90, 360);
      }
      if (mainSprite && !spinning) mainSprite->setRotation(90 - hitAngle);
    }
  } else if (frameCount <= 30) {
    currentPoint = (dashBody ? dashBody->position() : currentPoint) + dashVelocity;
    if (dashBody) {
      dashBody->setPosition(currentPoint);
      if (dashBody->scaleX() < 30) dashBody->setScaleX(dashBody->scaleX() + shrinkStep);
    }
    follow();
    if (frameCount == 30) {
      // Without a dash body nothing is left to fade, and the missile can finish in this same
      // frame.
      dashBodyShrinking = dashBody != nullptr;
      if (mainSprite) mainSprite->removeFromParent(true);
      mainSprite = nullptr;
      // No distance is checked here: a target that is still alive is hit even if it has left the
      // aimed point.
      hit(hitAngle);
    }
  }
  shrinkBodies();
  // The frame test is needed because both flags are also false before frame 20 and once the launch
  // body is gone in frame 29; without it the missile would end in its first frame.
  if (frameCount > 29 && !launchBodyShrinking && !dashBodyShrinking) finish();
}

// A set flag implies that its body exists, so the bodies are used without a null check. Starting
// in frame 20 at scale 10, the launch body is down to 1 in frame 28 and removed in frame 29.
void ZM_UpgradeMissile::shrinkBodies() {
  if (launchBodyShrinking) {
    if (launchBody->scaleX() > 1) {
      launchBody->setScaleX(launchBody->scaleX() - 1);
      if (edgeSprite) edgeSprite->setScaleX(1 / launchBody->scaleX());
    } else {
      launchBody->removeFromParent(true);
      // The edge leaves together with its parent, so both pointers are cleared at once.
      launchBody = edgeSprite = nullptr;
      launchBodyShrinking = false;
    }
  }
  if (dashBodyShrinking) {
    // A dash of length 0 has no step to shrink by: its body goes at once.
    if (shrinkStep > 0 && dashBody->scaleX() > shrinkStep) {
      dashBody->setScaleX(dashBody->scaleX() - shrinkStep);
    } else {
      dashBody->removeFromParent(true);
      dashBody = nullptr;
      dashBodyShrinking = false;
    }
  }
}

// ---- the pacer

UM_creator* UM_creator::create(int count, int e, float factor, pf::Point at) {
  return pf::made<UM_creator>([&](UM_creator& c) { return c.myInit(count, e, factor, at); });
}

bool UM_creator::myInit(int count, int e, float factor, pf::Point at) {
  if (!init()) return false;
  gameData = GameData::sharedGameData();
  missileCount = count;
  element = e;
  damageFactor = factor;
  origin = at;
  frameCount = launchedCount = 0;
  return true;
}

void UM_creator::creating(float) {
  step(false, pf::sel(&UM_creator::creating));
}

void UM_creator::petCreating(float) {
  step(true, pf::sel(&UM_creator::petCreating));
}

// `selector` must be the callback that is scheduled, since it is the one stopped at the end. Three
// missiles leave in frames 6, 12 and 18, and the creator goes in frame 18; a count of 0 removes it
// on the first call.
void UM_creator::step(bool fromOrigin, pf::SelFloat selector) {
  ++frameCount;
  if (frameCount % kInterval == 0 && launchedCount < missileCount) {
    // Of the launch frames only frame 6 is within 11, so the first missile gets index 0, the boss,
    // and later ones get a draw.
    pf::Node* t = volleyTarget(gameData, frameCount <= 11 ? 0 : 1);
    if (t && parent()) {
      ZM_UpgradeMissile* m = fromOrigin ? ZM_UpgradeMissile::create(t, element, damageFactor, origin)
                                        : pf::made<ZM_UpgradeMissile>([&](ZM_UpgradeMissile& u) {
                                            return u.myInit(t, element, damageFactor);
                                          });
      if (m) {
        // Added beside the creator, not under it, because the creator removes itself after the
        // last launch and its children would go with it.
        parent()->addChild(m);
        m->startMoving();
      }
    }
    // Counts the attempt even when no target or missile came of it, so the creator still comes to
    // its end.
    ++launchedCount;
  }
  if (launchedCount >= missileCount) {
    unschedule(selector);
    removeFromParent(true);
  }
}
