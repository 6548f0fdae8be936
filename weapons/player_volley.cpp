/*
 * Turns a volley order into missiles that hang under the dispatcher node. Both entry points route
 * by element: 0..3 builds, adds and starts the basic missiles within the call, while 4..6 adds one
 * creator that launches them over later frames. The two differ in the starting point and in the
 * sound.
 */
#include "weapons/player_volley.h"

#include "app/audio_engine.h"
#include "enemies/missile_parent.h"
#include "platform/scene/made.h"
#include "weapons/zeph_missile.h"

namespace {

// A null `origin` selects the init that reads the cursor's point itself.
void launchBasic(MissileParent* parent, int element, int count, float factor, const pf::Point* origin) {
  for (int i = 0; i < count; ++i) {
    pf::Node* target = volleyTarget(parent->gameData, i);
    // With the boss missing, this missile is dropped and not retried, so a volley can be smaller
    // than `count`.
    if (!target) continue;
    ZM_BasicMissile* m = origin ? ZM_BasicMissile::create(target, element, factor, *origin)
                                : pf::made<ZM_BasicMissile>(
                                      [&](ZM_BasicMissile& b) { return b.myInit(target, element, factor); });
    if (!m) continue;
    parent->addChild(m);
    m->startMoving();
  }
}

void launchUpgraded(MissileParent* parent, int element, int count, float factor, pf::Point origin,
                    bool fromOrigin) {
  UM_creator* c = UM_creator::create(count, element, factor, origin);
  if (!c) return;
  parent->addChild(c);
  c->frameCount = c->launchedCount = 0;
  // The creator later unschedules the same callback that is chosen here.
  c->schedule(fromOrigin ? pf::sel(&UM_creator::petCreating) : pf::sel(&UM_creator::creating));
}

}  // namespace

void launchZephVolley(MissileParent* parent, int element, int count, float damageFactor) {
  if (element >= 0 && element <= 3)
    launchBasic(parent, element, count, damageFactor, nullptr);
  else if (element >= 4 && element <= 6)
    launchUpgraded(parent, element, count, damageFactor, {}, false);
}

void launchPetVolley(MissileParent* parent, int element, int count, float damageFactor, pf::Point origin) {
  AudioEngine::sharedInstance()->playEffect("sound_zeph_basic_missile_shoot.mp3");
  if (element >= 0 && element <= 3)
    launchBasic(parent, element, count, damageFactor, &origin);
  else if (element >= 4 && element <= 6)
    launchUpgraded(parent, element, count, damageFactor, origin, true);
}
