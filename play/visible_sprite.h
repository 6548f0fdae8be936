// The revealed picture: drawn only inside the reveal rectangles, the rectangles (in points of the
// play layer) that cover the held cells. The scanner replaces the list after every rebuild; a
// crashed cell is cut out of it at once ("VS_divideRect"). On stages with a chapter background,
// eight decorations sit on the picture and show only where it is revealed.
#pragma once

#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "play/back_obj.h"
#include "play/field_view.h"
#include "play/int_geometry.h"

class GameData;

class VisibleSprite : public pf::Sprite {
 public:
  static constexpr int kDecorationCount = 8;
  static constexpr int kDecorationSpacing = 40;  // points, centre to centre

  // Autoreleased after myInit, or null when the picture cannot be loaded.
  static VisibleSprite* create(const std::string& file);
  ~VisibleSprite() override;

  // Takes the engine's scales, registers the VS block and places the decorations of the stage.
  void myInit();

  // Rebuilt list from the scanner, in its order; the old rectangles are dropped. The list is kept
  // as plain values: a rebuild may hand over thousands.
  void replaceRects(std::vector<field::Rect> rects) { rects_ = std::move(rects); }
  void replaceRects(const std::vector<IntRect>& rects);
  // The same, handing the old list back in `rects` (so a caller can reuse its memory).
  void swapRects(std::vector<field::Rect>& rects) { rects_.swap(rects); }
  const std::vector<field::Rect>& plainRects() const { return rects_; }
  std::vector<IntRect> rects() const;
  const std::vector<pf::Rect>& decorationRects() const { return decorationRects_; }
  float drawingRatio() const { return drawingRatio_; }

  // "VS_divideRect": cuts the crashed cell's 2 x 2 point square out of every rectangle holding it.
  void divideRect(IntPoint cell);

  // The picture once per reveal rectangle, under a scissor box in device pixels, with the
  // decorations that meet the rectangle. Its own position, anchor and scale are not applied.
  void visit(pf::Renderer& r) override;

  // The chapter background of a chapter (1 for chapters 1 and 2, ..., 15 for 19 and 20).
  static int backPictureNumber(int chapter);
  // Stages with a picture of their own have no decorations.
  static bool hasOwnPicture(int chapter, int stage);

 private:
  void placeDecorations(int chapter);

  std::vector<pf::Rect> decorationRects_;  // in the order of the children
  GameData* gameData_ = nullptr;
  float contentScale_ = 1;
  float screenScale_ = 1;
  float drawingRatio_ = 1;  // device pixels per point
  pf::Size letterboxOffset_;
  std::vector<field::Rect> rects_;
};
