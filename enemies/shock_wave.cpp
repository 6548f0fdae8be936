/*
 * Runs the widening circle that chases the cursor, and the node that owns it. SW_Parent answers
 * the hub's two messages; it starts the looping sound and adds a ShockWave, which then grows in
 * ingSW every frame. Whatever ends the growth goes through stop, which swaps ingSW for
 * removeProcess, and that fades the rings and takes the wave off its parent. A fading wave is
 * still a child, so it holds back a new one until it is gone.
 */
#include "enemies/shock_wave.h"

#include <algorithm>
#include <vector>

#include "app/audio_engine.h"
#include "enemies/attack_core.h"
#include "platform/scene/made.h"
#include "play/field_view.h"
#include "play/game_data.h"
#include "play/zeph.h"

namespace {

constexpr const char* kSound = "sound_bomb_wave.wav";
constexpr int kRingEvery = 15;
constexpr std::size_t kMostRings = 3;
constexpr int kFadeFrames = 35;

}  // namespace

ShockWave* ShockWave::create(IntPoint cell, pf::Object* target, void (pf::Object::*member)(int)) {
  return pf::made<ShockWave>([&](ShockWave& w) { return w.myInit(cell, target, member); });
}

bool ShockWave::myInit(IntPoint cell, pf::Object* target, void (pf::Object::*member)(int)) {
  gameData_ = GameData::sharedGameData();
  starter_ = {target, member};
  keepStarter_ = target;
  isRemoving = false;
  if (!initWithFile("shock_wave.png", 29)) return false;
  radius = 0;
  setPosition(field::pointOf(field::Cell(cell)));
  frames = 0;
  schedule(pf::sel(&ShockWave::ingSW));
  return true;
}

void ShockWave::ingSW(float) {
  // Rings join at frames 0, 15 and 30, each from scale 0, so each trails the one before by 15
  // steps of 0.02, or 0.3 in scale. They are only the picture; radius decides the hit.
  if (frames % kRingEvery == 0 && rings_.size() < kMostRings)
    if (pf::Sprite* ring = pf::Sprite::createWithTexture(texture())) {
      ring->setScale(0);
      addChild(ring);
      rings_.push_back(ring);
    }
  for (pf::Sprite* r : rings_) r->setScale(r->scaleX() + 0.02f);
  radius += kGrowth;
  // Tested before the distance, so a wave whose line has just ended cannot kill in that same
  // frame.
  if (gameData_->isPlayOver || gameData_->currentZephState == zephStateNormal) {
    stop();  // the line it chased is closed or gone
    return;
  }
  if (pf::distance(position(), enemy::cursorPoint()) < radius) {
    pf::Callback<int> fun = starter_;
    // Only the callback is dropped; the kill goes ahead without it.
    if (auto* n = dynamic_cast<pf::Node*>(starter_.target); n && !n->isRunning()) fun = {};
    enemy::killCursor(enemy::KillStyle::contact, fun);
    stop();
    return;
  }
  frames += 1;
}

void ShockWave::stop() {
  unschedule(pf::sel(&ShockWave::ingSW));
  // stopAllSW can reach a wave that is already fading; without this return its fade would start
  // again from frame 0.
  if (isRemoving) return;
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  isRemoving = true;
  frames = 0;
  schedule(pf::sel(&ShockWave::removeProcess));
}

void ShockWave::removeProcess(float) {
  frames += 1;
  // From 255 the opacity falls to 3 by the 36th call, the one that removes the wave. The clamp
  // keeps a lower value from wrapping round in the cast.
  for (pf::Sprite* r : rings_) r->setOpacity(static_cast<uint8_t>(std::max(0, r->opacity() - 7)));
  if (frames <= kFadeFrames) return;
  unschedule(pf::sel(&ShockWave::removeProcess));
  removeFromParent(true);
}

// ---- the owner

SW_Parent* SW_Parent::create() {
  return pf::made<SW_Parent>([](SW_Parent& p) {
    p.gameData_ = GameData::sharedGameData();
    return p.gameData_->regBlock(HubBlock::SW, &p,
                                 {pf::sel(&SW_Parent::createSW), pf::sel(&SW_Parent::stopAllSW)});
  });
}

SW_Parent::~SW_Parent() {
  if (gameData_) gameData_->withdraw(this);
}

void SW_Parent::createSW(IntPoint cell, pf::Object* target, void (pf::Object::*member)(int)) {
  if (childCount() > 0 || gameData_->isPlayOver) return;
  AudioEngine::sharedInstance()->playEffect(kSound, true);
  if (ShockWave* w = ShockWave::create(cell, target, member)) addChild(w);
}

void SW_Parent::stopAllSW() {
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  std::vector<pf::Ref<pf::Node>> waves(children().begin(), children().end());
  for (const pf::Ref<pf::Node>& n : waves)
    if (auto* w = dynamic_cast<ShockWave*>(n.get())) w->stop();
}
