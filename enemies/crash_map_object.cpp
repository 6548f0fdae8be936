/*
 * Breaks map cells for the crashing objects and gives the attacks shared helpers for angles,
 * looping sprites and blasts. A broken cell reports back through zephDie and lineDie, so each
 * subclass decides what a death means to it.
 */
#include "enemies/crash_map_object.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/particles.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/game_data.h"

// The two results are tested separately, so both hooks run when one cell kills the cursor and the
// line.
void CrashMapObject::crashMapForIntPoint(IntPoint cell) {
  enemy::CrashResult r = enemy::crashCell(cell, enemy::kObjectCrash);
  if (r.killedCursor) zephDie();
  if (r.killedLine) lineDie(cell);
}

void CrashMapObject::showLineDeath(IntPoint cell) {
  GameData::sharedGameData()->communication("UI_showLineDiePosition", cell);
}

namespace enemy {

float aimWithJitter(pf::Point from, pf::Point to) {
  float a = aimDegrees(from, to);
  // Close targets get the wider spread: up to 45 degrees either way below 200 points, and 15 from
  // there on.
  long jitter = pf::distance(from, to) >= 200 ? lrand48() % 31 - 15 : lrand48() % 91 - 45;
  return a + static_cast<float>(jitter);
}

pf::Point heading(float degrees) {
  double r = degrees * std::numbers::pi / 180.0;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

float wrapDegrees(float a) {
  while (a >= 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

pf::Sprite* animatedStrip(const std::string& file, float w, float h, std::span<const pf::Point> at,
                          float delay) {
  pf::Texture* t = pf::TextureCache::shared().add(file);
  // An empty list has to stop here, since at[0] gives the first picture.
  if (!t || at.empty()) return nullptr;
  pf::Sprite* s = pf::Sprite::createWithTexture(t, pf::Rect(at[0].x, at[0].y, w, h));
  if (!s) return nullptr;
  std::vector<pf::Frame*> frames;
  for (pf::Point p : at) frames.push_back(pf::Frame::create(t, pf::Rect(p.x, p.y, w, h)));
  s->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(pf::Animation::create(frames, delay))));
  return s;
}

pf::ParticleEmitter* makeBlast(const std::string& picture, float speed, float endSize, pf::Point at) {
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(50);
  p->setTextureFile(picture);
  p->setEmissionRate(250);
  p->setAngle(90, 360);
  p->setBlend(pf::BlendFunc::additive());
  p->setDuration(0.2f);
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setGravity({0, 0});
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setSpeed(speed, 60);
  p->setLife(0.2f, 0);
  p->setStartSize(20, 10);
  p->setEndSize(endSize, 10);
  p->setStartColor({0.87f, 0.81f, 0.12f, 1.0f}, {0, 0, 0, 0});
  p->setEndColor({0.68f, 0.16f, 0.0f, 1.0f}, {0, 0, 0, 0});
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  p->setPosVar({0, 0});
  p->setPosition(at);
  p->setAutoRemoveOnFinish(true);
  return p;
}

}  // namespace enemy
