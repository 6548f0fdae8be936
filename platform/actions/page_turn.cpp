/*
 * Plays a page turn by handing the node its progress and direction on each update, while the grid
 * size is only carried along.
 */
#include "platform/actions/page_turn.h"

#include "platform/scene/node.h"

namespace pf {

PageTurn* PageTurn::create(float seconds, int gridX, int gridY) {
  return static_cast<PageTurn*>((new PageTurn(seconds, gridX, gridY, false))->autorelease());
}

void PageTurn::update(float t) {
  // A backward turn runs from 1 down to 0, so t 0.25 passes 0.75.
  target_->setPageTurn(backward_ ? 1 - t : t, backward_);
}

TimedAction* PageTurn::reversed() const {
  return static_cast<PageTurn*>((new PageTurn(duration(), gridX_, gridY_, !backward_))->autorelease());
}

}  // namespace pf
