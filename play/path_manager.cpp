/*
 * Draws the cursor's line as stretched sprites and takes it back cell by cell. addPath lengthens
 * the newest PathNode or has newPathAdd open another. segments_ lists by age the same nodes that
 * hang in the node tree, so a segment has to leave both together. cellCount is the record, and the
 * sprite's x scale follows it. Taking the line back also empties its map cells, while cleanPath
 * leaves the map alone.
 */
#include "play/path_manager.h"

#include "data/data_storage_hub.h"
#include "platform/base/log.h"
#include "platform/scene/sprite.h"
#include "play/game_data.h"
#include "play/zeph.h"

namespace {

const char* const kElementNames[] = {"empty", "life", "fire", "water", "wind", "lightning", "plasma"};

const char* elementName(int element) {
  return element >= 0 && element <= 6 ? kElementNames[element] : kElementNames[0];
}

IntPoint along(const IntPointVector& s, int k) {
  return {s.origin.x + k * s.distance.dx, s.origin.y + k * s.distance.dy};
}

}  // namespace

std::string PathNode::segmentFile(int element) {
  return std::string("path_") + elementName(element) + ".png";
}

std::string PathNode::edgeFile(int element) {
  return std::string("path_edge_") + elementName(element) + ".png";
}

PathNode* PathNode::create(IntPointVector step, int element) {
  auto* n = new PathNode;
  n->myInit(step, element);
  n->autorelease();
  return n;
}

bool PathNode::myInit(IntPointVector s, int element) {
  init();
  step = s;
  cellCount = 1;
  // A missing picture leaves the segment undrawn; the line it records is what the play needs.
  segmentPicture = pf::Sprite::create(segmentFile(element));
  if (segmentPicture) {
    // Anchored at the middle of its left edge, so rotation and x scale both work outward from the
    // origin cell.
    segmentPicture->setAnchor({0, 0.5f});
    segmentPicture->setRotation(s.distance.getAngle());
    segmentPicture->setScaleX(1.0f);
    addChild(segmentPicture);
  }
  setPosition(Zeph::cellPoint(s.origin));
  edgePicture = pf::Sprite::create(edgeFile(element));
  if (edgePicture) addChild(edgePicture);
  return true;
}

PathManager::ChainBombMaker& PathManager::chainBombMaker() {
  static ChainBombMaker maker = nullptr;
  return maker;
}

PathManager* PathManager::create() {
  auto* m = new PathManager;
  m->init();
  m->setTag(kSegmentTag);
  m->gameData_ = GameData::sharedGameData();
  m->element_ = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedElement);
  if (!m->gameData_->regBlock(HubBlock::PM, m,
                              {pf::sel(&PathManager::addPath), pf::sel(&PathManager::cleanPath),
                               pf::sel(&PathManager::addPathBreaking)}))
    pf::log("PathManager: the hub refused its block");
  m->autorelease();
  return m;
}

PathManager::~PathManager() {
  if (gameData_) gameData_->withdraw(this);
}

void PathManager::addPath(IntPointVector s) {
  // Compares direction alone, so steps must arrive in drawing order, each starting where the last
  // ended; otherwise one stretched sprite would not cover the cells.
  if (segments_.empty() || segments_.back()->step.distance.getAngle() != s.distance.getAngle()) {
    newPathAdd(s);
    return;
  }
  PathNode* last = segments_.back();
  ++last->cellCount;
  if (last->segmentPicture) last->segmentPicture->setScaleX(static_cast<float>(last->cellCount));
}

void PathManager::newPathAdd(IntPointVector s) {
  PathNode* node = PathNode::create(s, element_);
  addChild(node, 0, kSegmentTag);
  segments_.push_back(node);
}

void PathManager::cleanPath() {
  // The list is emptied first, because the removals below may free the nodes it points to.
  segments_.clear();
  while (childByTag(kSegmentTag)) removeChildByTag(kSegmentTag, true);
}

// Example: three moves from (3,5) to (6,5), then one in another direction. The newer segment has
// one cell, so its origin (6,5) is emptied and the segment dropped; later calls give (5,5), (4,5)
// and (3,5), then (-1,-1). A tip is thus emptied as the origin of the segment after it, and the
// tip of the newest segment is left as it is.
IntPoint PathManager::pathBackTracking() {
  if (segments_.empty()) return IntPoint();
  PathNode* last = segments_.back();
  if (last->cellCount >= 2) {
    --last->cellCount;
    if (last->segmentPicture) last->segmentPicture->setScaleX(static_cast<float>(last->cellCount));
    IntPoint c = along(last->step, last->cellCount);
    gameData_->mapState[c.x][c.y] = mapEmpty;
    return c;
  }
  IntPoint origin = last->step.origin;
  // The held-line cell where the line began keeps its value.
  if (gameData_->mapState[origin.x][origin.y] == mapNewLine)
    gameData_->mapState[origin.x][origin.y] = mapEmpty;
  segments_.pop_back();
  removeChild(last, true);
  return origin;
}

void PathManager::addPathBreaking(IntPoint start) {
  if (tag() != kSegmentTag) return;
  ChainBombMaker maker = chainBombMaker();
  pf::Node* fuse = maker ? maker(start) : nullptr;
  if (!fuse) return;
  // Changed only once a fuse exists, so a failed try leaves the message open for another.
  setTag(kChainBombTag);
  addChild(fuse, 0, kChainBombTag);
}
