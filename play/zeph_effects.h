// What the cursor wears: the one stop effect (stun, freeze or sleep), the confusion, the barrier
// flash and the speed marker. The effects themselves belong to the enemies and the pets; the cursor
// only knows these bases and builds the effects through the makers their owners install, so a
// play without them still runs (a create message with no maker does nothing).
#pragma once

#include "platform/scene/node.h"

class Zeph;

enum class StopEffectKind { hammer, fog, sleep };

// A stop effect: a child of the cursor that stuns it when its hit lands.
class StopEffects : public pf::Node {
 public:
  virtual StopEffectKind kind() const = 0;
  // The first swing, growth or wait that ends in the hit (the stun callback).
  virtual void startAction() = 0;
  // A repeated attack of the same kind: a short extra picture, no second stun.
  virtual void replay() = 0;
  // Sends "Zeph_resetStopEffects" and removes the node with clean-up.
  virtual void selfRemove() = 0;
};

// The confusion: reverses the controls when its hit lands and stays until "Zeph_reverseOff".
class ChaosEffect : public pf::Node {
 public:
  // Called 1.0 s after creation: the reverse callback and the lasting picture.
  virtual void afterAction() = 0;
  // A repeated attack: rings again for a while.
  virtual void showCircle() = 0;
};

// Builders of the effects, given the cursor; each answers an autoreleased node, or null.
struct ZephEffectMakers {
  StopEffects* (*hammer)(Zeph* target) = nullptr;
  StopEffects* (*fog)(Zeph* target) = nullptr;
  StopEffects* (*sleep)(Zeph* target) = nullptr;
  ChaosEffect* (*chaos)(Zeph* target) = nullptr;
  pf::Node* (*barrier)() = nullptr;               // the barrier flash, already running
  pf::Node* (*speedMarker)(bool fast) = nullptr;  // the speed-change marker, already started
};

// The process's makers; the owners of the effects fill them in.
ZephEffectMakers& zephEffectMakers();
