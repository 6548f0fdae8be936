// The boss's casting before an attack, and the HUD's warning banner.
//
// A charge runs `chargeFrames` steps of `charging` and ends exactly once: completed (the done
// callback) or cancelled by the dispatcher on a hit (the cancel callback). Either way it stops its
// own looped casting sound, sends "MP_removeChargeInArray" with itself and leaves the tree.
//  - ChargeNode: particles drawn in toward the boss ("sound_casting_attack.m4a").
//  - SpecialChargeNode: a ring spinning ever faster ("sound_casting_option.m4a").
//  - CrashChargeNode: two CCN_InnerNode streaks a frame rushing in to the moving boss
//    ("sound_casting_crash.m4a"); "UI_showWarning" at its start and "CP_setCasting" false at
//    either end. It stops only its own loop: other sounds play on.
// Callbacks are (target, member) pairs held without a reference; a missing one is skipped.
// Rendering thread only.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"

class GameData;
namespace pf {
class ParticleEmitter;
}

class ChargeParent : public pf::Node {
 public:
  virtual void cancelCharge() {}
  void removeSelf();
  bool isEnded() const { return ended_; }

  GameData* gameData = nullptr;
  pf::Point chargePoint;
  int chargeFrames = 60;
  pf::Callback<> tickCallback, doneCallback, cancelCallback;
  int chargeCount = 0;

 protected:
  bool setUp(pf::Point point, int frames, pf::Callback<> tick, pf::Callback<> done, pf::Callback<> cancel);
  // Marks the end; false when the charge has already ended.
  bool end();

 private:
  bool ended_ = false;
};

class ChargeNode : public ChargeParent {
 public:
  static constexpr const char* kSound = "sound_casting_attack.m4a";
  static ChargeNode* create(pf::Point point, int frames, pf::Object* tickTarget, pf::SelVoid tick,
                            pf::Object* doneTarget, pf::SelVoid done, pf::Object* cancelTarget,
                            pf::SelVoid cancel);
  void setChargeColor(pf::Color4F colour);
  void startCharge();
  void charging(float dt);
  void cancelCharge() override;

  pf::ParticleEmitter* particle = nullptr;
};

class SpecialChargeNode : public ChargeParent {
 public:
  static constexpr const char* kSound = "sound_casting_option.m4a";
  static SpecialChargeNode* create(pf::Point point, int frames, pf::Object* tickTarget, pf::SelVoid tick,
                                   pf::Object* doneTarget, pf::SelVoid done, pf::Object* cancelTarget,
                                   pf::SelVoid cancel);
  void setChargeColor(pf::Color4F colour);
  void startCharge();
  void charging(float dt);
  void cancelCharge() override;

  float rotateSpeed = 0;  // degrees per second
  float rotateStep = 0;   // added every frame
  pf::ParticleEmitter* particle = nullptr;
};

class CrashChargeNode : public ChargeParent {
 public:
  static constexpr const char* kSound = "sound_casting_crash.m4a";
  static CrashChargeNode* create(pf::Point point, int frames, pf::Object* tickTarget, pf::SelVoid tick,
                                 pf::Object* doneTarget, pf::SelVoid done, pf::Object* cancelTarget,
                                 pf::SelVoid cancel);
  void startCharge();
  void charging(float dt);
  void cancelCharge() override;

  pf::Color4F chargeColour{1, 1, 1, 1};

 private:
  void addInnerNode();
};

// One streak of a crash charge: 10 frames from d points out in to the charge's centre.
class CCN_InnerNode : public pf::Sprite {
 public:
  static constexpr const char* kPicture = "crash_charge.png";
  static CCN_InnerNode* create(pf::Point centre, float d, int degrees);
  void move(float dt);

  pf::Point stepVector;
  int lifeFrames = 10;
  int innerCount = 0;
  float scaleStep = 0.06f;
};

// The banner of a crash charge: in from the right, four blinks, out to the left, gone.
class Warning : public pf::Sprite {
 public:
  static constexpr const char* kPicture = "attack_warning.png";
  static Warning* create();
  bool myInit();
  void startAction();
  void selfRemove();
  // The HUD's maker: a started banner, or null.
  static pf::Node* make();
};
