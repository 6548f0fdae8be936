// Code 18's numbered balls and the ticking mode's bombs.
//
//  - ThreeCushion: rolls `speed` points a frame over empty ground (cells by rounding); every
//    contact with anything else (held ground, the line, the field's edge) costs one from its count
//    and bounces it; at the last it explodes and breaks a disc (radius 8, or 14 when big). Walled
//    in on its four sides (held, or off the play area), it vanishes and the player fires two
//    missiles.
//  - AP_Missile18: its balls; removed with the last of them.
//  - TickingTimeBomb: counts down from 9 over 540 frames, then breaks a disc of radius 20; with no
//    empty side neighbour in the play area it is defused and vanishes. Lives in the dispatcher's
//    bomb list, which takes one bomb per cell.
//
// Rendering thread only.
#pragma once

#include "enemies/attack_pattern.h"
#include "enemies/crash_map_object.h"
#include "platform/base/containers.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"

class ThreeCushion : public CrashMapObject {
 public:
  static ThreeCushion* create(pf::Point position, float speed, int cushions, bool isBig);
  bool myInit(pf::Point position, float speed, int cushions, bool big);
  void myAction(float dt);
  pf::Point getAfterPosition(pf::Point p, int angle) const;
  pf::Point judgeAnglePoint(pf::Point p);
  void stopMyAction();
  void crashMap();
  void initParticle();
  void selfRemove();
  void zephDie() override {}
  void lineDie(IntPoint cell) override { showLineDeath(cell); }
  // The tint of the count's colour.
  static pf::Color3B tintFor(int count);
  bool hasExploded() const { return exploded_; }

  GameData* myGD = nullptr;
  float speed = 0;
  int moveAngle = 0;
  pf::Sprite* mainImg = nullptr;  // a child, null once removed
  pf::Sprite* colorImg = nullptr;
  pf::DigitLabel* numberLabel = nullptr;
  int cushionCount = 0;
  bool isBig = false;

 private:
  bool openAt(pf::Point p) const;  // the rounded cell is empty ground of the play area
  void showCount();
  pf::Point ballPosition_;
  bool exploded_ = false;
};

class AP_Missile18 : public AttackPattern {
 public:
  static AP_Missile18* create(pf::Point position, float speed, int count, int cushions, bool isBig);
};

class TickingTimeBomb : public CrashMapObject {
 public:
  static TickingTimeBomb* create(IntPoint cell, pf::Array* bombs);
  bool myInit(IntPoint cell, pf::Array* bombs);
  void myAction(float dt);
  void crashMap();
  void initParticle();
  void selfRemove();
  void zephDie() override {}
  void lineDie(IntPoint cell) override { showLineDeath(cell); }

  GameData* myGD = nullptr;
  IntPoint myPoint;
  int tickingFrame = 540;
  int frameCount = 0;
  pf::Sprite* mainImg = nullptr;  // a child, null once removed
  pf::DigitLabel* numberLabel = nullptr;
  pf::Array* tickingBombArray = nullptr;  // the dispatcher's, not owned

 private:
  void leaveList();
};
