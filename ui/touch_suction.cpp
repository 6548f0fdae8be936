/*
 * Dims the 320 x 480 screen, plays a looping loading picture with a text, and claims touches until
 * removeSelf. init builds the pieces and enables touch last; registerTouches puts the layer in the
 * dispatcher at kPriority.
 */
#include "ui/touch_suction.h"

#include <vector>

#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

TouchSuction* TouchSuction::create() {
  return pf::createWith<TouchSuction>();
}

bool TouchSuction::init() {
  if (!pf::Layer::init()) return false;

  // Missing pictures leave the overlay bare; it still holds the touches.
  if (pf::Sprite* shade = pf::Sprite::create("whitePaper.png", pf::Rect{{0, 0}, {320, 480}})) {
    shade->setColor({0, 0, 0});
    // 170 of 255 lets about a third of the scene's light through.
    shade->setOpacity(170);
    shade->setPosition(160, 240);
    addChild(shade);
  }

  const pf::Point spinnerAt{145, 240};
  if (pf::Texture* t = pf::TextureCache::shared().add("loading_animation.png")) {
    const pf::Size frame{140, 125};
    if (pf::Sprite* spinner = pf::Sprite::createWithTexture(t, pf::Rect{{0, 0}, frame})) {
      std::vector<pf::Frame*> frames;
      // Five frames cut from one sheet, three in the first row and two in the second; at 0.1 s
      // each, a round takes 0.5 s.
      for (pf::Point o : {pf::Point{0, 0}, {140, 0}, {280, 0}, {0, 125}, {140, 125}})
        frames.push_back(pf::Frame::create(t, pf::Rect{o, frame}));
      spinner->setPosition(spinnerAt);
      spinner->runAction(
          pf::RepeatForever::create(pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f))));
      addChild(spinner);
    }
  }

  if (pf::Sprite* text = pf::Sprite::create("loading_text.png")) {
    text->setPosition(spinnerAt + pf::Point{23, -70});
    addChild(text);
  }

  setTouchEnabled(true);
  return true;
}

bool TouchSuction::touchBegan(pf::Touch& /*touch*/) {
  return true;
}

void TouchSuction::registerTouches() {
  pf::Director::shared()->touches().add(this, kPriority, true);
}

void TouchSuction::removeSelf() {
  // Touch goes off first, because leaving the parent may release the last hold on this object.
  setTouchEnabled(false);
  removeFromParent(true);
}
