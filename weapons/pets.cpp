/*
 * A pet keeps near the cursor and acts on a repeating frame cycle. Its row of settings is applied
 * before the shared set-up, which loads the picture, places the pet at the cursor and starts
 * mainAI. Each frame mainAI first runs the action clock, calling actionFunc and later endFunc,
 * then moves the pet by following (mode 1) or idling (mode 2). Both modes share speed,
 * brakeDistance and isMoving, so each switch between them resets these for a fresh start.
 */
#include "weapons/pets.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "data/data_storage_hub.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "platform/scene/sprite.h"
#include "play/game_data.h"
#include "play/zeph.h"
#include "weapons/coin_burst.h"

namespace {

pf::Point along(float deg, float length) {
  double r = deg * std::numbers::pi / 180.0;
  return {length * static_cast<float>(std::cos(r)), length * static_cast<float>(std::sin(r))};
}

struct PetRow {
  int period, duration;
  float maxSpeed;
  int radius;
  const char* image;
  float width, height;
};

// The rows below give period, duration, top speed, radius, picture and frame size in that order;
// period and duration are in frames.
void apply(PetFree& p, const PetRow& r) {
  p.actionPeriod = r.period;
  p.actionDuration = r.duration;
  p.maxSpeed = r.maxSpeed;
  p.radius = r.radius;
  p.imageFile = r.image;
  p.frameSize = {r.width, r.height};
}

}  // namespace

// ---- the free-roaming pet

template <class T>
T* PetFree::build() {
  // The order matters: petFreeInit reads the picture name and frame size that baseSetting fills
  // in, and mainAI reads gameData.
  return pf::made<T>([](T& p) {
    if (!p.init()) return false;
    p.gameData = GameData::sharedGameData();
    p.baseSetting();
    return p.petFreeInit();
  });
}

PetFree* PetFree::createForCode(int code) {
  switch (code) {
    case kPetEmptyLadybug:
      return PetEmptyLadybug::create();
    case kPetAttackGenie:
      return PetAttackGenie::create();
    case kPetSilencePierrot:
      return PetSilencePierrot::create();
    case kPetFastFairy:
      return PetFastFairy::create();
    case kPetSlowMud:
      return PetSlowMud::create();
    case kPetGoldBird:
      return PetGoldBird::create();
    default:
      return nullptr;
  }
}

bool PetFree::petFreeInit() {
  moveMode = 2;
  speed = 0;
  isMoving = false;
  setPosition(enemy::cursorPoint());
  playerDistance = 0;
  petSprite = pf::Sprite::create(imageFile, pf::Rect(0, 0, frameSize.width, frameSize.height));
  if (petSprite) {
    std::vector<pf::Rect> rects;
    // Three frames lie side by side in the picture: for a width of 15 they start at x = 0, 15 and
    // 30.
    for (int i = 0; i < 3; ++i) rects.push_back({frameSize.width * i, 0, frameSize.width, frameSize.height});
    if (pf::Animation* a = pf::Animation::fromRects(imageFile, rects, 0.1f))
      petSprite->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(a)));
    addChild(petSprite);
  }
  startAI();
  return true;
}

void PetFree::startAI() {
  frameCount = 0;
  schedule(pf::sel(&PetFree::mainAI));
}

void PetFree::mainAI(float) {
  ++frameCount;
  // Once the play is over the pet keeps its company but acts no more.
  bool playing = !gameData->isPlayOver;
  // With period 1800 and duration 600 the action starts on frame 1800 and ends on 2400, then the
  // count restarts. With duration 0 both calls fall in the same frame, action first.
  if (frameCount == actionPeriod && playing) actionFunc();
  if (frameCount == actionPeriod + actionDuration) {
    if (playing) endFunc();
    frameCount = 0;
  }
  pf::Point cursor = enemy::cursorPoint();
  playerDistance = pf::distance(position(), cursor);
  if (moveMode == 1)
    follow(cursor);
  else
    idle(cursor);
}

// The first call only prepares the run; moving starts on the next frame.
void PetFree::follow(pf::Point cursor) {
  if (!isMoving) {
    isMoving = true;
    speed = brakeDistance = 0.1f;
    return;
  }
  // A point has no direction to itself, so the step is skipped when the pet is exactly on the
  // cursor.
  if (position() != cursor) {
    heading = enemy::aimDegrees(position(), cursor);
    setPosition(position() + along(heading, speed));
  }
  float d = pf::distance(position(), cursor);
  if (d >= brakeDistance) {
    if (speed < maxSpeed) {
      speed *= 1.2f;
      // brakeDistance adds up the speeds gained, which is about the way needed to lose them again:
      // 0.1 and 0.1, then 0.12 and 0.22, then 0.144 and 0.364. It stops growing with the speed.
      // The last gain can pass maxSpeed by less than a fifth.
      brakeDistance += speed;
    }
  } else if (speed <= 0.1f) {
    speed = brakeDistance = 0;
    isMoving = false;
    moveMode = 2;
  } else {
    brakeDistance -= speed;
    // Braking is harder within half the radius, so the pet settles sooner close to the cursor.
    speed /= d < static_cast<float>(radius) * 0.5f ? 1.5f : 1.2f;
  }
  face();
}

void PetFree::idle(pf::Point cursor) {
  if (playerDistance >= static_cast<float>(radius)) {
    moveMode = 1;
    isMoving = false;
    speed = 0;
    return;
  }
  if (!isMoving) {
    // Starts a stroll once in 180 frames on average.
    if (lrand48() % 180 != 0) return;
    // The radius must stay above 30, or the modulus is not positive. A radius of 60 gives 20..49,
    // so the target lies inside the circle around the cursor as it is now.
    float dist = static_cast<float>(lrand48() % (radius - 30) + 20);
    float a = static_cast<float>(lrand48() % 360 - 180);
    wanderPoint = cursor + along(a, dist);
    isMoving = true;
    speed = brakeDistance = 0.1f;
    heading = enemy::aimDegrees(position(), wanderPoint);
    face();
    return;
  }
  if (position() != wanderPoint)
    setPosition(position() + along(enemy::aimDegrees(position(), wanderPoint), speed));
  float d = pf::distance(position(), wanderPoint);
  if (d >= brakeDistance) {
    if (speed < maxSpeed) {
      speed *= 1.2f;
      brakeDistance += speed;
    }
  } else if (speed <= 0.1f) {
    speed = brakeDistance = 0;
    isMoving = false;
  } else {
    brakeDistance -= speed;
    speed /= 1.2f;
  }
}

void PetFree::face() {
  // Headings may lie outside -180..180, so left is tested on both sides: 180 and -180 both flip
  // the picture.
  bool left = (heading >= 90 && heading <= 240) || (heading >= -240 && heading <= -90);
  if (petSprite) petSprite->setFlipX(left);
}

void PetFree::burst(bool star, pf::Color4F colour) {
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(30);
  if (!p) return;
  p->setTextureFile(star ? "pet_action_particle_star.png" : "pet_action_particle_circle.png");
  // 75 a second living 0.4 s on average keeps about 30 alive, the emitter's capacity.
  p->setEmissionRate(75);
  p->setDuration(0.5f);
  p->setAutoRemoveOnFinish(true);
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setBlend(pf::BlendFunc::additive());
  p->setStartColor(colour, {0, 0, 0, 0});
  p->setEndColor({0, 0, 0, 0}, {0, 0, 0, 0});
  p->setStartSize(20, 10);
  p->setEndSize(30, 5);
  p->setAngle(90, 360);
  p->setGravity({0, 0});
  p->setSpeed(120, 30);
  p->setRadialAccel(-120, 0);
  p->setTangentialAccel(200, 0);
  p->setLife(0.4f, 0.2f);
  p->setStartSpin(0, 360);
  p->setEndSpin(0, 360);
  p->setPosition({0, 0});
  p->setPosVar({0, 0});
  // Drawn behind the pet, and removed by itself, so bursts do not pile up as children.
  addChild(p, -1);
}

// ---- the six pets

PetEmptyLadybug* PetEmptyLadybug::create() {
  return build<PetEmptyLadybug>();
}
void PetEmptyLadybug::baseSetting() {
  apply(*this, {99999, 0, 1.3f, 60, "pet_empty_ladybug.png", 16, 13});
}

PetAttackGenie* PetAttackGenie::create() {
  return build<PetAttackGenie>();
}
void PetAttackGenie::baseSetting() {
  apply(*this, {1800, 0, 1.7f, 80, "pet_attack_genie.png", 15, 21});
}
void PetAttackGenie::actionFunc() {
  // Read at each shot, so the missile follows the latest selected element.
  int element = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedElement);
  gameData->communication("MP_shootPetMissile", element, 1, 0.8f, position());
  burst(true, {0.4f, 0.8f, 1.0f, 1.0f});
}

PetSilencePierrot* PetSilencePierrot::create() {
  return build<PetSilencePierrot>();
}
void PetSilencePierrot::baseSetting() {
  apply(*this, {1800, 600, 1.5f, 70, "pet_silence_pierrot.png", 16, 22});
}
void PetSilencePierrot::actionFunc() {
  // Switched on here and off in endFunc, 600 frames later.
  gameData->communication("CP_silenceItem", true);
  burst(false, {1.0f, 0.4f, 0.4f, 1.0f});
}
void PetSilencePierrot::endFunc() {
  gameData->communication("CP_silenceItem", false);
}

PetFastFairy* PetFastFairy::create() {
  return build<PetFastFairy>();
}
void PetFastFairy::baseSetting() {
  apply(*this, {1800, 300, 2.0f, 70, "pet_fast_fairy.png", 24, 21});
}
void PetFastFairy::actionFunc() {
  // Only this pet's share: another slow-down or speed-up in force stays as it is.
  gameData->changeZephSpeedShare(GameData::speedShareFastPet, kBoost);
  burst(false, {0.8f, 1.0f, 0.4f, 1.0f});
}
void PetFastFairy::endFunc() {
  // A share of 1.0 leaves the speed unchanged by this pet.
  gameData->changeZephSpeedShare(GameData::speedShareFastPet, 1.0f);
}

PetSlowMud* PetSlowMud::create() {
  return build<PetSlowMud>();
}
void PetSlowMud::baseSetting() {
  apply(*this, {1800, 600, 1.3f, 50, "pet_slow_mud.png", 19, 17});
}
void PetSlowMud::actionFunc() {
  gameData->communication("CP_slowItem", true);
  burst(false, {1.0f, 1.0f, 1.0f, 1.0f});
}
void PetSlowMud::endFunc() {
  gameData->communication("CP_slowItem", false);
}

PetGoldBird* PetGoldBird::create() {
  return build<PetGoldBird>();
}
void PetGoldBird::baseSetting() {
  apply(*this, {1800, 0, 1.7f, 60, "pet_gold_bird.png", 19, 17});
}
int PetGoldBird::burstGold(float goldRate) {
  // Just below 1.2: a rate of exactly 5 pays 5.
  return static_cast<int>(static_cast<double>(goldRate) * 1.1999999483426413);
}
void PetGoldBird::actionFunc() {
  // Creating the burst already credits the gold. It becomes a child at the pet's own origin, so
  // the coins travel with the pet, and without the schedule call below it would neither throw
  // coins nor remove itself.
  if (GetGold2* gold = GetGold2::create({0, 0}, burstGold(DataStorageHub::sharedInstance()->goldRate))) {
    addChild(gold);
    gold->frameCount = 0;
    gold->schedule(pf::sel(&GetGold2::myAction));
  }
  burst(true, {1.0f, 0.8f, 0.4f, 1.0f});
}
