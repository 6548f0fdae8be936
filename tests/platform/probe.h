// Small nodes that write what happens to them into one shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/layer.h"
#include "platform/scene/node.h"

namespace probe {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// A node with a name whose members note their calls, with the frame they ran in.
struct Probe : pf::Node {
  std::string name;
  int ticks = 0;
  static Probe* make(const std::string& n);
  void tick(float dt);
  void call();
  void callWithNode(pf::Node* n);
  void callWithObject(pf::Object* o);
};

// A layer that claims touches (or not) and notes every event.
struct TouchProbe : pf::Layer {
  std::string name;
  int priority = 0;
  bool swallows = false;
  bool claims = true;
  std::vector<std::string> seen;
  static TouchProbe* make(const std::string& n, int priority, bool swallows, bool claims = true);
  void registerTouches() override;
  bool touchBegan(pf::Touch& t) override;
  void touchMoved(pf::Touch& t) override;
  void touchEnded(pf::Touch& t) override;
  void touchCancelled(pf::Touch& t) override;
  std::function<void()> onBegan;  // runs inside touchBegan
};

}  // namespace probe
