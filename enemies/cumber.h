// The enemies on the field: the base Cumber and the boss MainCumber.
//
// The boss walks the empty ground at `speed` points a frame, its heading jittering by -10..+10
// degrees an attempt and stepping along (cos h, sin h). Up to 3000 attempts a frame: the field's
// edge and held ground bounce it (+-90 degrees), the line being drawn starts a shock wave there
// and, on the cursor's own cell, kills the cursor; empty ground takes the step. Held ground counts
// at most one bump a frame (none while casting); at the anger threshold (12 - (chapter - 1) mod 10
// bumps) the boss casts a crash attack ("MP_startFire" with true) and holds its casting latch until
// that charge ends. Every frame it may also draw an ordinary attack: certain once the ticks reach
// the attack rate - 1, else one chance in (rate - ticks). The chapter-1 boss never attacks.
//
// Knock-back: 3.0 points a frame along the angle, 0.1 slower each frame, at most 30 frames,
// stopped by the edge or any ground but empty (cells by rounding). Teleport: four 0.2 s steps to
// a random empty cell. Placement draws random cells; after the 3000th miss one dialog, then the
// first empty cell in scan order (x outer, y inner), and with none the boss keeps its place.
// Game over or the end of the play: nothing restarts its walk.
//
// Rendering thread only.
#pragma once

#include "platform/scene/sprite.h"
#include "play/int_geometry.h"

class GameData;

class Cumber : public pf::Node {
 public:
  virtual void createSheild() {}
  virtual void startChangeState() { schedule(pf::sel(&Cumber::changeState), 1.0f); }
  virtual void stopChangeState() { unschedule(pf::sel(&Cumber::changeState)); }
  virtual void changeState(float) {}

  bool shielded = false;
  int mainCumberState = 0;  // 0 stopped, 1 moving, 2 attacking (the boss only)
  pf::Sprite* body = nullptr;
  int heading = 0;  // degrees, 0..360
  IntPoint cell;
  pf::Sprite* shieldSprite = nullptr;
  float speed = 0;
  bool slowed = false;
  pf::Node* speedChangeEffect = nullptr;
  GameData* gameData = nullptr;
};

class MainCumber : public Cumber {
 public:
  static constexpr int kAttempts = 3000;
  static constexpr int kPlacementMisses = 3000;

  static MainCumber* create();
  ~MainCumber() override;
  bool myInit();

  // Walking: state 1, a random heading, `moving` every frame; refused in game over and after the end.
  void startMoving();
  void stopMoving();  // unscheduled, state 0
  void moving(float dt);
  void crashMapForIntPoint(IntPoint cell);

  void startSpringCumber(float angle);
  void stopSpringCumber();
  void springCumber(float dt);

  void startTeleport();
  void smaller();
  void changePosition();
  void lightSmaller();
  void endTeleport();

  // The bubble belongs to the emotion container; the boss keeps the last type shown.
  void showEmotion(int type);
  void nullmEmotion() { shownEmotion = 0; }
  void alertAction(int tag, int button) {}

  // The heading's unit step, and whether a heading shows the picture as drawn.
  static pf::Point direction(int heading);
  static bool facesAsDrawn(int heading) { return heading >= 91 && heading <= 270; }

  float springAngle = 0, springSpeed = 0;
  int springFrames = 0;
  bool isGameover = false;
  bool isFury = false;
  bool isTicking = false;
  pf::Sprite* tickingSprite = nullptr;
  pf::Sprite* teleportLight = nullptr;
  bool isSilenced = false, isCasting = false, isMovingShoot = false;
  bool canAttack = false;
  int attackRate = 0;
  int ticks = 0;
  int bumpCount = 0;
  int angerThreshold = 12;
  int shownEmotion = 0;
  pf::Sprite* sidePicture = nullptr;  // the chapter-x1 stage-1 boss's second picture

 private:
  bool mayRestart() const;
  void setFacing(bool asDrawn);
  void bounce();
  // A random empty cell (bounded, see above); false when the field has none.
  bool drawEmptyCell(IntPoint* out, const char* dialogText);
  void placeOn(IntPoint c);
  bool dialogShown_ = false;
};
