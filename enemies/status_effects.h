// What the attacks put on the cursor, as children of it: the stop effects (stun `StunHammer`,
// freeze `IceFog`, sleep `Sleep`), the confusion `Chaos`, the ring emitter `CircleCreater` with its
// rings `CircleNode`, and the barrier flash `MissileBarrier`.
//
// A stop effect calls the cursor's stun callback once, when its hit lands (the hammer's first swing
// or the fog's growth after 0.3 s, the sleep after 1.0 s); a replay only shows a short extra picture.
// Its selfRemove sends "Zeph_resetStopEffects" and removes it with clean-up. The confusion calls the
// reverse callback 1.0 s after creation (the cursor runs that delay) and stays until
// "Zeph_reverseOff". A ring emitter adds a shrinking ring every 12 frames until stopped and goes
// once its last ring is gone.
//
// installStatusEffects() gives the cursor these makers (play/zeph_effects.h).
// Rendering thread only.
#pragma once

#include <vector>

#include "platform/scene/sprite.h"
#include "play/zeph_effects.h"

class GameData;

using ZephCallback = void (Zeph::*)();

void installStatusEffects();

class CircleNode : public pf::Sprite {
 public:
  static CircleNode* create(pf::Color3B colour);
  void selfRemove();
};

class CircleCreater : public pf::Node {
 public:
  static constexpr int kPeriod = 12;
  static CircleCreater* create(int colour);  // r + 256 g + 65536 b
  void createFraming(float dt);
  void stop();  // no more rings; the emitter goes after its last
  void selfRemoveSchedule(float dt);
  pf::Color3B colour;
  int period = kPeriod;
  int frameCount = 0;
};

class StunHammer : public StopEffects {
 public:
  static StunHammer* create(Zeph* target, ZephCallback callback);
  bool myInit(Zeph* target, ZephCallback callback);
  StopEffectKind kind() const override { return StopEffectKind::hammer; }
  void startAction() override;
  void replay() override { showHammer(); }
  void selfRemove() override;
  void afterAction();
  void showHammer();
  void deleteTempHammer();

  pf::Sprite* hammerPicture = nullptr;
  Zeph* target = nullptr;
  ZephCallback callback = nullptr;
  pf::Sprite* starPicture = nullptr;

 private:
  std::vector<pf::Sprite*> tempHammers_;
};

class IceFog : public StopEffects {
 public:
  static IceFog* create(Zeph* target, ZephCallback callback);
  bool myInit(Zeph* target, ZephCallback callback);
  StopEffectKind kind() const override { return StopEffectKind::fog; }
  void startAction() override;  // the fog grows in 0.3 s, then afterAction
  void replay() override { showFog(); }
  void selfRemove() override;
  void afterAction();
  void showFog();
  void deleteFog();

  GameData* gameData = nullptr;
  Zeph* target = nullptr;
  ZephCallback callback = nullptr;
  pf::Sprite* fogPicture = nullptr;
  pf::Sprite* icePicture = nullptr;
};

class Sleep : public StopEffects {
 public:
  static Sleep* create(Zeph* target, ZephCallback callback);
  StopEffectKind kind() const override { return StopEffectKind::sleep; }
  void startAction() override;  // 1.0 s, then afterAction
  void replay() override { showCircle(); }
  void selfRemove() override;
  void afterAction();
  void showCircle();
  void deleteCircle();  // stops the oldest replay's emitter

  GameData* gameData = nullptr;
  Zeph* target = nullptr;
  ZephCallback callback = nullptr;
  CircleCreater* rings = nullptr;
  pf::Sprite* zzzPicture = nullptr;

 private:
  std::vector<CircleCreater*> replayRings_;
};

class Chaos : public ChaosEffect {
 public:
  static Chaos* create(Zeph* target, ZephCallback callback);
  void afterAction() override;
  void showCircle() override;
  void deleteCircle();

  Zeph* target = nullptr;
  ZephCallback callback = nullptr;
  CircleCreater* rings = nullptr;
  pf::Sprite* chaosPicture = nullptr;

 private:
  std::vector<CircleCreater*> replayRings_;
};

class MissileBarrier : public pf::Sprite {
 public:
  static MissileBarrier* create();
  bool myInit();
  void selfRemove();
};
