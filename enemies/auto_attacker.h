// The boss's automatic attackers: a basic shot from the centre of the boss's recorded cell every
// interval frames, skipped (the count starts again) while the cursor's cell centre is within 80
// points. One kind per pair of chapters, each with its own shot and intervals by chapter parity
// and stage; chapter 1 stages 1 and 2 have none. Started at GO and by silence's end, stopped by
// silence and for good by game over. Rendering thread only.
#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/node.h"

class GameData;

class AutoAttacker : public pf::Node {
 public:
  static constexpr float kSpeed = 1.2f;
  static constexpr float kMinDistance = 80;

  // The stage's kind for the selected chapter and stage, or null when it has none.
  static AutoAttacker* createForStage();
  virtual void stopFraming();
  virtual void startFraming();
  void framing(float dt);

  int interval = 0;
  int frames = 0;
  int chapter = 0;
  int shots = 0;  // shots made

 protected:
  bool setUp(int kind);  // 1..5
  // One shot from the boss's cell centre `from`; `cursor` is the cursor's cell centre.
  virtual void shoot(pf::Point from, pf::Point cursor) = 0;
  GameData* gameData_ = nullptr;
};

class AutoATK1 : public AutoAttacker {
 public:
  static AutoATK1* create();
  void shoot(pf::Point from, pf::Point cursor) override;
};

class AutoATK2 : public AutoAttacker {
 public:
  static AutoATK2* create();
  void startFraming() override;
  void shoot(pf::Point from, pf::Point cursor) override;
  int spiralAngle = 0;
};

class AutoATK3 : public AutoAttacker {
 public:
  static AutoATK3* create();
  void shoot(pf::Point from, pf::Point cursor) override;
};

class AutoATK4 : public AutoAttacker {
 public:
  static AutoATK4* create();
  void shoot(pf::Point from, pf::Point cursor) override;
};

class AutoATK5 : public AutoAttacker {
 public:
  static AutoATK5* create();
  void shoot(pf::Point from, pf::Point cursor) override;
};
