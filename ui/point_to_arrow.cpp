/*
 * Compares a target's x on a scrolled layer with the 320-wide screen and shows three blinking
 * arrows at the edge the target lies beyond. movingCheck picks the side and the two start methods
 * swap the sets. arrowState records which set is up, so repeated calls during a scroll do not
 * restart the blinking.
 */
#include "ui/point_to_arrow.h"

#include "platform/actions/actions.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

namespace {

constexpr const char* kArrow = "left_animation.png";

// One 0.6 s blink cycle, repeated forever; the three cycles are shifted so the light runs along.
pf::Action* blink(int arrow) {
  pf::TimedAction* cycle = nullptr;
  // Full brightness comes at 0 s for arrow 1, 0.1 s for arrow 2 and 0.2 s for arrow 3, so the
  // light runs toward the edge.
  switch (arrow) {
    case 1:
      cycle = pf::Sequence::create(
          {pf::FadeOut::create(0.3f), pf::Delay::create(0.2f), pf::FadeIn::create(0.1f)});
      break;
    case 2:
      cycle = pf::Sequence::create(
          {pf::FadeIn::create(0.1f), pf::FadeOut::create(0.3f), pf::Delay::create(0.2f)});
      break;
    default:
      cycle = pf::Sequence::create({pf::Delay::create(0.1f), pf::FadeIn::create(0.1f),
                                    pf::FadeOut::create(0.3f), pf::Delay::create(0.1f)});
      break;
  }
  return pf::RepeatForever::create(cycle);
}

}  // namespace

PointToArrow* PointToArrow::create() {
  return pf::createWith<PointToArrow>();
}

void PointToArrow::movingCheck() {
  if (!scrollLayer) return;
  float m = scrollLayer->position().x;
  // A layer at x = -100 shows 100 to 420: a targetX of 420 is still in view, 421 gets the
  // right-edge arrows.
  if (-m <= targetX && targetX <= 320 - m) {
    if (arrowState != 0) removeArrows();
    arrowState = 0;
  } else if (targetX < -m) {
    startRightAnimation();
  } else {
    startLeftAnimation();
  }
}

void PointToArrow::startRightAnimation() {
  if (arrowState == 1) return;
  if (arrowState == -1) removeArrows();
  showArrows(true);
  arrowState = 1;
}

void PointToArrow::startLeftAnimation() {
  if (arrowState == -1) return;
  if (arrowState == 1) removeArrows();
  showArrows(false);
  arrowState = -1;
}

void PointToArrow::removeArrows() {
  // Goes through the addresses of the fields to null them, since showArrows skips a slot that is
  // still set.
  for (pf::Sprite** a : {&arrow1, &arrow2, &arrow3}) {
    if (*a) removeChild(*a, true);
    *a = nullptr;
  }
}

void PointToArrow::showArrows(bool atLeftEdge) {
  pf::Sprite** arrows[] = {&arrow1, &arrow2, &arrow3};
  for (int i = 0; i < 3; ++i) {
    pf::Sprite*& a = *arrows[i];
    if (a) continue;
    a = pf::Sprite::create(kArrow);
    if (!a) continue;
    float w = a->contentSize().width;
    float k = static_cast<float>(3 - i);  // arrow 1 lies farthest from the edge
    a->setFlipX(atLeftEdge);
    a->setPosition(atLeftEdge ? k * w : 320 - k * w, 240);
    // Arrow 1 starts opaque because its cycle opens with the fade-out.
    a->setOpacity(i == 0 ? 255 : 0);
    addChild(a);
    a->runAction(blink(i + 1));
  }
}
