// The boss's minions. A minion walks the empty ground like the boss (speed 0.7..1.1 points a
// frame by chapter, halved while slowed), bouncing off the edge and held ground; the line being
// drawn starts a shock wave where it touches it and, on the cursor's own cell, kills the cursor.
// Enclosed (its cell and four side neighbours all non-empty) it becomes the player's volley
// ("MP_createZephMissile" kind, 4, 1.2) and leaves. A hit takes its shield, or takes life by the
// element correlation of its kind and knocks it back (1.8 points a frame, 0.1 slower a frame, at
// most 30 frames, cells by rounding). The self-bomb reddens for 60 frames, then crashes the
// 665-cell disc (no emotion counts) and leaves 0.5 s later; a hit in the countdown defuses it.
//
// Every way off the field sends "CP_removeSubCumber" first. Rendering thread only.
#pragma once

#include "enemies/cumber.h"

class Emotion;

class SubCumber : public Cumber {
 public:
  static constexpr int kAttempts = 3000;
  static constexpr int kPlacementMisses = 3000;
  static constexpr int kBombFrames = 60;

  static SubCumber* create();  // a random empty cell
  static SubCumber* create(IntPoint cell);
  ~SubCumber() override;
  bool myInit();
  bool myInit(IntPoint cell);

  void startMoving();  // state 1, a random heading, `moving` every frame
  void stopMoving();
  void moving(float dt);
  void decreaseLife(float damage, float angle);
  void startSpringCumber(float angle);
  void springCumber(float dt);
  void startSelfBomb();
  void selfBomb(float dt);
  void selfRemove();
  void crashMapForIntPoint(IntPoint cell);
  void createSheild() override;
  void loseSheild();
  void setGameover();

  void showEmotion(int type);
  void nullmEmotion();
  void alertAction(int, int) {}

  int life = 0;
  int selfBombFrames = 0;
  bool isBombing = false;
  int kind = 0;
  int type = 0;
  int springFrames = 0;
  float springAngle = 0;
  double springSpeed = 0;
  bool isGameover = false;
  Emotion* emotion = nullptr;  // a child, or none

 private:
  bool setUp();
  void leave();  // off the list and off the field
  void stopSpring();
  void setFacing(bool asDrawn);
  void bounce();
  static pf::Point direction(int heading);
  bool dialogShown_ = false;
};
