// The bullets of the boss's attacks and of the automatic attackers.
//
//  - Mover: the one motion rule of a flying object: angle += turn (kept in -180..180), a step of
//    `speed` along (cos angle, sin angle), then turn *= turnDecay.
//  - MissileUnit: a spinning bullet; removed once its field position (own + parent's) leaves
//    x -40..360, y -40..470 (the edges stay). Armed until its one hit on the cursor's point (a box
//    of hitSize, edges included): the barrier in the easy chapters on held ground, else the kill,
//    after which it stands frozen. MissileUnit2 is the wall's bullet and moves the same way.
//  - MissileUnit3: a falling stone from (random 0..320, 480); kills in every state and chapter;
//    removed below -(hit height).
//  - SelfSpinMissile: a travelling ring of `count` bullets circling inside it; removed with them
//    once it leaves -r..320+r x -r..430+r.
//
// create() answers null when the picture cannot be had. Rendering thread only.
#pragma once

#include <string>

#include "platform/scene/sprite.h"

class GameData;

struct Mover {
  float angle = 0;  // degrees
  float speed = 0;  // points per frame
  float turn = 0;
  float turnDecay = 0;
  // The next position from `p`; call settle() after the frame's other work.
  pf::Point step(pf::Point p);
  void settle() { turn *= turnDecay; }
};

class MissileUnit : public pf::Sprite {
 public:
  static constexpr float kSpin = -2;  // degrees of the sprite per frame
  static MissileUnit* create(pf::Point position, float angle, float speed, const std::string& file,
                             pf::Size hitSize, float turn, float turnDecay);
  bool myInit(pf::Point position, float angle, float speed, const std::string& file, pf::Size hitSize,
              float turn, float turnDecay);
  void move(float dt);

  GameData* gameData = nullptr;
  Mover mover;
  pf::Size hitSize;
  float isArmed = 1.0f;
};

class MissileUnit2 : public MissileUnit {
 public:
  static MissileUnit2* create(pf::Point position, float angle, float speed, const std::string& file,
                              pf::Size hitSize, float turn, float turnDecay);
};

class MissileUnit3 : public pf::Sprite {
 public:
  static constexpr const char* kPicture = "fallingStone.png";
  static MissileUnit3* create(int kind, float speed, pf::Size hitSize);
  bool myInit(int kind, float speed, pf::Size hitSize);
  void move(float dt);

  GameData* gameData = nullptr;
  int kind = 1;
  float speed = 0;
  pf::Size hitSize;
};

class SelfSpinMissile : public pf::Node {
 public:
  static SelfSpinMissile* create(pf::Point position, pf::Point velocity, int count, float radius,
                                 const std::string& file, pf::Size hitSize);
  bool myInit(pf::Point position, pf::Point velocity, int count, float radius, const std::string& file,
              pf::Size hitSize);
  void move(float dt);

  pf::Point velocity;
  float radius = 0;
};
