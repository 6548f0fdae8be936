// Code 10, the targeted lasers: `AP_Missile10` sets a `Targeting` crosshair on the cursor's point
// every 12 frames up to frame 120, then fires a `TG_Shoot` at the oldest mark every 6 frames up to
// frame 180 and ends (the slot and the boss freed once). A shot leaves the boss 105 to 135 degrees
// to one side of its mark, bends onto it in a second streak and explodes there; in the blast's
// frames 31 to 39 it kills a cursor within 4 points of it on both axes, on held ground too.
// A hit on the boss stops the aiming and firing early: unfired marks vanish, shots in flight strike.
// Rendering thread only.
#pragma once

#include <deque>

#include "enemies/attack_pattern.h"
#include "platform/scene/sprite.h"

class Targeting : public pf::Sprite {
 public:
  static Targeting* create();
  void myRotate(float dt);
  float spin = 5;
};

class TG_Shoot : public pf::Node {
 public:
  static TG_Shoot* create(Targeting* marker, pf::Point start);
  void move(float dt);

  Targeting* marker = nullptr;  // a child of the pattern until the blast
  pf::Size shotSize{8, 8};
  int laserKind = 1;
  pf::Point startPoint, targetPoint;
  int firstFrames = 20;
  float firstGrowth = 2.0f, firstMaxScale = 10.0f;
  pf::Point firstVelocity;
  int secondFrames = 10;
  float secondGrowth = 4.0f, secondMaxScale = 30.0f;
  pf::Point secondVelocity;
  int blastFrames = 10;
  int frameCounter = 0;
  pf::Sprite* firstStreak = nullptr;
  bool firstShrinking = false;
  pf::Sprite* secondStreak = nullptr;
  bool secondShrinking = false;
  pf::Sprite* blastSprite = nullptr;
  float launchAngle = 0;
};

class AP_Missile10 : public AttackPattern {
 public:
  static AP_Missile10* create(pf::Point origin);
  void myAction(float dt);
  void stopMyAction() override;

  pf::Point origin;
  int aimFrames = 120, markerInterval = 12, fireFrames = 60, fireInterval = 6;
  pf::Size shotSize{8, 8};
  std::deque<Targeting*> markers;  // children, oldest first
};
