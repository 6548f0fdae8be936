/*
 * Layers tie the director's touch and back key dispatch to a node's time on the stage. Two flags
 * record what the owner wants, and registration follows them only while the layer runs: onEnter
 * adds what is enabled, onExit takes it back, and the setters act at once on a running layer.
 * ColorLayer adds a filled rectangle with a size of its own.
 */
#include "platform/scene/layer.h"

#include "platform/app/director.h"
#include "platform/render/renderer.h"

namespace pf {

Layer* Layer::create() {
  return createWith<Layer>();
}

// Asks for the existing director and skips the removal when there is none, instead of going
// through shared() during teardown.
Layer::~Layer() {
  if (Director* d = Director::existing()) {
    d->touches().remove(this);
    d->backKey().remove(this);
  }
}

bool Layer::init() {
  setContentSize(Director::shared()->winSize());
  setAnchor({0.5f, 0.5f});
  setIgnoreAnchorForPosition(true);
  return true;
}

void Layer::registerTouches() {
  Director::shared()->touches().add(this, 0, false);
}

void Layer::unregisterTouches() {
  Director::shared()->touches().remove(this);
}

void Layer::setTouchEnabled(bool on) {
  // Setting the same value twice must not register the handler twice.
  if (on == touchEnabled_) return;
  touchEnabled_ = on;
  if (!isRunning()) return;
  if (on)
    registerTouches();
  else
    unregisterTouches();
}

void Layer::setBackKeyEnabled(bool on) {
  if (on == backKeyEnabled_) return;
  backKeyEnabled_ = on;
  if (!isRunning()) return;
  if (on)
    Director::shared()->backKey().add(this);
  else
    Director::shared()->backKey().remove(this);
}

void Layer::onEnter() {
  // Registers before Node::onEnter brings in the children, so a layer is added ahead of any layers
  // below it.
  if (touchEnabled_) registerTouches();
  if (backKeyEnabled_) Director::shared()->backKey().add(this);
  Node::onEnter();
}

void Layer::onExit() {
  if (touchEnabled_) unregisterTouches();
  if (backKeyEnabled_) Director::shared()->backKey().remove(this);
  Node::onExit();
}

ColorLayer* ColorLayer::create(Color4B color, float w, float h) {
  auto* l = new ColorLayer;
  if (!l->initWithColor(color, w, h)) {
    delete l;
    return nullptr;
  }
  return static_cast<ColorLayer*>(l->autorelease());
}

bool ColorLayer::initWithColor(Color4B color, float w, float h) {
  // Layer::init sets the window size and a centre anchor, so the lines below must come after it to
  // replace them.
  if (!Layer::init()) return false;
  color_ = color;
  setContentSize({w, h});
  setAnchor({0, 0});
  setIgnoreAnchorForPosition(false);
  return true;
}

void ColorLayer::draw(Renderer& r) {
  if (color_.a > 0) r.solidRect(Rect({0, 0}, contentSize()), color_);
}

}  // namespace pf
