// Codes 11, 14 and 12: thrown objects that break a block of cells along their flight, and the
// satellite beam that retraces the cursor's path 120 frames late, breaking an ellipse every frame.
//
//  - ThrowObject: 2 points a frame along its angle, spinning; each time it has moved more than its
//    block's width or height (points against cells, as plain numbers) it breaks the block under
//    itself (rows outer, columns inner); gone outside x -30..350, y -30..460.
//  - AP_Missile11 / AP_Missile14: one object, or a fan of them; the pattern ends at once and is
//    removed with its last object.
//  - AP_Missile12: the boss stands; a marker follows the cursor for 120 frames, then the beam
//    visits the cursor's positions in order, one a frame, until they run out (frame 421).
//
// Rendering thread only.
#pragma once

#include <deque>

#include "enemies/attack_pattern.h"
#include "enemies/crash_map_object.h"
#include "platform/scene/sprite.h"

class ThrowObject : public CrashMapObject {
 public:
  static ThrowObject* create(pf::Point start, int throwType, float angle, IntSize crashSize);
  bool myInit(pf::Point start, int type, float angle, IntSize size);
  void myAction(float dt);
  void zephDie() override {}
  void lineDie(IntPoint cell) override { showLineDeath(cell); }

  GameData* myGD = nullptr;
  int throwType = 0;
  int spin = 0;
  IntSize crashSize;
  pf::Point velocity;
  pf::Sprite* throwImg = nullptr;  // a child, or null
  pf::Point lastCrashPosition;
};

class AP_Missile11 : public AttackPattern {
 public:
  // Code 11 (one object of type 1) and, with a count, code 14 (a fan of type 11).
  static AP_Missile11* create(pf::Point start, IntSize crashSize);
  void stopMyAction() override;
  GameData* myGD = nullptr;

 protected:
  void launch(pf::Point start, int type, float angle, IntSize size);
};

class AP_Missile14 : public AP_Missile11 {
 public:
  static AP_Missile14* create(pf::Point start, IntSize crashSize, int count);
};

class SatelliteBeam : public CrashMapObject {
 public:
  static SatelliteBeam* create(pf::Point position, int beamType);
  bool myInit(pf::Point position, int type);
  void beamSetPosition(pf::Point p);
  void fallingStar(float dt);
  void zephDie() override {}
  void lineDie(IntPoint cell) override { showLineDeath(cell); }

  pf::Sprite* mainImg = nullptr;
  pf::Sprite* waveImg = nullptr;
  int beamType = 1;
};

class SB_FallStar : public pf::Node {
 public:
  static SB_FallStar* create(int beamType);
  bool myInit(int beamType);
  void falling(float dt);

  pf::Sprite* starImg = nullptr;
  int spin = 0;
  float fallSpeed = 0;
  float fallAcceleration = 0.098f;
};

class AP_Missile12 : public AttackPattern {
 public:
  static AP_Missile12* create();
  bool myInit();
  void myAction(float dt);
  void stopMyAction() override;

  GameData* myGD = nullptr;
  int beamType = 1;
  int delayFrames = 120;
  int beamFrames = 180;
  std::deque<pf::Point> trail;
  pf::Sprite* targetingImg = nullptr;  // children, null once removed
  pf::Sprite* wifiImg = nullptr;
  SatelliteBeam* beam = nullptr;

 private:
  void moveTo(pf::Point p);
};
