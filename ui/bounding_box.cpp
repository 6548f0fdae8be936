/*
 * Centres four bar sprites on the rectangle's edges and returns the node autoreleased, so a caller
 * that keeps it must retain it or give it a parent.
 */
#include "ui/bounding_box.h"

#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

namespace {

void addBar(pf::Node* parent, pf::Size size, pf::Point anchor, pf::Point at) {
  pf::Sprite* bar = pf::Sprite::create("whitePaper.png", pf::Rect{{0, 0}, size});
  if (!bar) return;
  bar->setColor({255, 0, 0});
  bar->setAnchor(anchor);
  bar->setPosition(at);
  parent->addChild(bar);
}

}  // namespace

BoundingBox* BoundingBox::create(pf::Rect rect, int thickness) {
  auto* b = new BoundingBox;
  if (!b->myInit(rect, thickness)) {
    delete b;
    return nullptr;
  }
  return static_cast<BoundingBox*>(b->autorelease());
}

bool BoundingBox::myInit(pf::Rect rect, int thickness) {
  const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  const float t = static_cast<float>(thickness);
  const float h2 = static_cast<float>(thickness / 2);
  // With h = 100 and t = 4 a side bar runs from y - 2 to y + 102, covering the corners it shares
  // with the top and bottom bars.
  addBar(this, {t, h + t}, {0.5f, 0}, {x, y - h2});      // left
  addBar(this, {t, h + t}, {0.5f, 0}, {x + w, y - h2});  // right
  addBar(this, {w + t, t}, {0, 0.5f}, {x - h2, y + h});  // top
  addBar(this, {w + t, t}, {0, 0.5f}, {x - h2, y});      // bottom
  return true;
}
