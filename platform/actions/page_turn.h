// The 3D page turn over a grid of tiles. The node shows the turn's progress, which the renderer
// draws; forward lifts the page away, the reverse lays it back.
#pragma once

#include "platform/actions/action.h"

namespace pf {

class PageTurn : public IntervalAction {
 public:
  static PageTurn* create(float seconds, int gridX, int gridY);
  void update(float t) override;
  TimedAction* reversed() const override;  // the same turn, played backwards
  bool isBackward() const { return backward_; }
  int gridX() const { return gridX_; }
  int gridY() const { return gridY_; }

 private:
  PageTurn(float seconds, int gx, int gy, bool backward)
      : IntervalAction(seconds), gridX_(gx), gridY_(gy), backward_(backward) {}
  int gridX_, gridY_;
  bool backward_;
};

}  // namespace pf
