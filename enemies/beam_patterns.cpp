/*
 * Runs two attacks frame by frame: a beam that tests the cursor against the angle swept in each
 * frame, and a cutting scene that ends in a kill. The beam schedules itself in create() and ends
 * either with a hit, which leaves it on screen, or through stopMyAction(), which hands over to
 * finish(). The scene schedules nothing until startCutting(); before that its caller has to drive
 * myClock() once per charge frame. From then on cuting() counts the slashes, and it shares its
 * clean-up steps with cancel().
 */
#include "enemies/beam_patterns.h"

#include <cstdlib>

#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "play/game_data.h"

// ---- 6, the sweeping beam

AP_Missile6* AP_Missile6::create(pf::Point from) {
  return pf::made<AP_Missile6>([&](AP_Missile6& p) {
    p.origin = from;
    p.beamSprite = pf::Sprite::create("beam.png");
    // The aim is taken once, so a cursor that moves afterwards can leave the swept sector.
    p.startAngle = enemy::aimDegrees(from, enemy::cursorPoint());
    if (p.beamSprite) {
      // Anchored at the middle of its left edge, the beam turns about the fire point. Angles here
      // run counter-clockwise and setRotation() clockwise, hence the minus signs.
      p.beamSprite->setAnchor({0, 0.5f});
      p.beamSprite->setPosition(from);
      p.beamSprite->setColor({255, 0, 0});
      p.beamSprite->setRotation(-(p.startAngle - 10));
      p.addChild(p.beamSprite);
    }
    p.schedule(pf::sel(&AP_Missile6::myAction));
    return true;
  });
}

void AP_Missile6::myAction(float) {
  int n = tick();
  // The test covers the whole 2-degree slice passed in this frame, so no cursor slips between two
  // angles. With startAngle 90, n = 1 covers 80 to 82 and n = 10 covers 98 to 100.
  float before = startAngle - 10 + 2.0f * static_cast<float>(n - 1);
  float now = startAngle - 10 + 2.0f * static_cast<float>(n);
  if (gameData->currentZephState != 0 && !struck_) {
    float target = enemy::aimDegrees(origin, enemy::cursorPoint());
    if (enemy::sweepHolds(before, now, target)) {
      // Set before the kill, so a stopMyAction() arriving from here on leaves the beam in place.
      struck_ = true;
      unschedule(pf::sel(&AP_Missile6::myAction));
      enemy::killCursor(enemy::KillStyle::attackObject);
      return;  // the beam stays at its last angle
    }
  }
  if (beamSprite) beamSprite->setRotation(-now);
  if (n > 9) stopMyAction();
}

void AP_Missile6::stopMyAction() {
  if (struck_) return;  // the play is over; the beam stays
  unschedule(pf::sel(&AP_Missile6::myAction));
  if (beamSprite) removeChild(beamSprite, true);
  beamSprite = nullptr;
  finish(nullptr, {.ingSlot = true, .resumesBoss = true});
}

// ---- 7, the death scene

DeathSwing* DeathSwing::create(pf::Point point, float angle) {
  return pf::made<DeathSwing>([&](DeathSwing& d) { return d.myInit(point, angle); });
}

bool DeathSwing::myInit(pf::Point point, float angle) {
  slashSprite = pf::Sprite::create("death_swing_effect.png", pf::Rect(0, 0, 37, 100));
  if (slashSprite) addChild(slashSprite);
  setPosition(point);
  setRotation(angle);
  return true;
}

void DeathSwing::startAnimation() {
  std::vector<pf::Rect> rects;
  for (int i = 0; i < 4; ++i) rects.emplace_back(37.0f * static_cast<float>(i), 0, 37, 100);
  pf::Animation* frames = pf::Animation::fromRects("death_swing_effect.png", rects, 0.1f);
  // The fallback delay equals four frames of 0.1 s, so the node removes itself after 0.4 s with or
  // without its picture.
  pf::TimedAction* show = nullptr;
  if (frames && slashSprite)
    show = pf::FrameAnimation::create(frames);
  else
    show = pf::Delay::create(0.4f);
  pf::Node* runner = slashSprite ? static_cast<pf::Node*>(slashSprite) : this;
  runner->runAction(
      pf::Sequence::create({show, pf::CallMember::create(this, pf::sel(&DeathSwing::selfRemove))}));
}

void DeathSwing::selfRemove() {
  removeFromParent(true);
}

AP_Missile7* AP_Missile7::create() {
  return pf::made<AP_Missile7>([](AP_Missile7& p) {
    p.backgroundSprite = pf::Sprite::create("death_background.png");
    if (p.backgroundSprite) {
      p.backgroundSprite->setPosition(160, 215);
      p.backgroundSprite->setOpacity(0);
      p.addChild(p.backgroundSprite);
    }
    p.sideSprite = pf::Sprite::create("death_side.png");
    if (p.sideSprite) {
      p.sideSprite->setAnchor({0.4f, 0.4f});
      p.sideSprite->setPosition(140, 200);
      p.sideSprite->setOpacity(0);
      p.addChild(p.sideSprite);
    }
    return true;
  });
}

void AP_Missile7::myClock() {
  ++chargeClock;
  // At clock 150 of 300 the opacity is 127. The cap keeps a count past chargeFrames from wrapping
  // round in the uint8_t.
  int o = static_cast<int>(static_cast<float>(chargeClock) * 255.0f / static_cast<float>(chargeFrames));
  auto opacity = static_cast<uint8_t>(o > 255 ? 255 : o);
  if (backgroundSprite) backgroundSprite->setOpacity(opacity);
  if (sideSprite) sideSprite->setOpacity(opacity);
}

void AP_Missile7::startCutting() {
  gameData->communication("Main_allStopSchedule");
  cutCounter = 0;
  schedule(pf::sel(&AP_Missile7::cuting), 0.2f);
  // Ten turns in 2 s, as long as ten cuts at 0.2 s take.
  if (sideSprite) sideSprite->runAction(pf::RotateBy::create(2.0f, 3600));
}

void AP_Missile7::cuting(float) {
  ++cutCounter;
  if (DeathSwing* s = DeathSwing::create(enemy::cursorPoint(), static_cast<float>(lrand48() % 360))) {
    addChild(s);
    s->startAnimation();
  }
  if (cutCounter < cutCount) return;
  selfDie();
  unschedule(pf::sel(&AP_Missile7::cuting));
  removePictures();
  startSelfRemove();
}

void AP_Missile7::selfDie() {
  enemy::killCursor(enemy::KillStyle::deathScene);
}

void AP_Missile7::cancel() {
  unschedule(pf::sel(&AP_Missile7::cuting));
  removePictures();
  startSelfRemove();
}

void AP_Missile7::removePictures() {
  if (backgroundSprite) removeChild(backgroundSprite, true);
  if (sideSprite) removeChild(sideSprite, true);
  // Cleared so that a later myClock() or second clean-up finds no removed sprite to touch.
  backgroundSprite = sideSprite = nullptr;
}
