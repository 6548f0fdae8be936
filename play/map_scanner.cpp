#include "play/map_scanner.h"

#include <string>

#include "data/selected_map_data.h"
#include "platform/base/log.h"
#include "play/game_data.h"
#include "play/invisible_sprite.h"
#include "play/visible_sprite.h"

namespace {

using field::inPlayArea;
using field::kMaxX;
using field::kMaxY;
using field::kMinX;
using field::kMinY;

}  // namespace

MapScanner* MapScanner::create() {
  return pf::createWith<MapScanner>();
}

MapScanner::~MapScanner() {
  if (gameData_) gameData_->withdraw(this);
}

bool MapScanner::init() {
  gameData_ = GameData::sharedGameData();
  gameData_->regBlock(HubBlock::MS, this, {pf::sel(&MapScanner::scanMap), pf::sel(&MapScanner::resetRects)});
  setMapImg();
  return true;
}

bool MapScanner::isHeld(int x, int y) {
  return field::View(gameData_->mapState).heldAt({x, y});
}

// ---- pictures

std::string MapScanner::getBackVisibleFilename(int chapter, int stage) {
  if (VisibleSprite::hasOwnPicture(chapter, stage))
    return "c" + std::to_string(chapter) + "_s" + std::to_string(stage) + "_visible.png";
  return "chapter" + std::to_string(VisibleSprite::backPictureNumber(chapter)) + "_backImg.png";
}

std::string MapScanner::getBackInvisibleFilename(int chapter, int stage) {
  if (VisibleSprite::hasOwnPicture(chapter, stage))
    return "c" + std::to_string(chapter) + "_s" + std::to_string(stage) + "_invisible.png";
  return "chapter" + std::to_string(VisibleSprite::backPictureNumber(chapter)) + "_backImg.png";
}

void MapScanner::setMapImg() {
  SelectedMapData* map = SelectedMapData::sharedInstance();
  int chapter = map->selectedChapter;
  int stage = map->selectedStage;
  std::string covered = getBackInvisibleFilename(chapter, stage);
  invisible_ = InvisibleSprite::create(covered);
  if (invisible_) {
    invisible_->setColor({50, 50, 50});
    invisible_->setPosition(160, 240);
    addChild(invisible_, 1);
  } else {
    pf::log("map scanner: no covered picture %s", covered.c_str());
  }
  std::string revealed = getBackVisibleFilename(chapter, stage);
  visible_ = VisibleSprite::create(revealed);
  if (visible_) {
    visible_->setPosition(160, 240);
    addChild(visible_, 2);
  } else {
    pf::log("map scanner: no revealed picture %s", revealed.c_str());
  }
}

// ---- flood fill

void MapScanner::bfsCheck(mapType from, mapType to, IntPoint start) {
  if (from == to || from == mapOutline || !start.isInnerMap()) return;
  // Every cell enters the queue at most once, so it never outgrows the play area (plus the one
  // slot written past the last cell).
  if (queue_.size() < GameData::kPlayCells + 1) queue_.resize(GameData::kPlayCells + 1);
  int* grid = &gameData_->mapState[0][0];
  BFS_Point* queue = queue_.data();
  grid[field::flatIndex(start.x, start.y)] = to;
  queue[0] = {start.x, start.y};
  std::size_t tail = 1;
  for (std::size_t head = 0; head < tail; ++head) {
    BFS_Point p = queue[head];
    int i = field::flatIndex(p.x, p.y);
    // Without branches: whether a neighbour joins the region is unpredictable, a jump is not.
    // The ring holds -1, never a `from`, so it never joins.
    for (int k = 0; k < 4; ++k) {
      int& n = grid[i + field::kFlatSideSteps[k]];
      bool joins = n == from;
      n = joins ? to : n;
      field::Step s = field::step(field::kSideDirections[k]);
      queue[tail] = {p.x + s.dx, p.y + s.dy};
      tail += joins;
    }
  }
}

template <class Fn>
void MapScanner::forEachEdgeCell(Fn fn) {
  for (int x = kMinX; x <= kMaxX; ++x) {
    fn(IntPoint(x, kMinY));
    fn(IntPoint(x, kMaxY));
  }
  for (int y = kMinY; y <= kMaxY; ++y) {
    fn(IntPoint(kMinX, y));
    fn(IntPoint(kMaxX, y));
  }
}

// The boss's region grows from its cell when that is empty. A boss tracked on a held or line cell
// (knocked back onto it, or drawn over) must not punch a hole there, so the region grows from the
// empty cells around it instead; with none the boss holds no region. A cell off the play area
// (no boss: (-1,-1)) is never read.
bool MapScanner::markBossRegion(IntPoint boss) {
  bossSeeds_.clear();
  if (!boss.isInnerMap()) return false;
  if (at(boss.x, boss.y) == mapEmpty) {
    bossSeeds_.push_back({boss.x, boss.y});
  } else {
    for (int d = directionLeftUp; d <= directionUp; ++d) {
      field::Step v = field::step(d);
      int nx = boss.x + v.dx;
      int ny = boss.y + v.dy;
      if (inPlayArea(nx, ny) && at(nx, ny) == mapEmpty) bossSeeds_.push_back({nx, ny});
    }
  }
  for (BFS_Point s : bossSeeds_)
    if (at(s.x, s.y) == mapEmpty) bfsCheck(mapEmpty, mapBossMark, IntPoint(s.x, s.y));
  return !bossSeeds_.empty();
}

// ---- capture scan

int MapScanner::scoreFor(int count) {
  float rate = count < 100    ? 0.2f
               : count < 500  ? 0.3f
               : count < 1000 ? 0.4f
               : count < 3000 ? 0.5f
               : count < 5000 ? 0.6f
                              : 0.8f;
  return static_cast<int>(static_cast<float>(count) * rate);
}

void MapScanner::scanMap() {
  bool hasBossRegion = markBossRegion(gameData_->getMainCumberPoint());

  // Regions touching the edge stay empty, the boss's among them when it reaches the edge.
  bool bossAtEdge = false;
  forEachEdgeCell([&](IntPoint e) {
    if (at(e.x, e.y) == mapEmpty) bfsCheck(mapEmpty, mapEdgeMark, e);
    if (at(e.x, e.y) == mapBossMark) {
      bfsCheck(mapBossMark, mapEdgeMark, e);
      bossAtEdge = true;
    }
  });

  for (int x = kMinX; x <= kMaxX; ++x)
    for (int y = kMinY; y <= kMaxY; ++y)
      if (at(x, y) == mapEmpty) bfsCheck(mapEmpty, mapNewArea, IntPoint(x, y));

  // A boss shut in: its region stays empty and the ground along the edge is taken instead.
  if (hasBossRegion && !bossAtEdge) {
    for (BFS_Point s : bossSeeds_)
      if (at(s.x, s.y) == mapBossMark) bfsCheck(mapBossMark, mapEdgeMark, IntPoint(s.x, s.y));
    forEachEdgeCell([&](IntPoint e) {
      if (at(e.x, e.y) == mapEdgeMark) bfsCheck(mapEdgeMark, mapNewArea, e);
    });
  }

  int count = 0;
  for (int x = kMinX; x <= kMaxX; ++x)
    for (int y = kMinY; y <= kMaxY; ++y) {
      int& v = at(x, y);
      if (v == mapEdgeMark || v == mapBossMark) {
        // -3 is left only where a boss on a line touched the edge on one side: all of it stays empty.
        v = mapEmpty;
      } else if (v == mapNewLine) {
        v = mapHeldLine;
        ++count;
      } else if (v == mapNewArea) {
        v = mapHeldArea;
        ++count;
      }
    }

  for (int x = kMinX + 1; x <= kMaxX - 1; ++x)
    for (int y = kMinY + 1; y <= kMaxY - 1; ++y) {
      if (at(x, y) != mapHeldLine) continue;
      bool buried = true;
      for (int d = directionLeftUp; d <= directionUp && buried; ++d) {
        field::Step v = field::step(d);
        buried = at(x + v.dx, y + v.dy) != mapEmpty;
      }
      if (buried) at(x, y) = mapHeldArea;
    }

  forEachEdgeCell([&](IntPoint e) {
    if (at(e.x, e.y) != mapEmpty) at(e.x, e.y) = mapHeldLine;
  });

  gameData_->communication("UI_addScore", scoreFor(count));
  resetRects();
}

// ---- reveal rectangles

void MapScanner::resetRects() {
  std::vector<IntRect> rects;
  for (int x = kMinX; x <= kMaxX; ++x)
    for (int y = kMinY; y <= kMaxY; ++y)
      if (isHeld(x, y)) rects.push_back(newRectChecking(IntMoveState(x, y, directionRightUp)));
  if (visible_) visible_->replaceRects(std::move(rects));

  int held = 0;
  for (int x = kMinX; x <= kMaxX; ++x)
    for (int y = kMinY; y <= kMaxY; ++y) {
      int& v = at(x, y);
      if (v == mapRectLine) v = mapHeldLine;
      if (v == mapRectArea) v = mapHeldArea;
      if (v == mapHeldLine || v == mapHeldArea) ++held;
    }
  gameData_->communication("UI_setPercentage",
                           static_cast<float>(held) / static_cast<float>(GameData::kPlayCells));
}

IntRect MapScanner::newRectChecking(IntMoveState start) {
  int x0 = start.origin.x;
  int y0 = start.origin.y;
  int width = 0;
  int height = 0;
  bool right = true;
  bool up = true;
  layer_.clear();
  layer_.push_back({x0, y0, directionRightUp});
  while (true) {
    if (up) ++height;
    if (right) ++width;
    bool nextUp = up;
    bool nextRight = right;
    nextLayer_.clear();
    auto propose = [&](int x, int y, IntDirection d) {
      if (!isHeld(x, y)) return false;
      nextLayer_.push_back({x, y, d});
      return true;
    };
    for (const GrowItem& item : layer_) {
      if (item.direction == directionUp && !up) continue;
      if (item.direction == directionRight && !right) continue;
      int& v = at(item.x, item.y);
      v = v == mapHeldLine ? mapRectLine : mapRectArea;
      if (item.direction == directionUp) {
        if (!propose(item.x, item.y + 1, directionUp)) nextUp = false;
      } else if (item.direction == directionRight) {
        if (!propose(item.x + 1, item.y, directionRight)) nextRight = false;
      } else {
        // The corner comes last in its layer and so sees every refusal of the layer.
        if (up && !propose(item.x, item.y + 1, directionUp)) nextUp = false;
        if (right && !propose(item.x + 1, item.y, directionRight)) nextRight = false;
        if (nextUp && nextRight && !propose(item.x + 1, item.y + 1, directionRightUp)) nextRight = false;
      }
    }
    if (!nextUp && !nextRight) break;
    if (nextLayer_.empty()) break;
    layer_.swap(nextLayer_);
    up = nextUp;
    right = nextRight;
  }
  return IntRect((x0 - 1) * 2, (y0 - 1) * 2, 2 * width, 2 * height);
}
