/*
 * Cycles the dots of the bubble from a single frame counter, keeping them as tagged children so
 * that the end of a cycle can find and remove them.
 */
#include "enemies/silence_effect.h"

#include "platform/scene/made.h"

SilenceEffect* SilenceEffect::create() {
  return pf::made<SilenceEffect>([](SilenceEffect& s) { return s.initWithFile("silence_effect_main.png"); });
}

void SilenceEffect::start() {
  frames = 0;
  schedule(pf::sel(&SilenceEffect::myAction));
}

void SilenceEffect::myAction(float) {
  frames += 1;
  static constexpr struct {
    int frame;
    float x;
    int tag;
  } kDots[3] = {{20, 7, 1}, {40, 14, 2}, {60, 21, 3}};
  for (const auto& d : kDots)
    if (frames == d.frame)
      if (pf::Sprite* dot = pf::Sprite::create("silence_effect_dot.png")) {
        dot->setPosition(d.x, 11);
        addChild(dot, 1, d.tag);
      }
  if (frames < 110) return;
  for (const auto& d : kDots) removeChildByTag(d.tag, true);
  // The next call counts as frame 1, so a cycle lasts 110 calls.
  frames = 0;
}
