/*
 * Draws the picture and its decorations through a list of reveal rectangles kept in points, with
 * one scissored pass per rectangle. myInit reads the scales and lays out the decorations once.
 * After that the rectangle list is replaced whole or trimmed cell by cell, and visit draws
 * whatever it holds at that frame, so an empty list shows nothing. A decoration and its stored
 * rectangle share one index, and visit depends on that pairing.
 */
#include "play/visible_sprite.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "play/game_data.h"

VisibleSprite* VisibleSprite::create(const std::string& file) {
  VisibleSprite* s = spriteFromFile<VisibleSprite>(file);
  if (s) s->myInit();
  return s;
}

VisibleSprite::~VisibleSprite() {
  if (gameData_) gameData_->withdraw(this);
}

// Integer division pairs the chapters: chapter 4 gives a = 3 and picture 2, chapter 11 gives a =
// 10 and picture 11. Chapters 1..20 yield 1..5 and 11..15; 6..10 do not occur.
int VisibleSprite::backPictureNumber(int chapter) {
  int a = chapter - 1;
  return (a / 10) * 10 + (a % 10) / 2 + 1;
}

bool VisibleSprite::hasOwnPicture(int chapter, int stage) {
  return (chapter % 10 == 1 && stage == 1) || stage == 5;
}

void VisibleSprite::myInit() {
  gameData_ = GameData::sharedGameData();
  contentScale_ = pf::Director::shared()->contentScaleFactor();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  screenScale_ = hub->screenScale;
  drawingRatio_ = screenScale_ * contentScale_;
  letterboxOffset_ = hub->letterboxOffset;
  if (!gameData_->regBlock(HubBlock::VS, this, {pf::sel(&VisibleSprite::divideRect)}))
    pf::log("VisibleSprite: the hub refused its block");

  SelectedMapData* map = SelectedMapData::sharedInstance();
  if (!hasOwnPicture(map->selectedChapter, map->selectedStage)) placeDecorations(map->selectedChapter);
}

void VisibleSprite::placeDecorations(int chapter) {
  int back = backPictureNumber(chapter);
  std::vector<pf::Point> placed;
  for (int i = 0; i < kDecorationCount; ++i) {
    long r = lrand48();
    std::string name =
        "chapter" + std::to_string(back) + "_back_obj" + std::to_string(static_cast<int>(r % 4 + 1)) + ".png";
    int x = 0;
    int y = 0;
    // Draws spots until one is far enough from those already placed. An offset of (24, 32) gives
    // 576 + 1024 = 1600, which is not below 40 * 40 and passes. The loop ends only because the
    // area has room, so a much larger count or spacing could make it spin forever.
    for (bool apart = false; !apart;) {
      x = static_cast<int>(lrand48() % 321);
      y = static_cast<int>(lrand48() % 431);
      apart = true;
      for (pf::Point p : placed) {
        int dx = x - static_cast<int>(p.x);
        int dy = y - static_cast<int>(p.y);
        if (dx * dx + dy * dy < kDecorationSpacing * kDecorationSpacing) apart = false;
      }
    }
    BackObj* deco = BackObj::create(name);
    // Skipping before either list grows keeps the children and decorationRects_ in step.
    if (!deco) continue;
    pf::Point at(static_cast<float>(x), static_cast<float>(y));
    placed.push_back(at);
    deco->setPosition(at);
    addChild(deco);
    pf::Size size = deco->contentSize();
    decorationRects_.emplace_back(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
  }
}

void VisibleSprite::replaceRects(const std::vector<IntRect>& rects) {
  rects_.clear();
  rects_.reserve(rects.size());
  for (const IntRect& r : rects) rects_.push_back({r.origin.x, r.origin.y, r.size.width, r.size.height});
}

std::vector<IntRect> VisibleSprite::rects() const {
  std::vector<IntRect> out;
  out.reserve(rects_.size());
  for (const field::Rect& r : rects_) out.emplace_back(r.x, r.y, r.width, r.height);
  return out;
}

void VisibleSprite::divideRect(IntPoint cell) {
  gameData_->communication("UI_decreasePercentage");
  // Cells count from 1 and are 2 points wide, so cell (3, 3) covers the points from (4, 4) up to
  // (6, 6).
  int px = (cell.x - 1) * 2;
  int py = (cell.y - 1) * 2;
  std::vector<field::Rect> kept;
  std::vector<field::Rect> pieces;
  kept.reserve(rects_.size());
  for (const field::Rect& rect : rects_) {
    int x = rect.x;
    int y = rect.y;
    int w = rect.width;
    int h = rect.height;
    // With the cell at (4, 4), a 10 x 10 rectangle at the origin becomes {0,0,4,6}, {4,0,6,4},
    // {6,4,4,6} and {0,6,6,4}: 96 square points, the missing 4 being the cell. A cell on the left
    // edge has px - x = 0 and makes no left piece.
    if (!(x <= px && px < x + w && y <= py && py < y + h)) {
      kept.push_back(rect);
      continue;
    }
    // A pinwheel around the cell's square: the four pieces tile the rest without overlapping.
    if (px - x > 1) pieces.push_back({x, y, px - x, py - y + 2});
    if (py - y > 1) pieces.push_back({px, y, x + w - px, py - y});
    if (x + w - px - 2 > 1) pieces.push_back({px + 2, py, x + w - px - 2, y + h - py});
    if (y + h - py - 2 > 1) pieces.push_back({x, py + 2, px - x + 2, y + h - py - 2});
  }
  kept.insert(kept.end(), pieces.begin(), pieces.end());
  rects_ = std::move(kept);
}

void VisibleSprite::visit(pf::Renderer& r) {
  if (!isVisible()) return;
  const std::vector<pf::Node*>& decorations = children();
  for (const field::Rect& rect : rects_) {
    pf::Rect box(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                 static_cast<float>(rect.height));
    // At a ratio of 1.5 and no letterbox, a rectangle at x = 3 of width 5 starts at pixel
    // floor(4.5) = 4 and is ceil(7.5) = 8 wide.
    r.scissorOn(static_cast<int>(std::floor(box.origin.x * drawingRatio_ + letterboxOffset_.width)),
                static_cast<int>(std::floor(box.origin.y * drawingRatio_ + letterboxOffset_.height)),
                static_cast<int>(std::ceil(box.size.width * drawingRatio_)),
                static_cast<int>(std::ceil(box.size.height * drawingRatio_)));
    drawQuad(r);
    // A decoration that spans several rectangles is visited once for each, clipped differently
    // every time.
    for (std::size_t i = 0; i < decorations.size() && i < decorationRects_.size(); ++i)
      if (decorationRects_[i].intersects(box)) decorations[i]->visit(r);
    r.scissorOff();
  }
}
