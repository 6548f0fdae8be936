// The start shapes: held territory drawn into the fresh grid before a stage's objects are built.
#include <cstdlib>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

// Base gold rate of shapes 1..8.
constexpr float kBaseGoldRate[8] = {0.5f, 0.7f, 0.8f, 0.6f, 0.6f, 0.7f, 0.8f, 1.0f};

// The shape of each stage 1..5, by (chapter - 1) mod 10 + 1.
constexpr int kStageShape[10][5] = {
    {1, 2, 3, 4, 8}, {5, 7, 8, 6, 8}, {1, 4, 3, 2, 8}, {6, 5, 8, 7, 8}, {1, 2, 3, 4, 8},
    {7, 6, 8, 5, 8}, {1, 4, 3, 2, 8}, {5, 6, 8, 7, 8}, {1, 2, 3, 4, 8}, {6, 7, 8, 5, 8},
};

constexpr int kSquare = 20;  // side of the fixed squares and the least random rectangle

using field::Cell;

// setInitRect origins of the fixed squares.
constexpr Cell kEightSquares[] = {{20, 20},   {120, 24}, {70, 50},  {10, 94},
                                  {130, 100}, {65, 142}, {30, 180}, {115, 177}};
constexpr Cell kNineSquares[] = {{0, 0},    {70, 0},  {140, 0},  {0, 97},   {70, 97},
                                 {140, 97}, {0, 195}, {70, 195}, {140, 195}};

constexpr int kLeft = field::kMinX, kRight = field::kMaxX, kBottom = field::kMinY, kTop = field::kMaxY;

void heldLine(GameData& g, int x, int y) {
  g.mapState[x][y] = mapHeldLine;
}
// Held line on the bottom and top rows of column x.
void heldRows(GameData& g, int x) {
  heldLine(g, x, kBottom);
  heldLine(g, x, kTop);
}
// Held line on the left and right columns of row y.
void heldColumns(GameData& g, int y) {
  heldLine(g, kLeft, y);
  heldLine(g, kRight, y);
}

}  // namespace

void GameData::setInitRect(IntPoint origin, IntSize size) {
  int x0 = origin.x + 1, y0 = origin.y + 1;
  int x1 = x0 + size.width - 1, y1 = y0 + size.height - 1;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      bool edge = x == x0 || x == x1 || y == y0 || y == y1;
      field::View(mapState).set({x, y}, edge ? mapHeldLine : mapHeldArea);
    }
}

void GameData::drawRandomRect(int maxWidth, int maxHeight) {
  int width = kSquare + static_cast<int>(lrand48() % (maxWidth - kSquare + 1));
  int height = kSquare + static_cast<int>(lrand48() % (maxHeight - kSquare + 1));
  int x = static_cast<int>(lrand48() % (158 - width));
  int y = static_cast<int>(lrand48() % (213 - height));
  setInitRect(IntPoint(x, y), IntSize(width, height));
}

void GameData::setStartMap(int shape) {
  if (shape < setMapBorder || shape > setMapRect) return;
  DataStorageHub::sharedInstance()->goldRate = kBaseGoldRate[shape - 1];
  switch (shape) {
    case setMapBorder:
      drawRandomRect(50, 50);
      for (int x = kLeft; x <= kRight; ++x) heldRows(*this, x);
      for (int y = kBottom + 1; y <= kTop - 1; ++y) heldColumns(*this, y);
      break;
    case setMapSquares:
      for (Cell o : kEightSquares) setInitRect(IntPoint(o.x, o.y), IntSize(kSquare, kSquare));
      break;
    case setMapDashed:
      drawRandomRect(50, 50);
      // Segments of 15 cells with gaps of 15: 16..30, 46..60, ...
      for (int x = 2; x <= kRight; ++x)
        if ((x - 1) % 30 >= 15) heldRows(*this, x);
      for (int y = 3; y <= kTop - 1; ++y)
        if ((y - 1) % 30 >= 15) heldColumns(*this, y);
      break;
    case setMapNine:
      for (Cell o : kNineSquares) setInitRect(IntPoint(o.x, o.y), IntSize(kSquare, kSquare));
      break;
    case setMapColumns:
      drawRandomRect(50, 50);
      for (int y = kBottom; y <= kTop; ++y) heldColumns(*this, y);
      break;
    case setMapRows:
      drawRandomRect(50, 50);
      for (int x = kLeft; x <= kRight; ++x) heldRows(*this, x);
      break;
    case setMapCross:
      for (int x = 1; x <= 40; ++x) heldLine(*this, x, 107);
      for (int x = 120; x <= kRight; ++x) heldLine(*this, x, 107);
      for (int y = 1; y <= 54; ++y) heldLine(*this, 80, y);
      for (int y = 160; y <= kTop; ++y) heldLine(*this, 80, y);
      drawRandomRect(30, 40);
      break;
    case setMapRect:
      drawRandomRect(50, 50);
      break;
  }
}

void GameData::initStartRect() {
  SelectedMapData* selection = SelectedMapData::sharedInstance();
  int chapter = selection->selectedChapter;
  int stage = selection->selectedStage;
  if (chapter < 1 || chapter > 20 || stage < 1 || stage > 5) return;
  int easy = (chapter - 1) % 10 + 1;
  setStartMap(kStageShape[easy - 1][stage - 1]);
  // Single-precision steps in this order, as the payouts were tuned with them.
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  float rate = hub->goldRate * 5.0f;
  rate = rate / 3.0f;
  rate = rate * static_cast<float>(easy);
  rate = rate * (chapter > 10 ? 2.0f : 1.0f);
  hub->goldRate = rate;
}
