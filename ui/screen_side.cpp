/*
 * Compares the frame's height-to-width ratio with the 1.5 of the design area and hangs one
 * picture, used twice, outside the two edges that have a margin.
 */
#include "ui/screen_side.h"

#include "platform/app/director.h"
#include "platform/app/view.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

namespace {

void addSide(pf::Node* parent, const char* file, pf::Point anchor, pf::Point at, float rotation) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return;
  s->setAnchor(anchor);
  s->setPosition(at);
  s->setRotation(rotation);
  parent->addChild(s);
}

}  // namespace

ScreenSide* ScreenSide::create() {
  return pf::createWith<ScreenSide>();
}

bool ScreenSide::init() {
  pf::View* view = pf::Director::shared()->view();
  if (!view) return true;
  pf::Size frame = view->frameSize();
  // Guards the division below; init still succeeds, without pictures.
  if (frame.width <= 0) return true;
  float r = frame.height / frame.width;
  if (r > 1.5f) {
    // The anchor is on the picture's inner edge, so turning it by 180 degrees makes it extend
    // below y 0.
    addSide(this, "screen_side_top.png", {0.5f, 0}, {160, 0}, 180);
    addSide(this, "screen_side_top.png", {0.5f, 0}, {160, 480}, 0);
  } else if (r < 1.5f) {
    addSide(this, "screen_side_left.png", {1, 0.5f}, {0, 240}, 0);
    addSide(this, "screen_side_left.png", {1, 0.5f}, {320, 240}, 180);
  }
  return true;
}
