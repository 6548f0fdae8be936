// The boss's modes (fury, ticking, silence, shield) and the enemies' slow switch.
#include <cmath>
#include <numbers>
#include <vector>

#include "enemies/attack_core.h"
#include "enemies/cumber.h"
#include "enemies/cumber_stamps.h"
#include "enemies/silence_effect.h"
#include "enemies/sub_cumber.h"
#include "platform/actions/actions.h"
#include "platform/scene/particles.h"
#include "platform/scene/texture.h"
#include "play/field_view.h"
#include "play/game_data.h"
#include "play/zeph_effects.h"

namespace {

// How far the boss must move along x or y from the last cut before fury cuts again.
constexpr float kFuryCutPoints = 8;

// Builds the shield picture from a strip of four 90 x 90 frames, looping every 0.4 s. Returns null
// when the texture can't be loaded; both callers check for that.
pf::Sprite* shieldSprite(float scale) {
  pf::Texture* t = pf::TextureCache::shared().add("sheild.png");
  if (!t) return nullptr;
  pf::Sprite* s = pf::Sprite::createWithTexture(t, pf::Rect(0, 0, 90, 90));
  s->setScale(scale);
  std::vector<pf::Frame*> frames;
  for (int i = 0; i < 4; ++i)
    frames.push_back(pf::Frame::create(t, pf::Rect(90.0f * static_cast<float>(i), 0, 90, 90)));
  s->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f))));
  return s;
}

}  // namespace

// Acts only on a change, so repeated calls with the same value never stack markers. The marker
// maker gets the opposite flag: false when slowing starts, true when it ends.
void Cumber::changeSpeed(bool on) {
  if (slowed == on) return;
  slowed = on;
  // After the end of the play the flag follows the pet, and no marker starts.
  if (gameData && gameData->isPlayOver) return;
  auto* maker = zephEffectMakers().speedMarker;
  pf::Node* marker = maker ? maker(!on) : nullptr;
  if (!marker) return;
  speedChangeEffect = marker;
  addChild(marker);
}

// ---- fury

void MainCumber::aimFuryTrail() {
  auto* trail = dynamic_cast<pf::ParticleEmitter*>(furyTrail);
  if (!trail) return;
  // Keeps the angle at 180 or below: heading 135 gives 225, which becomes -135. Gravity pulls
  // against the heading, so at heading 0 it is (-150, 0) and the particles trail behind.
  float angle = static_cast<float>(heading + 90);
  if (angle > 180) angle -= 360;
  trail->setAngle(angle, 0);
  double r = heading * std::numbers::pi / 180.0;
  trail->setGravity({static_cast<float>(-150 * std::cos(r)), static_cast<float>(-150 * std::sin(r))});
}

void MainCumber::furyModeOn() {
  // A second call during fury only restarts the step count; the emitter and the start message are
  // not doubled.
  if (isFury) {
    furySteps = kModeSteps;
    return;
  }
  gameData->communication("EP_startCrashAction");
  lastCrashPosition = position();
  isFury = true;
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(100);
  p->setTextureFile("furyMode.png");
  p->setBlend(pf::BlendFunc::additive());
  p->setDuration(-1);
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setEmissionRate(500);
  p->setLife(0.2f, 0.8f);
  p->setStartSize(20, 10);
  p->setEndSize(10, 10);
  p->setSpeed(0, 80);
  p->setStartColor({1, 0.98f, 0.4f, 1}, {0, 0, 0, 0});
  p->setEndColor({1, 0.06f, 0.03f, 0.44f}, {0, 0, 0, 0});
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  addChild(p);
  furyTrail = p;
  // Has to follow the assignment of furyTrail, which is the emitter it aims.
  aimFuryTrail();
  furySteps = kModeSteps;
}

void MainCumber::furyModeOff() {
  if (!isFury) return;
  gameData->communication("EP_stopCrashAction");
  gameData->communication("MS_resetRects");
  isFury = false;
  if (furyTrail) furyTrail->removeFromParent(true);
  furyTrail = nullptr;
}

// Both modes are counted in accepted steps, not in frames, so their time runs only when this is
// called. A cut needs more than 8 points on one axis since the last one: a move of (8, 8) cuts
// nothing, (9, 0) cuts a disc around cell c. The trail is aimed anew only with a cut.
void MainCumber::acceptedStep(pf::Point next, IntPoint c) {
  if (isFury) {
    if (std::fabs(next.x - lastCrashPosition.x) > kFuryCutPoints ||
        std::fabs(next.y - lastCrashPosition.y) > kFuryCutPoints) {
      lastCrashPosition = next;
      aimFuryTrail();
      enemy::forEachDiscCell(enemy::kFuryDisc, c, [&](IntPoint at) { crashMapForIntPoint(at); });
    }
    if (--furySteps <= 0) furyModeOff();
  }
  if (isTicking && --tickingSteps <= 0) tickingOff();
}

// ---- ticking

void MainCumber::tickingOn() {
  // Switching on again keeps the bomb picture and only restarts the countdown.
  if (!isTicking) {
    tickingSprite = pf::Sprite::create("tickingTimeBomb_main.png");
    if (tickingSprite) {
      if (pf::Sprite* pad = pf::Sprite::create("tickingTimeBomb_pad.png")) {
        pad->setPosition(17, 12);
        tickingSprite->addChild(pad);
      }
      addChild(tickingSprite);
    }
  }
  isTicking = true;
  tickingSteps = kModeSteps;
}

void MainCumber::tickingOff() {
  if (!isTicking) return;
  isTicking = false;
  if (tickingSprite) tickingSprite->removeFromParent(true);
  tickingSprite = nullptr;
}

// ---- silence and shield

void MainCumber::silenceItem(bool on) {
  isSilenced = on;
  if (on) {
    if (silenceBubble) return;
    SilenceEffect* e = SilenceEffect::create();
    if (!e) return;
    e->setPosition(-4, 20);
    addChild(e);
    e->start();
    silenceBubble = e;
    return;
  }
  if (silenceBubble) silenceBubble->removeFromParent(true);
  silenceBubble = nullptr;
  // The tick count starts from zero when silence ends, not when it begins.
  ticks = 0;
}

// ---- invisibility

void MainCumber::invisibleOn() {
  fadeCount = 0;
  flickerStep = 1;
  restCount = 0;
  schedule(pf::sel(&MainCumber::invisibling));
}

void MainCumber::invisibleOff() {
  unschedule(pf::sel(&MainCumber::invisibling));
  opacity = 255;
  if (body) body->setOpacity(255);
}

// Fades out over 51 frames (255 - 5 * 51 = 0), then rests for 41. After that opacity climbs by 1 a
// frame to 21 and falls back to 0, where the rest starts again. The turning points keep the value
// within 0 to 255 for the cast.
void MainCumber::invisibling(float) {
  fadeCount += 1;
  if (fadeCount <= 51) {
    opacity = 255 - 5 * fadeCount;
  } else if (restCount <= 40) {
    restCount += 1;
  } else {
    opacity += flickerStep;
    if (opacity > 20) {
      flickerStep = -1;
    } else if (opacity < 1) {
      flickerStep = 1;
      restCount = 0;
    }
  }
  if (body) body->setOpacity(static_cast<uint8_t>(opacity));
}

void MainCumber::createSheild() {
  if (shielded) return;
  // Set before the picture is made, so the boss counts as shielded even if the texture fails to
  // load.
  shielded = true;
  // The :: is needed because the member of the same name hides the helper function.
  shieldSprite = ::shieldSprite(1);
  if (shieldSprite) addChild(shieldSprite);
}

void SubCumber::createSheild() {
  if (shielded) return;
  shielded = true;
  shieldSprite = ::shieldSprite(0.5f);
  if (shieldSprite) addChild(shieldSprite);
}
