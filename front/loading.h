// The loading scene every change into and out of a play passes through: it shows a loading
// picture with a hint, empties the picture caches, and 2.0 s after entering builds the scene that
// RaziDodeData's nextScene names. Also StartLoading, the waving "loading" label of the menus.
#pragma once

#include "platform/scene/layer.h"
#include "platform/scene/node.h"

namespace pf {
class Scene;
}

using SceneBuilder = pf::Scene* (*)();

class Loading : public pf::Layer {
 public:
  static constexpr float kWaitSeconds = 2.0f;

  static pf::Scene* scene();  // a new scene holding a new loading layer; null when it cannot be made
  static Loading* create();
  bool init() override;
  void onEnter() override;

  // Replaces the running scene with the one the next-scene code names. An unknown code goes to
  // chapter select, and a scene the game does not have yet goes to the title, each with a log line.
  void moveAfterScene();

  // The scene of a code, built (the same fallbacks as moveAfterScene). Never null while the title
  // can be built.
  static pf::Scene* buildScene(int code);
  // The title in place of a scene the game does not have; logs which one.
  static pf::Scene* titleInstead(const char* missing);
  // The game's own builder of a code whose scene lives in a folder above this one; the launch
  // installs it. A code without one goes to the title.
  static void installRoute(int code, SceneBuilder builder);
  // Tests stand in the builder of a code; null restores the game's own.
  static void overrideRoute(int code, SceneBuilder builder);
};

// Seven letters and three dots whose scale runs along them in a wave, one step every 0.1 s.
class StartLoading : public pf::Node {
 public:
  static constexpr int kLetters = 7;
  static constexpr int kChildren = 10;

  StartLoading() = default;
  // Builds the label and starts the wave. False when a picture cannot be had.
  bool myInit();
  void startAction();  // the wave from child 0 again
  void myAction(float dt);
  int waveIndex() const { return waveIndex_; }

 private:
  pf::Node* child(int i) const;
  int waveIndex_ = 0;
};
