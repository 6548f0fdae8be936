// The hazards left on the field: 21 the oil drop, 22 the poison drop and its poison cells, 28 the
// prison spiral of deadly pillars. (The cobweb and the darkness are timed states, keep_patterns.h.)
//
//  21 `BlindDrop` flies to the cursor's point in 20 frames; its splat stays until frame 170, fades
//     by 1 a frame (255 to 105) and goes in frame 320.
//  22 `PoisonDrop` flies 120 frames; on landing every held-line cell within 10 cells of it becomes a
//     `PoisonLine`, which flickers, kills the cursor on its cell, and goes when it no longer borders
//     empty ground or in its 300th frame (the cursor test comes first).
//  28 four arms of `PrisonObject` pillars around the cursor's point, a ring every `spawnInterval`
//     frames up to frame 60; a pillar kills the cursor within 10 points and lives 300 frames.
//
// Each pattern goes once its last child has gone; a second throw makes a second pattern. The kill
// is the shared one (enemy::killCursor), which acts once per play.
// Rendering thread only.
#pragma once

#include "enemies/attack_pattern.h"
#include "platform/scene/sprite.h"
#include "play/int_geometry.h"

class BlindDrop : public pf::Node {
 public:
  static BlindDrop* create(pf::Point from, pf::Point to);
  void myAction(float dt);
  pf::Point flyVector;
  int flyFrames = 20, stayFrames = 300, dropCount = 0;
  pf::Sprite* dropSprite = nullptr;
  pf::Sprite* oilSprite = nullptr;
};

class AP_Missile21 : public AttackPattern {
 public:
  static AP_Missile21* create(pf::Point from);
};

class PoisonLine : public pf::Sprite {
 public:
  static PoisonLine* create(IntPoint cell);
  void myAction(float dt);
  IntPoint poisonCell;
  int poisonCount = 0;
};

class PoisonDrop : public pf::Node {
 public:
  static PoisonDrop* create(pf::Point from, pf::Point to);
  void myAction(float dt);
  void initParticle();
  void selfRemove(float dt);
  pf::Point flyVector;
  int flyFrames = 120, dropCount = 0;
  pf::Sprite* dropSprite = nullptr;
};

class AP_Missile22 : public AttackPattern {
 public:
  static AP_Missile22* create(pf::Point from);
};

class PrisonObject : public pf::Sprite {
 public:
  static PrisonObject* create(int type);
  void myAction(float dt);
  int lifeFrames = 300, prisonObjectCount = 0;
};

class AP_Missile28 : public AttackPattern {
 public:
  static AP_Missile28* create(pf::Point from, int type, int radius, int value);
  void myAction(float dt);
  void stopMyAction() override;
  pf::Point prisonCentre;
  int prisonType = 1, prisonRadius = 0, prisonValue = 0, prisonFrames = 300, prisonCount = 0;
  int spawnInterval = 1;
  float angleStep = 0, spawnAngle = 0;
};
