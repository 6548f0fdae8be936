// Codes 16 and 17: meteors from the sky and the boss's laser.
//
//  - FallMeteor: falls 60 frames from target + (320, 320) onto its target, breaking each frame
//    the 16 x 16 block behind its cell (x outer, y inner); on landing the fringe, then the blast.
//    A kill ends the fall where it is (stopFall acts once).
//  - AP_Missile16: a meteor at frames 20, 40 and 60 on random spots; ends at frame 60 without
//    moving the boss; removed with its last meteor.
//  - AP_Missile17: the boss stands; 120 frames of charge (frames counted from 0, before the step),
//    then the beam cuts every cell whose centre lies in the rectangle (0, -20, 460, 40) of the
//    beam's frame from 30 points out, and for 180 frames kills a cursor inside that rectangle
//    measured from the boss. Its crash is the core's in the laser variant; a kill ends its work
//    (stopMySchedule) and leaves its pictures.
//
// Rendering thread only.
#pragma once

#include <string>

#include "enemies/attack_pattern.h"
#include "enemies/crash_map_object.h"
#include "platform/scene/sprite.h"

class FM_Targeting : public pf::Node {
 public:
  static FM_Targeting* create(pf::Point at);
  pf::Sprite* targetingImg = nullptr;
  float duration = 1.0f;
  float endScale = 0.7f;
  float rotation = 360;
};

class FallMeteor : public CrashMapObject {
 public:
  static FallMeteor* create(pf::Point target, const std::string& picture);
  bool myInit(pf::Point target, const std::string& picture);
  void fall(float dt);
  void stopFall();
  void initParticle();
  void selfRemove();
  void zephDie() override { stopFall(); }
  void lineDie(IntPoint cell) override {
    showLineDeath(cell);
    stopFall();
  }
  bool isFalling() const { return !stopped_; }

  GameData* myGD = nullptr;
  pf::Sprite* meteorImg = nullptr;  // a child, null once removed
  pf::Point targetPosition;
  int fallFrames = 60;
  int frameCount = 0;
  IntSize crashSize{15, 15};
  pf::Point velocity;

 private:
  pf::Point position_;  // the meteor's own position (its picture's)
  bool stopped_ = false;
};

class AP_Missile16 : public AttackPattern {
 public:
  static AP_Missile16* create();
  void myAction(float dt);
  void stopMyAction() override;

  GameData* myGD = nullptr;
  int interval = 20;
  int totalFrames = 60;
  std::string meteorImage = "meteor_stone_test.png";
};

class Lazer_Ring : public pf::Node {
 public:
  static Lazer_Ring* create(float angle, pf::Point start, pf::Point end, float startScale, float endScale,
                            int frames, pf::Color3B colour);
  void myAction(float dt);

  pf::Point velocity;
  float scaleStep = 0;
  int totalFrames = 0;
  int frameCount = 0;
  pf::Sprite* ringImg = nullptr;
};

class AP_Missile17 : public AttackPattern {
 public:
  static AP_Missile17* create();
  bool myInit();
  void myAction(float dt);
  void stopMyAction() override;
  void stopMySchedule();
  // p in the frame of a beam that leaves `center` at `angle`.
  static pf::Point spinTransform(pf::Point p, pf::Point center, float angle);
  void lineCrashMap(pf::Point start, float angle);
  void crashMapForIntPoint(IntPoint cell);
  // The rectangle holds p, edges included.
  bool hits(pf::Point p) const;

  GameData* myGD = nullptr;
  pf::Point centerPosition;
  int ringInterval = 10;
  int chargeFrames = 120;
  int beamFrames = 180;
  float beamAngle = 0;
  pf::Point direction;
  pf::Sprite* mainImg = nullptr;  // children, null until made or once removed
  int colorStep = 2;
  pf::Sprite* beadImg = nullptr;
  pf::Rect hitRect;  // empty until the beam fires
  pf::Sprite* subImg = nullptr;
  float thinningStep = 0.0058333f;

 private:
  int beadGreen_ = 255;  // green and blue of the bead, falling by colorStep a frame
  bool working_ = true;
};
