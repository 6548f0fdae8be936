// The player's homing element missiles and the pacer of an upgraded volley.
//
//  - ZM_BasicMissile (elements 0..3): sets off 165..195 degrees away from its target at 2.4..3.6
//    points a frame, turns toward it by at most 10 degrees a frame and hits within 1.0 point. One
//    that has not hit after kMaxFrames ends without a hit, so the attacks in flight stay counted
//    right and the boss's boredom clock runs again.
//  - ZM_UpgradeMissile (elements 4..6): launches sideways (frames 1..19), aims once (frame 20),
//    dashes (21..29), hits where the dash ends (frame 30), then fades its two stretched bodies.
//  - UM_creator: one upgraded missile every 6 frames; the first at the boss, the rest drawn.
//
// Every missile sends "EP_addZephAttack" once when made and "EP_subZephAttack" once when it
// removes itself; a target that is neither the boss nor a living minion removes it silently.
// The hit: "MP_explosion", "MP_bombCumber", for the unshielded boss "UI_subBossLife" and
// "CP_startSpringMainCumber", then "CP_decreaseLifeForSubCumber". After the end of the play a hit
// only explodes: it hurts nobody and cannot turn a lost play into a clear.
//
// The level always comes from the selected element (save key 13), the element only chooses the
// pictures and the colour. Positions are field points. Rendering thread only.
#pragma once

#include <string>

#include "platform/scene/node.h"

class GameData;
namespace pf {
class ParticleEmitter;
class Sprite;
}  // namespace pf

// What an element looks like in flight.
struct MissileLook {
  const char* stem;
  pf::Color4F colour;  // the explosion's, alpha 1
};
// Elements 0..6; null outside.
const MissileLook* missileLook(int element);

// The stored level of the selected element, 0 when the selection is outside 0..6.
int selectedElementLevel();

// The target of volley missile `index`: the boss for the first, else a draw over the boss and the
// minions of this frame (lrand48() % (m + 1), 0 the boss). Null when that is the missing boss.
pf::Node* volleyTarget(GameData* gameData, int index);

class ZephMissile : public pf::Node {
 public:
  virtual void startMoving() {}

  GameData* gameData = nullptr;
  pf::ParticleEmitter* tail = nullptr;
  pf::Point currentPoint;
  pf::Node* target = nullptr;  // not retained
  float damage = 0;
  int element = 0;

 protected:
  // The boss the hub returns or a minion still in its array.
  bool targetAlive() const;
  void hit(float angle);
  // "EP_subZephAttack" and the removal.
  void finish();
};

class ZM_BasicMissile : public ZephMissile {
 public:
  static constexpr int kMaxFrames = 600;

  static ZM_BasicMissile* create(pf::Node* target, int element, float damageFactor, pf::Point origin);
  bool myInit(pf::Node* target, int element, float damageFactor);  // from the cursor's cell
  bool myInit(pf::Node* target, int element, float damageFactor, pf::Point origin);
  bool realInit(pf::Node* target, int element, float damageFactor);
  void startMoving() override;
  void moving(float dt);

  // Whether an element's picture spins at a level.
  static bool spinsAt(int element, int level);
  // `heading` moved toward `goal` by at most `step`, the shorter way; exactly away turns upwards.
  static float turnToward(float heading, float goal, float step);

  float heading = 0;
  float speed = 0;
  float turnStep = 10;
  pf::Sprite* mainSprite = nullptr;
  bool spinning = false;
  int flightFrames = 0;
};

class ZM_UpgradeMissile : public ZephMissile {
 public:
  static ZM_UpgradeMissile* create(pf::Node* target, int element, float damageFactor, pf::Point origin);
  bool myInit(pf::Node* target, int element, float damageFactor);
  bool myInit(pf::Node* target, int element, float damageFactor, pf::Point origin);
  bool realInit(pf::Node* target, int element, float damageFactor);
  void startMoving() override;
  void moving(float dt);

  pf::Sprite* launchBody = nullptr;
  pf::Sprite* dashBody = nullptr;
  pf::Sprite* mainSprite = nullptr;
  pf::Sprite* edgeSprite = nullptr;
  bool launchBodyShrinking = false;
  bool dashBodyShrinking = false;
  pf::Point launchVelocity;
  pf::Point dashVelocity;
  float shrinkStep = 0;
  int frameCount = 0;
  bool spinning = false;
  std::string stem;
  float hitAngle = 0;  // a2, the aim of frame 20

 private:
  void shrinkBodies();
};

class UM_creator : public pf::Node {
 public:
  static constexpr int kInterval = 6;

  static UM_creator* create(int count, int element, float damageFactor, pf::Point origin);
  bool myInit(int count, int element, float damageFactor, pf::Point origin);
  void creating(float dt);     // missiles from the cursor's cell
  void petCreating(float dt);  // missiles from `origin`

  GameData* gameData = nullptr;
  int frameCount = 0;
  int missileCount = 0;
  int launchedCount = 0;
  int element = 0;
  float damageFactor = 0;
  pf::Point origin;

 private:
  void step(bool fromOrigin, pf::SelFloat selector);
};
