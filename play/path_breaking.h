// The chain bomb: a fuse that burns along the cursor's unfinished line, one cell of new line per
// frame in breadth-first order (left, down, right, up), with a small explosion on every cell it
// reaches. Reaching the cursor's cell stops the play and starts the cursor's death. The line's
// manager starts it on "PM_pathChainBomb", at most once per play; nothing in the game sends it.
//
// Rendering thread only.
#pragma once

#include <deque>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "play/int_geometry.h"

class GameData;

// One explosion on one cell; removes itself after its five frames.
class PathBreaking : public pf::Sprite {
 public:
  static constexpr const char* kPicture = "bomb.png";

  static PathBreaking* create(IntPoint cell);  // null when the picture cannot be had
  bool myInit(IntPoint cell);
  void startBomb();
  void selfRemove();
};

class PathBreakingParent : public pf::Node {
 public:
  static PathBreakingParent* create();
  bool myInit();
  // Starts the fuse on `start`.
  void pathChainBomb(IntPoint start);
  void chainBombSchedule(float dt);

  // The fuse as the line's manager takes it: built and started, or null.
  static pf::Node* makeStarted(IntPoint start);

  const std::deque<IntPoint>& queue() const { return queue_; }
  const std::vector<IntPoint>& visited() const { return visited_; }

 private:
  void addBomb(IntPoint cell);
  void finish();

  std::deque<IntPoint> queue_;
  std::vector<IntPoint> visited_;
  GameData* gameData_ = nullptr;
};
