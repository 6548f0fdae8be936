// Layers: screen-sized nodes that take targeted touches and the back key while on the stage.
#pragma once

#include "platform/base/geometry.h"
#include "platform/input/keys.h"
#include "platform/input/touch.h"
#include "platform/scene/node.h"

namespace pf {

// A layer with touches enabled registers in onEnter (through registerTouches, which picks the
// priority and swallowing) and unregisters in onExit; switching touches while on the stage
// registers or unregisters at once. The back key works the same way.
class Layer : public Node, public TouchHandler, public BackKeyHandler {
 public:
  static Layer* create();
  ~Layer() override;
  bool init() override;  // the win size, turning about its centre, placed by its lower-left corner

  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  virtual void registerTouches();  // default: priority 0, not swallowing
  bool touchBegan(Touch&) override { return false; }

  void setBackKeyEnabled(bool on);
  bool isBackKeyEnabled() const { return backKeyEnabled_; }
  void onBackKey() override {}

  void onEnter() override;
  void onExit() override;

 private:
  void unregisterTouches();
  bool touchEnabled_ = false;
  bool backKeyEnabled_ = false;
};

class ColorLayer : public Layer {
 public:
  static ColorLayer* create(Color4B color, float w, float h);
  virtual bool initWithColor(Color4B color, float w, float h);  // anchor (0, 0)

  void setOpacity(uint8_t o) override { color_.a = o; }
  uint8_t opacity() const override { return color_.a; }
  void setColor(Color3B c) override { color_.r = c.r, color_.g = c.g, color_.b = c.b; }
  Color3B color() const override { return {color_.r, color_.g, color_.b}; }
  void draw(Renderer& r) override;

 private:
  Color4B color_{0, 0, 0, 0};
};

}  // namespace pf
