// The bullet attacks, codes 0 to 5, 8, 9 and 35. Angles are degrees, counter-clockwise from +x;
// "the aim" is the angle from the pattern's position to the cursor's point at that moment.
//
//   0  one aimed bullet (speed 1.8, 6 x 6)            5  as 2, each bullet turning 1.5 (decay 0.995)
//   1  a travelling ring of orbiting bullets          8  a wall of `count` bullets across the aim,
//   2  a ring of `count` straight bullets                spaced 2w from +count*w to -(count-2)*w
//   3  aimed shots every `interval` frames            9  a falling stone every `interval` frames for
//      for `totalFrames` (interruptible)                 300 frames, a looped rock sound (interruptible)
//   4  fans of `count` at aim - spread/2 + i*spread/count   35 a stream from the boss's cell: every 5
//      every `interval` frames (interruptible)            frames +10 degrees, 300 frames (keep slot)
//
// Patterns 3, 4 and 9 end through finish() (timed out or stopMyAction): the ing slot is released and
// the boss resumes, once; bullets already fired fly on. Each pattern removes itself once its last
// bullet has gone. Rendering thread only.
#pragma once

#include <string>

#include "enemies/attack_pattern.h"
#include "platform/base/geometry.h"

class AP_Missile0 : public AttackPattern {
 public:
  static AP_Missile0* create(pf::Point position, const std::string& file);
};

class AP_Missile1 : public AttackPattern {
 public:
  static AP_Missile1* create(pf::Point position, pf::Point velocity, int count, float radius,
                             const std::string& file, pf::Size hitSize);
};

class AP_Missile2 : public AttackPattern {
 public:
  static AP_Missile2* create(pf::Point position, int count, float speed, const std::string& file,
                             pf::Size hitSize);
};

class AP_Missile5 : public AttackPattern {
 public:
  static AP_Missile5* create(pf::Point position, int count, float speed, const std::string& file,
                             pf::Size hitSize);
};

class AP_Missile3 : public AttackPattern {
 public:
  static AP_Missile3* create(pf::Point position, int totalFrames, int interval, float speed,
                             const std::string& file, pf::Size hitSize);
  void myAction(float dt);
  void stopMyAction() override;

  pf::Point position;
  int totalFrames = 0, interval = 1;
  float speed = 0;
  std::string fileName;
  pf::Size hitSize;
};

class AP_Missile4 : public AttackPattern {
 public:
  static AP_Missile4* create(pf::Point position, int totalFrames, int interval, int count, float spread,
                             float speed, const std::string& file, pf::Size hitSize);
  void myAction(float dt);
  void stopMyAction() override;

  pf::Point position;
  int totalFrames = 0, interval = 1, count = 0;
  float baseAngle = 0, spread = 0, speed = 0;
  std::string fileName;
  pf::Size hitSize;
};

class AP_Missile8 : public AttackPattern {
 public:
  static AP_Missile8* create(pf::Point position, int count, float speed, const std::string& file,
                             pf::Size hitSize);
};

class AP_Missile9 : public AttackPattern {
 public:
  static constexpr const char* kSound = "sound_rock_falling.mp3";
  static AP_Missile9* create(int interval, float speed, pf::Size hitSize);
  void myAction(float dt);
  void stopMyAction() override;

  int totalFrames = 300, interval = 1, stoneKind = 1;
  float speed = 0;
  pf::Size hitSize;
};

class AP_Missile35 : public AttackPattern {
 public:
  static AP_Missile35* create(const std::string& file);
  void framing(float dt);
  void stopFraming();

  int totalFrames = 300, interval = 5, angleStep = 10, angle = 0;
  float speed = 1.8f;
  std::string fileName;
  pf::Size hitSize{6, 6};
};

// The bullet picture of a chapter: "chapter%d_basic_missile_%d.png", the second number 1 or 2 at
// random (one lrand48()).
std::string bulletPicture(int chapter);
