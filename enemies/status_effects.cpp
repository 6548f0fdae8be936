/*
 * Shows the states laid on Zeph (stun, freeze, sleep, confusion) and the barrier flash.
 * installStatusEffects puts the makers into the table from zephEffectMakers, and each state effect
 * is built with Zeph and the member to call. A lead-in plays first; afterAction then calls that
 * member and puts a lasting picture in its place. The show methods replay only the lead-in,
 * without calling Zeph again. The selfRemove of stun, freeze and sleep sends
 * "Zeph_resetStopEffects" before the effect leaves its parent.
 */
#include "enemies/status_effects.h"

#include "app/audio_engine.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "play/game_data.h"
#include "play/zeph.h"

namespace {

constexpr float kFrameSeconds = 0.1f;
constexpr float kSwingSeconds = 0.3f;
constexpr float kWaitSeconds = 1.0f;
// Packed with red in the lowest byte, then green, then blue, the order unpack reads: yellow is
// full red plus full green.
constexpr int kYellow = 255 + 256 * 255;
constexpr int kBlue = 65536 * 255;

void play(const char* sound) {
  AudioEngine::sharedInstance()->playEffect(sound);
}

// Frames of `w` x `h` cut from `file` at the given offsets, step by step along x or y.
pf::Animation* strip(const char* file, float w, float h, int count, bool down) {
  // With `down` the cuts go along y, so the 13-point stars start at 0, 13 and 26; otherwise along
  // x, so the 30-point zzz pictures start at 0, 30, 60, 90 and 120.
  std::vector<pf::Rect> rects;
  for (int i = 0; i < count; ++i)
    rects.emplace_back(down ? 0 : w * static_cast<float>(i), down ? h * static_cast<float>(i) : 0, w, h);
  return pf::Animation::fromRects(file, rects, kFrameSeconds);
}

pf::Sprite* hammer() {
  pf::Sprite* s = pf::Sprite::create("stun_hammer1.png");
  if (!s) return nullptr;
  // The anchor at the middle of the right edge makes the hammer turn about that end. It starts at
  // 90 degrees, and the swing's -90 brings it level.
  s->setAnchor({1, 0.5f});
  s->setRotation(90);
  s->setPosition(34, 20);
  return s;
}

// The swing: three frames while the hammer turns back by 90 degrees in 0.3 s.
pf::TimedAction* swing() {
  // Three frames of 0.1 s last as long as the 0.3 s turn. Keep the two equal, since the step after
  // the swing waits for the longer one. The second picture shows only in the last third.
  auto* frames =
      pf::Animation::fromFiles({"stun_hammer1.png", "stun_hammer1.png", "stun_hammer2.png"}, kFrameSeconds);
  return pf::Spawn::create({pf::FrameAnimation::create(frames), pf::RotateBy::create(kSwingSeconds, -90)});
}

pf::Color3B unpack(int colour) {
  return {static_cast<uint8_t>(colour & 0xff), static_cast<uint8_t>((colour >> 8) & 0xff),
          static_cast<uint8_t>((colour >> 16) & 0xff)};
}

// A new ring emitter on `owner`, kept in `list` until deleteCircle stops it after 1.0 s.
template <class Owner>
void replayRings(Owner* owner, std::vector<CircleCreater*>& list, int colour) {
  CircleCreater* r = CircleCreater::create(colour);
  if (!r) return;
  owner->addChild(r);
  list.push_back(r);
  // Replays may overlap. Each one waits the same 1.0 s, so they fall due in the order they began,
  // and deleteCircle can take the front of the list.
  owner->runAction(pf::Sequence::create(
      {pf::Delay::create(kWaitSeconds), pf::CallMember::create(owner, pf::sel(&Owner::deleteCircle))}));
}

void stopOldest(std::vector<CircleCreater*>& list) {
  if (list.empty()) return;
  // The emitter stays a child until its last ring has gone and then removes itself, so the bare
  // pointer has to leave the list now.
  list.front()->stop();
  list.erase(list.begin());
}

// The makers fix which member is called: stunZeph for the three stopping effects, reverseOn for
// confusion.
StopEffects* makeHammer(Zeph* z) {
  return StunHammer::create(z, &Zeph::stunZeph);
}
StopEffects* makeFog(Zeph* z) {
  return IceFog::create(z, &Zeph::stunZeph);
}
StopEffects* makeSleep(Zeph* z) {
  return Sleep::create(z, &Zeph::stunZeph);
}
ChaosEffect* makeChaos(Zeph* z) {
  return Chaos::create(z, &Zeph::reverseOn);
}
pf::Node* makeBarrier() {
  return MissileBarrier::create();
}

}  // namespace

void installStatusEffects() {
  ZephEffectMakers& m = zephEffectMakers();
  m.hammer = &makeHammer;
  m.fog = &makeFog;
  m.sleep = &makeSleep;
  m.chaos = &makeChaos;
  m.barrier = &makeBarrier;
}

// ---- rings

CircleNode* CircleNode::create(pf::Color3B colour) {
  return pf::made<CircleNode>([&](CircleNode& c) {
    if (!c.initWithFile("sleep_circle.png")) return false;
    c.setColor(colour);
    // The ring goes to a fifth of its picture's size in 0.3 s and removes itself, which lets its
    // CircleCreater count down to no children.
    c.runAction(pf::Sequence::create({pf::ScaleTo::create(kSwingSeconds, 0.2f),
                                      pf::CallMember::create(&c, pf::sel(&CircleNode::selfRemove))}));
    return true;
  });
}

void CircleNode::selfRemove() {
  removeFromParent(true);
}

CircleCreater* CircleCreater::create(int colour) {
  return pf::made<CircleCreater>([&](CircleCreater& c) {
    c.colour = unpack(colour);
    c.schedule(pf::sel(&CircleCreater::createFraming));
    return true;
  });
}

void CircleCreater::createFraming(float) {
  // Counting before the test puts the first ring at frame `period`, not at once.
  if (++frameCount % period != 0) return;
  if (CircleNode* ring = CircleNode::create(colour)) addChild(ring);
}

void CircleCreater::stop() {
  // New rings must end first, or the child count that selfRemoveSchedule waits on might not reach
  // zero. The check below lets stop be called twice.
  unschedule(pf::sel(&CircleCreater::createFraming));
  if (!isScheduled(pf::sel(&CircleCreater::selfRemoveSchedule)))
    schedule(pf::sel(&CircleCreater::selfRemoveSchedule));
}

void CircleCreater::selfRemoveSchedule(float) {
  if (childCount() > 0) return;
  unschedule(pf::sel(&CircleCreater::selfRemoveSchedule));
  removeFromParent(true);
}

// ---- stun

StunHammer* StunHammer::create(Zeph* target, ZephCallback callback) {
  return pf::made<StunHammer>([&](StunHammer& s) { return s.myInit(target, callback); });
}

bool StunHammer::myInit(Zeph* t, ZephCallback cb) {
  target = t;
  callback = cb;
  hammerPicture = hammer();
  if (hammerPicture) addChild(hammerPicture);
  return true;
}

void StunHammer::startAction() {
  // Without a picture there is no swing to wait for, so the stun lands at once instead of being
  // lost.
  if (!hammerPicture) {
    afterAction();
    return;
  }
  hammerPicture->runAction(
      pf::Sequence::create({swing(), pf::CallMember::create(this, pf::sel(&StunHammer::afterAction))}));
}

void StunHammer::afterAction() {
  if (hammerPicture) removeChild(hammerPicture, true);
  hammerPicture = nullptr;
  play("sound_stun_hit.mp3");
  // Zeph is told before the stars are made, so a missing star picture does not cost the stun.
  if (target && callback) (target->*callback)();
  if (auto* stars = strip("stun_star.png", 20, 13, 3, true)) {
    // Cut to the first cell, so the whole strip does not show before the animation sets its own
    // frame.
    starPicture = pf::Sprite::create("stun_star.png", pf::Rect(0, 0, 20, 13));
    if (starPicture) {
      starPicture->setPosition(0, 12);
      starPicture->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(stars)));
      addChild(starPicture);
    }
  }
}

void StunHammer::showHammer() {
  pf::Sprite* temp = hammer();
  if (!temp) return;
  addChild(temp);
  // A queue, because swings can overlap. All last 0.3 s, so the front one ends first, and
  // deleteTempHammer needs no argument.
  tempHammers_.push_back(temp);
  temp->runAction(
      pf::Sequence::create({swing(), pf::CallMember::create(this, pf::sel(&StunHammer::deleteTempHammer))}));
}

void StunHammer::deleteTempHammer() {
  if (tempHammers_.empty()) return;
  removeChild(tempHammers_.front(), true);
  tempHammers_.erase(tempHammers_.begin());
}

void StunHammer::selfRemove() {
  GameData::sharedGameData()->communication("Zeph_resetStopEffects");
  removeFromParent(true);
}

// ---- freeze

IceFog* IceFog::create(Zeph* target, ZephCallback callback) {
  return pf::made<IceFog>([&](IceFog& f) { return f.myInit(target, callback); });
}

bool IceFog::myInit(Zeph* t, ZephCallback cb) {
  gameData = GameData::sharedGameData();
  target = t;
  callback = cb;
  fogPicture = pf::Sprite::create("fog.png");
  if (fogPicture) {
    fogPicture->setScale(0);
    addChild(fogPicture);
  }
  return true;
}

void IceFog::startAction() {
  // The delay runs on the effect itself, not on the fog, so the freeze comes after 0.3 s even when
  // the fog picture is missing.
  runAction(pf::Sequence::create(
      {pf::Delay::create(kSwingSeconds), pf::CallMember::create(this, pf::sel(&IceFog::afterAction))}));
  if (fogPicture) fogPicture->runAction(pf::ScaleTo::create(kSwingSeconds, 1.0f));
}

void IceFog::afterAction() {
  play("sound_ice_hold.mp3");
  if (target && callback) (target->*callback)();
  if (fogPicture) removeChild(fogPicture, true);
  // Cleared because showFog uses the same pointer for its replayed fog, which deleteFog later
  // removes.
  fogPicture = nullptr;
  icePicture = pf::Sprite::create("ice.png");
  if (icePicture) addChild(icePicture);
}

void IceFog::showFog() {
  pf::Sprite* fog = pf::Sprite::create("fog.png");
  if (!fog) return;
  fog->setScale(0);
  addChild(fog);
  fogPicture = fog;
  fog->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(kSwingSeconds, 1.0f), pf::CallMember::create(this, pf::sel(&IceFog::deleteFog))}));
}

void IceFog::deleteFog() {
  if (fogPicture) removeChild(fogPicture, true);
  fogPicture = nullptr;
}

void IceFog::selfRemove() {
  gameData->communication("Zeph_resetStopEffects");
  removeFromParent(true);
}

// ---- sleep

Sleep* Sleep::create(Zeph* target, ZephCallback callback) {
  return pf::made<Sleep>([&](Sleep& s) {
    s.gameData = GameData::sharedGameData();
    s.target = target;
    s.callback = callback;
    s.rings = CircleCreater::create(kYellow);
    if (s.rings) s.addChild(s.rings);
    return true;
  });
}

void Sleep::startAction() {
  // The rings made in create play for 1.0 s before the sleep sets in. The wait is on the effect,
  // so it does not depend on them.
  runAction(pf::Sequence::create(
      {pf::Delay::create(kWaitSeconds), pf::CallMember::create(this, pf::sel(&Sleep::afterAction))}));
}

void Sleep::afterAction() {
  play("sound_sleep.mp3");
  if (target && callback) (target->*callback)();
  // Stopped, not removed, so rings already drawn can finish closing. The emitter then removes
  // itself at a time unknown here, so the pointer is dropped straight away.
  if (rings) rings->stop();
  rings = nullptr;
  if (auto* zzz = strip("sleep_zzz.png", 30, 25, 5, false)) {
    zzzPicture = pf::Sprite::create("sleep_zzz.png", pf::Rect(0, 0, 30, 25));
    if (zzzPicture) {
      zzzPicture->setPosition(10, 18);
      zzzPicture->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(zzz)));
      addChild(zzzPicture);
    }
  }
}

void Sleep::showCircle() {
  replayRings(this, replayRings_, kYellow);
}

void Sleep::deleteCircle() {
  stopOldest(replayRings_);
}

void Sleep::selfRemove() {
  gameData->communication("Zeph_resetStopEffects");
  removeFromParent(true);
}

// ---- confusion

Chaos* Chaos::create(Zeph* target, ZephCallback callback) {
  return pf::made<Chaos>([&](Chaos& c) {
    c.target = target;
    c.callback = callback;
    c.rings = CircleCreater::create(kBlue);
    if (c.rings) c.addChild(c.rings);
    return true;
  });
}

void Chaos::afterAction() {
  if (target && callback) (target->*callback)();
  if (rings) rings->stop();
  rings = nullptr;
  chaosPicture = pf::Sprite::create("chaos.png");
  if (!chaosPicture) return;
  // The anchor at the middle of the bottom edge makes the picture rock about its foot. It starts
  // at -45, where each 1.0 s round also ends, so the repeat shows no jump.
  chaosPicture->setAnchor({0.5f, 0});
  chaosPicture->setRotation(-45);
  chaosPicture->runAction(pf::RepeatForever::create(
      pf::Sequence::create({pf::RotateTo::create(0.5f, 45), pf::RotateTo::create(0.5f, -45)})));
  addChild(chaosPicture);
}

void Chaos::showCircle() {
  replayRings(this, replayRings_, kBlue);
}

void Chaos::deleteCircle() {
  stopOldest(replayRings_);
}

// ---- barrier flash

MissileBarrier* MissileBarrier::create() {
  return pf::made<MissileBarrier>([](MissileBarrier& b) { return b.myInit(); });
}

bool MissileBarrier::myInit() {
  // Played before the picture is loaded, so the pass is heard even when create answers null.
  play("sound_barrier_pass.mp3");
  if (!initWithFile("zeph_missile_barrier.png", pf::Rect(0, 0, 38, 38))) return false;
  // Three frames of 0.1 s, then the flash removes itself; its owner has nothing to clear up.
  runAction(
      pf::Sequence::create({pf::FrameAnimation::create(strip("zeph_missile_barrier.png", 38, 38, 3, false)),
                            pf::CallMember::create(this, pf::sel(&MissileBarrier::selfRemove))}));
  return true;
}

void MissileBarrier::selfRemove() {
  removeFromParent(true);
}
