/*
 * Burns a fuse along cells marked mapNewLine. pathChainBomb queues the start cell and schedules
 * chainBombSchedule, which takes one cell per call, sets off its unvisited line neighbours and
 * queues them in turn. The run ends in finish, either with an empty queue or when the front cell
 * is the cursor's.
 */
#include "play/path_breaking.h"

#include <algorithm>

#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"
#include "play/field_view.h"
#include "play/game_data.h"

PathBreaking* PathBreaking::create(IntPoint cell) {
  return pf::made<PathBreaking>([&](PathBreaking& b) { return b.myInit(cell); });
}

bool PathBreaking::myInit(IntPoint cell) {
  if (!initWithFile(kPicture, pf::Rect(0, 0, 8, 8))) return false;
  setPosition(field::pointOf(field::Cell(cell)));
  return true;
}

void PathBreaking::startBomb() {
  std::vector<pf::Frame*> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(pf::Frame::create(texture(), pf::Rect(8.0f * i, 0, 8, 8)));
  runAction(pf::Sequence::create({pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f)),
                                  pf::CallMember::create(this, pf::sel(&PathBreaking::selfRemove))}));
}

void PathBreaking::selfRemove() {
  removeFromParent(true);
}

PathBreakingParent* PathBreakingParent::create() {
  return pf::made<PathBreakingParent>([](PathBreakingParent& p) { return p.myInit(); });
}

bool PathBreakingParent::myInit() {
  if (!init()) return false;
  gameData_ = GameData::sharedGameData();
  return true;
}

pf::Node* PathBreakingParent::makeStarted(IntPoint start) {
  PathBreakingParent* fuse = create();
  if (fuse) fuse->pathChainBomb(start);
  return fuse;
}

void PathBreakingParent::addBomb(IntPoint cell) {
  if (PathBreaking* bomb = PathBreaking::create(cell)) {
    addChild(bomb);
    bomb->startBomb();
  }
}

void PathBreakingParent::pathChainBomb(IntPoint start) {
  queue_.push_back(start);
  visited_.push_back(start);
  addBomb(start);
  schedule(pf::sel(&PathBreakingParent::chainBombSchedule));
}

void PathBreakingParent::finish() {
  visited_.clear();
  // Explosions still playing finish on the line's manager.
  if (pf::Node* owner = parent()) {
    // Walks a copy, since removeChild changes the list. The Ref keeps each bomb alive between its
    // two parents, and false leaves its running animation in place.
    std::vector<pf::Node*> bombs = children();
    for (pf::Node* bomb : bombs) {
      pf::Ref<pf::Node> keep(bomb);
      removeChild(bomb, false);
      owner->addChild(bomb);
    }
  }
  unschedule(pf::sel(&PathBreakingParent::chainBombSchedule));
  // Comes last because it may release the final hold on this node; the callers return right after
  // finish for the same reason.
  removeFromParent(true);
}

void PathBreakingParent::chainBombSchedule(float) {
  if (queue_.empty()) {
    finish();
    return;
  }
  IntPoint front = queue_.front();
  if (front == gameData_->getZephPoint()) {
    gameData_->communication("Main_allStopSchedule");
    gameData_->communication("Zeph_startDieEffect");
    finish();
    return;
  }
  queue_.pop_front();
  for (field::Cell side : field::sideNeighbours(field::Cell(front))) {
    IntPoint n = side.intPoint();
    // The area test must come first: it keeps n from indexing mapState outside the field.
    if (!field::inPlayArea(side) || gameData_->mapState[n.x][n.y] != mapNewLine) continue;
    if (std::find(visited_.begin(), visited_.end(), n) != visited_.end()) continue;
    queue_.push_back(n);
    // Marked when queued, not when burnt, so a cell reached from two sides explodes once.
    visited_.push_back(n);
    addBomb(n);
  }
}
