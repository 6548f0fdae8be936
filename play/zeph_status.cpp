// The cursor's answers to attacks and pets: death, stop effects, confusion, speed, barrier flash.
#include "app/audio_engine.h"
#include "platform/actions/actions.h"
#include "platform/scene/sprite.h"
#include "play/game_data.h"
#include "play/zeph.h"
#include "play/zeph_effects.h"

ZephEffectMakers& zephEffectMakers() {
  // A function-local static, so the table exists from the first call on and callers share one
  // copy. Each pointer in it is null until an owner assigns it.
  static ZephEffectMakers makers;
  return makers;
}

namespace {

constexpr int kDieGrowFrames = 44;  // the picture grows until this frame
constexpr int kDieLastFrame = 80;   // then holds; the frame after it ends the play

}  // namespace

void Zeph::startDieEffect() {
  // A second death while the first is still playing must not restart the frame count or swap the
  // picture again.
  if (isDying) return;
  AudioEngine::sharedInstance()->playEffect("sound_zeph_die.mp3");
  isDying = true;
  dieFrame = 0;
  // The z order is read before the old picture goes, so the death picture takes over the same
  // layer.
  int z = plainPicture ? plainPicture->zOrder() : 0;
  if (plainPicture) removeChild(plainPicture, true);
  plainPicture = pf::Sprite::create("zeph_die.png");
  if (plainPicture) {
    plainPicture->setScale(0.2f);
    addChild(plainPicture, z);
  }
  schedule(pf::sel(&Zeph::dieEffect));
}

void Zeph::dieEffect(float) {
  ++dieFrame;
  // The scale is 0.2 plus 0.02 per frame: 0.22 at frame 1, 1.08 at frame 44, and it stays there
  // while the count runs on.
  if (dieFrame <= kDieGrowFrames && plainPicture)
    plainPicture->setScale(0.2f + 0.02f * static_cast<float>(dieFrame));
  if (dieFrame > kDieLastFrame) {
    // Reached at frame 81. Unscheduling comes first, so the game-over message goes out once.
    unschedule(pf::sel(&Zeph::dieEffect));
    gameData->communication("Main_gameover");
  }
}

void Zeph::stunZeph() {
  gameData->communication("Main_touchEnd");
}

void Zeph::reverseOn() {
  isReversed = true;
}

void Zeph::placeStopEffect(StopEffects* (*maker)(Zeph*), int kind) {
  if (stopEffect) {
    // One slot: the same kind only replays; another kind's effect is left alone, never treated as
    // this kind.
    if (static_cast<int>(stopEffect->kind()) == kind) stopEffect->replay();
    return;
  }
  StopEffects* effect = maker ? maker(this) : nullptr;
  if (!effect) return;
  // The slot is filled before startAction, so whatever the start sets off already finds the cursor
  // occupied.
  stopEffect = effect;
  addChild(effect);
  effect->startAction();
}

void Zeph::createHammer() {
  placeStopEffect(zephEffectMakers().hammer, static_cast<int>(StopEffectKind::hammer));
}

void Zeph::createFog() {
  placeStopEffect(zephEffectMakers().fog, static_cast<int>(StopEffectKind::fog));
}

void Zeph::createSleep() {
  placeStopEffect(zephEffectMakers().sleep, static_cast<int>(StopEffectKind::sleep));
}

// Frees the slot without removing the node, which is the effect's own job. Until this runs, no new
// stop effect can be placed.
void Zeph::resetStopEffects() {
  stopEffect = nullptr;
}

void Zeph::createChaos() {
  if (chaosEffect) {
    chaosEffect->showCircle();
    return;
  }
  auto* maker = zephEffectMakers().chaos;
  ChaosEffect* effect = maker ? maker(this) : nullptr;
  if (!effect) return;
  chaosEffect = effect;
  addChild(effect);
  effect->runAction(pf::Sequence::create(
      {pf::Delay::create(1.0f), pf::CallMember::create(effect, pf::sel(&ChaosEffect::afterAction))}));
}

void Zeph::reverseOff() {
  isReversed = false;
  if (chaosEffect) removeChild(chaosEffect, true);
  // With the slot empty, the next createChaos builds a new effect instead of ringing this one.
  chaosEffect = nullptr;
}

void Zeph::changeSpeed(float ratio) {
  // Stored even when no marker follows. With speed at 1.0, a ratio of 1.5 asks for the fast
  // marker, 0.5 for the slow one and 1.0 for none.
  baseSpeed = ratio;
  if (ratio == speed) return;
  auto* maker = zephEffectMakers().speedMarker;
  pf::Node* marker = maker ? maker(ratio > speed) : nullptr;
  if (!marker) return;
  speedEffect = marker;
  addChild(marker);
}

void Zeph::showMB() {
  auto* maker = zephEffectMakers().barrier;
  if (pf::Node* flash = maker ? maker() : nullptr) addChild(flash);
}
