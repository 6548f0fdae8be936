// Code 15: the boss stands and sweeps a flame 60 degrees wide towards the cursor for 180 frames,
// throwing a fireball every 18 frames.
//
//  - Burn: flies distance / 60 points a frame for at most 60 frames; on held line it lights a fire
//    of generation 5 there; inside held area it lights one of generation 10 on the nearest held
//    line (a breadth-first walk in rings of 8-neighbour steps, ties to the first reached).
//  - BurnFragment: goes out at once with no empty side neighbour; kills a cursor standing on it;
//    at frame 30 breaks its cell and lights two or three sides one generation weaker (on held
//    cells, while the generation is above 1); gone at frame 60.
//  - AP_Missile15: ends once (at frame 180 or on a hit), is removed with its last fire.
//
// Rendering thread only.
#pragma once

#include "enemies/attack_pattern.h"
#include "enemies/crash_map_object.h"
#include "platform/scene/sprite.h"

namespace pf {
class ParticleEmitter;
}

class BurnFragment : public CrashMapObject {
 public:
  static BurnFragment* create(IntPoint cell, int generation, pf::Node* fireParent);
  bool myInit(IntPoint cell, int generation, pf::Node* parent);
  void myAction(float dt);
  void diffusionBF(int side);
  void zephDie() override {}
  void lineDie(IntPoint cell) override { showLineDeath(cell); }

  GameData* myGD = nullptr;
  IntPoint myPoint;
  int generation = 0;
  pf::Sprite* fragmentImg = nullptr;
  int frameCount = 0;
  pf::Node* fireParent = nullptr;  // not owned: the pattern, which outlives its fires

 private:
  void goOut();
};

class Burn : public pf::Node {
 public:
  static Burn* create(pf::Point start, float distance, float angle);
  bool myInit(pf::Point start, float distance, float angle);
  void myAction(float dt);
  // The nearest held-line cell from `start`, or (-1, -1).
  static IntPoint nearestHeldLine(IntPoint start);
  void searchAndMoveOldline(IntMoveState start);

  GameData* myGD = nullptr;
  pf::Point velocity;
  int frameCount = 0;
  bool isLanded = false;

 private:
  void light(IntPoint cell, int generation);
  void end();
};

class AP_Missile15 : public AttackPattern {
 public:
  static AP_Missile15* create();
  bool myInit();
  void initParticle();
  void myAction(float dt);
  void stopMyAction() override;
  void particleRemove();

  GameData* myGD = nullptr;
  float aimAngle = 0, minAngle = 0, maxAngle = 0;
  int totalFrames = 180;
  int fireInterval = 18;
  pf::ParticleEmitter* flameEmitter = nullptr;  // a child, null once removed
  float burnDistance = 0;
  pf::Point startPosition;
  bool isStopped = false;
};
