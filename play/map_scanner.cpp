#include "play/map_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The scan's columns as bytes (for the loops that vectorise) and as bits (for runs and
// rectangles): bit y of a column is its cell y. Bytes and bits off the play area stay 0.
constexpr int kStride = 256;  // bytes per column: y 0..216 and padding to the four words of bits
using Bits = std::array<std::uint64_t, 4>;
constexpr int kMaxRuns = field::kPlayWidth * (field::kPlayHeight + 1) / 2;

// Eight bytes of 0 or 1 into eight bits, the first byte lowest.
std::uint64_t packBytes(std::uint64_t bytes) {
  return (bytes * 0x0102040810204080ull) >> 56;
}

// Bit `plane` of each byte of a column into the column's bits.
void packColumn(const std::uint8_t* bytes, int plane, Bits& bits) {
  for (std::size_t i = 0; i < bits.size(); ++i) {
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k) {
      std::uint64_t eight;
      std::memcpy(&eight, bytes + 64 * i + 8 * k, sizeof eight);
      word |= packBytes((eight >> plane) & 0x0101010101010101ull) << (8 * k);
    }
    bits[i] = word;
  }
}

// The first set bit from `from` on, or kMaxY + 1.
int firstSet(const Bits& bits, int from) {
  std::size_t i = static_cast<std::size_t>(from >> 6);
  std::uint64_t v = bits[i] & (~0ull << (from & 63));
  while (!v) {
    if (++i == bits.size()) return kMaxY + 1;
    v = bits[i];
  }
  return static_cast<int>(i) * 64 + std::countr_zero(v);
}

// The number of set bits in a row from `from` upwards.
int runFrom(const Bits& bits, int from) {
  std::size_t i = static_cast<std::size_t>(from >> 6);
  int shift = from & 63;
  int n = std::countr_one(bits[i] >> shift);
  if (n < 64 - shift) return n;  // most runs end in the word they start in
  while (++i < bits.size()) {
    int ones = std::countr_one(bits[i]);
    n += ones;
    if (ones < 64) break;
  }
  return n;
}

// Clears bits y0 .. y0 + count - 1.
void clearBits(Bits& bits, int y0, int count) {
  int lo = y0 & 63;
  if (lo + count < 64) {
    bits[static_cast<std::size_t>(y0 >> 6)] &= ~(((1ull << count) - 1) << lo);
    return;
  }
  for (int y = y0, end = y0 + count; y < end;) {
    int word = y >> 6, at = y & 63, n = std::min(end - y, 64 - at);
    std::uint64_t mask = n == 64 ? ~0ull : ((1ull << n) - 1) << at;
    bits[static_cast<std::size_t>(word)] &= ~mask;
    y += n;
  }
}

// Sets bits y0 .. y0 + count - 1.
void setBits(Bits& bits, int y0, int count) {
  for (int y = y0, end = y0 + count; y < end;) {
    int word = y >> 6, lo = y & 63, n = std::min(end - y, 64 - lo);
    std::uint64_t mask = n == 64 ? ~0ull : ((1ull << n) - 1) << lo;
    bits[static_cast<std::size_t>(word)] |= mask;
    y += n;
  }
}

struct Run {
  int y0, y1;  // empty cells y0..y1 of one column
};

// The runs of set bits, lowest first; returns how many.
int runsOf(const Bits& bits, Run* out) {
  Bits starts, ends;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    std::uint64_t below = i > 0 ? bits[i - 1] >> 63 : 0;
    std::uint64_t above = i + 1 < bits.size() ? bits[i + 1] << 63 : 0;
    starts[i] = bits[i] & ~((bits[i] << 1) | below);
    ends[i] = bits[i] & ~((bits[i] >> 1) | above);
  }
  int n = 0;
  for (std::size_t i = 0; i < bits.size(); ++i)
    for (std::uint64_t v = starts[i]; v; v &= v - 1)
      out[n++].y0 = static_cast<int>(i) * 64 + std::countr_zero(v);
  int k = 0;
  for (std::size_t i = 0; i < bits.size(); ++i)
    for (std::uint64_t v = ends[i]; v; v &= v - 1)
      out[k++].y1 = static_cast<int>(i) * 64 + std::countr_zero(v);
  return n;
}

// Grows one rectangle from (x0, y0) as the layer by layer growth does, from the columns' runs:
// runUp(x, y0) is the number of free held cells from (x, y0) upwards. The layers grow a square
// while the new row, the new column and their corner are free; then only one way goes on: upwards
// while every column of the square reaches the next row (a missing corner also lands here), or
// else to the right while the next column is free for the square's height. mark(x, y0, h) takes
// the rectangle's cells out of the free ones, column by column.
struct CellRect {
  int x, y, width, height;
};

template <class RunUp, class Mark>
CellRect growRect(int x0, int y0, RunUp runUp, Mark mark) {
  int side = 0;
  int lowest = kMaxY + 1;  // the shortest run among the square's columns
  int nextRun = 0;         // the run of the column right of the square
  for (int x = x0;; ++x) {
    int run = x <= kMaxX ? runUp(x, y0) : 0;
    int low = std::min(lowest, run);
    if (low < side + 1) {
      nextRun = run;
      break;
    }
    lowest = low;
    ++side;
  }
  int width = side, height = side;
  if (lowest > side) {
    height = lowest;
  } else if (nextRun >= side) {
    while (x0 + width <= kMaxX && runUp(x0 + width, y0) >= side) ++width;
  }
  for (int x = x0; x < x0 + width; ++x) mark(x, y0, height);
  return {x0, y0, width, height};
}

// The column kernels: whole columns without branches, so they vectorise.

// The planes of the cell bytes of a column holding a value outside 0 to 3.
enum : int { emptyPlane = 0, linePlane = 1, heldPlane = 2, newLinePlane = 3 };

// Marks each cell of a column in one byte: empty, held line (the new line included), held, new
// line. Reads only. y 0 is the ring: it keeps the loop whole words and is no cell.
[[gnu::noinline]] void markCells(const int* __restrict cells, std::uint8_t* __restrict marks) {
  for (int y = 0; y <= kMaxY; ++y) {
    int v = cells[y];
    bool line = v == mapHeldLine || v == mapNewLine;
    marks[y] = static_cast<std::uint8_t>((v == mapEmpty) | line << linePlane |
                                         (line || v == mapHeldArea) << heldPlane |
                                         (v == mapNewLine) << newLinePlane);
  }
  marks[0] = 0;
}

constexpr Bits rowMask(int lo, int hi) {
  Bits bits{};
  for (int y = lo; y <= hi; ++y) bits[static_cast<std::size_t>(y >> 6)] |= 1ull << (y & 63);
  return bits;
}
constexpr Bits kPlayRows = rowMask(kMinY, kMaxY);
constexpr Bits kInnerRows = rowMask(kMinY + 1, kMaxY - 1);

// The column's play cells as bytes, when they all hold 0 to 3 (the values between two messages);
// false otherwise. Reads only.
[[gnu::noinline]] bool cellBytes(const int* __restrict cells, std::uint8_t* __restrict bytes) {
  unsigned outside = 0;
  for (int y = kMinY; y <= kMaxY; ++y) {
    int v = cells[y];
    outside |= static_cast<unsigned>(v) & ~3u;
    bytes[y] = static_cast<std::uint8_t>(v);
  }
  return outside == 0;
}

// From cell bytes of 0 to 3: the empty cells, the line cells (1 and 3) and the new line (3).
void packValues(const std::uint8_t* bytes, Bits& empty, Bits& line, Bits& newLine) {
  constexpr std::uint64_t kLow = 0x0101010101010101ull;
  for (std::size_t i = 0; i < empty.size(); ++i) {
    std::uint64_t e = 0, l = 0, n = 0;
    for (int k = 0; k < 8; ++k) {
      std::uint64_t eight;
      std::memcpy(&eight, bytes + 64 * i + 8 * k, sizeof eight);
      std::uint64_t low = eight & kLow, high = (eight >> 1) & kLow;
      e |= packBytes(~(low | high) & kLow) << (8 * k);
      l |= packBytes(low) << (8 * k);
      if (std::uint64_t both = low & high) n |= packBytes(both) << (8 * k);
    }
    empty[i] = e & kPlayRows[i];
    line[i] = l;
    newLine[i] = n;
  }
}

// Marks the held cells of a column.
[[gnu::noinline]] void heldCells(const int* __restrict cells, std::uint8_t* __restrict held) {
  for (int y = 0; y <= kMaxY; ++y) {
    int v = cells[y];
    held[y] = (v == mapHeldLine) | (v == mapHeldArea);
  }
  held[0] = 0;
}

// Bit y of the result: bits y - 1, y and y + 1 all set.
Bits threeInARow(const Bits& b) {
  Bits out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    std::uint64_t below = (b[i] << 1) | (i > 0 ? b[i - 1] >> 63 : 0);
    std::uint64_t above = (b[i] >> 1) | (i + 1 < b.size() ? b[i + 1] << 63 : 0);
    out[i] = b[i] & below & above;
  }
  return out;
}

// Counted in the word (a target without a population count instruction would call out for it).
int popcount(const Bits& b) {
  int n = 0;
  for (std::uint64_t x : b) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    n += static_cast<int>((x * 0x0101010101010101ull) >> 56);
  }
  return n;
}

}  // namespace

// The scan's working memory, kept between scans so that a scan allocates nothing once warm.
struct MapScanner::Work {
  enum : std::uint8_t { touchesEdge = 1, holdsBoss = 2 };

  alignas(64) std::uint8_t marks[kStride] = {};  // the column at hand, as bytes
  alignas(64) std::uint8_t heldBytes[kStride] = {};
  Bits empty[field::kGridWidth] = {};  // empty cells, until the capture fills them
  Bits line[field::kGridWidth] = {};   // held line cells
  Bits free[field::kGridWidth] = {};   // held cells in no rectangle yet
  std::vector<Run> runs = std::vector<Run>(kMaxRuns);
  std::vector<int> parent = std::vector<int>(kMaxRuns);  // union-find over runs: regions of empty cells
  std::vector<std::uint8_t> flags = std::vector<std::uint8_t>(kMaxRuns);
  int columnStart[field::kGridWidth + 1] = {};  // runs of column x: columnStart[x] .. columnStart[x + 1]
  std::vector<CellRect> rects;
  int heldCells = 0;  // after a scan: held cells of the settled grid

  // Roots are the smallest index of their region, so every run's parent comes before it.
  int root(int r) {
    while (parent[static_cast<std::size_t>(r)] != r) {
      int up = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(r)])];
      parent[static_cast<std::size_t>(r)] = up;
      r = up;
    }
    return r;
  }
};

MapScanner* MapScanner::create() {
  return pf::createWith<MapScanner>();
}

MapScanner::~MapScanner() {
  if (gameData_) gameData_->withdraw(this);
}

bool MapScanner::init() {
  work_ = std::make_unique<Work>();
  gameData_ = GameData::sharedGameData();
  if (!gameData_->regBlock(HubBlock::MS, this,
                           {pf::sel(&MapScanner::scanMap), pf::sel(&MapScanner::resetRects)}))
    pf::log("MapScanner: the hub refused its block");
  setMapImg();
  return true;
}

// ---- pictures

namespace {

// A stage's own picture of the kind ("visible" or "invisible"), or its chapter's background.
std::string pictureName(int chapter, int stage, const char* kind) {
  char name[64];
  if (VisibleSprite::hasOwnPicture(chapter, stage))
    std::snprintf(name, sizeof name, "c%d_s%d_%s.png", chapter, stage, kind);
  else
    std::snprintf(name, sizeof name, "chapter%d_backImg.png", VisibleSprite::backPictureNumber(chapter));
  return name;
}

}  // namespace

std::string MapScanner::getBackVisibleFilename(int chapter, int stage) {
  return pictureName(chapter, stage, "visible");
}

std::string MapScanner::getBackInvisibleFilename(int chapter, int stage) {
  return pictureName(chapter, stage, "invisible");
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

// The scan works on runs: the empty cells of each column in unbroken stretches, joined into
// 4-connected regions where runs of neighbouring columns share a row. A region then stays empty
// or is taken as a whole:
// - the boss's region (grown from the boss's cell, or from the empty side neighbours of a boss
//   tracked on held ground or a line, so it punches no hole there) stays empty;
// - a region touching the edge of the play area stays empty, unless the boss holds a region that
//   touches no edge: then the ground along the edge is taken instead;
// - every other region is enclosed and taken.
// The new line becomes held line; then buried lines become area and held cells on the border
// become line. The grid is read once, a column at a time; the rest works on the columns' bits
// and writes only the cells that change.
int MapScanner::settleCapture() {
  Work& w = *work_;
  field::Grid& grid = gameData_->mapState;
  Run* runs = w.runs.data();
  int* parent = w.parent.data();
  std::uint8_t* flags = w.flags.data();
  int runCount = 0;
  int newLine = 0;

  for (int x = kMinX; x <= kMaxX; ++x) {
    Bits fresh;
    if (cellBytes(grid[x], w.marks)) {
      packValues(w.marks, w.empty[x], w.line[x], fresh);
      for (std::size_t i = 0; i < fresh.size(); ++i) w.free[x][i] = ~w.empty[x][i] & kPlayRows[i];
    } else {
      // A value no settled field holds: every plane from its own test.
      markCells(grid[x], w.marks);
      packColumn(w.marks, emptyPlane, w.empty[x]);
      packColumn(w.marks, linePlane, w.line[x]);
      packColumn(w.marks, heldPlane, w.free[x]);
      packColumn(w.marks, newLinePlane, fresh);
    }
    // The new line becomes held line.
    for (std::size_t i = 0; i < fresh.size(); ++i)
      for (std::uint64_t v = fresh[i]; v; v &= v - 1)
        grid[x][static_cast<int>(i) * 64 + std::countr_zero(v)] = mapHeldLine;
    newLine += popcount(fresh);
    w.columnStart[x] = runCount;
    int n = runsOf(w.empty[x], runs + runCount);
    bool edgeColumn = x == kMinX || x == kMaxX;
    for (int r = runCount; r < runCount + n; ++r) {
      parent[r] = r;
      flags[r] = edgeColumn || runs[r].y0 == kMinY || runs[r].y1 == kMaxY ? Work::touchesEdge : 0;
    }
    runCount += n;
    if (x == kMinX) continue;
    // Runs of this column and the one left of it that share a row belong to one region. A run
    // takes the root of the first run it meets; later ones are joined only when their parent is
    // not that root already (runs met on the way mostly point at it).
    int a = w.columnStart[x - 1], aEnd = w.columnStart[x];
    int b = w.columnStart[x], bEnd = runCount;
    // The root found for the last left run stays a member of its region even after a join, so a
    // run may point at it; only a join itself needs true roots.
    int rootOfB = -1;
    int lastA = -1, rootOfLastA = -1;
    while (a < aEnd && b < bEnd) {
      if (runs[a].y0 <= runs[b].y1 && runs[b].y0 <= runs[a].y1) {
        if (rootOfB < 0) {
          if (a != lastA) {
            lastA = a;
            rootOfLastA = w.root(a);
          }
          rootOfB = parent[b] = rootOfLastA;
        } else if (parent[a] != rootOfB) {
          int other = w.root(a);
          rootOfB = w.root(rootOfB);
          if (other != rootOfB) {
            parent[std::max(other, rootOfB)] = std::min(other, rootOfB);
            rootOfB = std::min(other, rootOfB);
          }
        }
      }
      if (runs[a].y1 < runs[b].y1) {
        ++a;
      } else {
        ++b;
        rootOfB = -1;
      }
    }
  }
  w.columnStart[kMaxX + 1] = runCount;

  // The boss's region: from its cell when that is empty, else from its empty side neighbours.
  bool hasBossRegion = false;
  field::Cell boss(gameData_->getMainCumberPoint());
  if (inPlayArea(boss)) {
    std::array<field::Cell, 4> seeds{};
    std::size_t seedCount = 0;
    if (grid[boss.x][boss.y] == mapEmpty) {
      seeds[seedCount++] = boss;
    } else {
      for (field::Cell n : field::sideNeighbours(boss))
        if (inPlayArea(n) && grid[n.x][n.y] == mapEmpty) seeds[seedCount++] = n;
    }
    for (std::size_t i = 0; i < seedCount; ++i) {
      field::Cell seed = seeds[i];
      for (int r = w.columnStart[seed.x]; r < w.columnStart[seed.x + 1]; ++r)
        if (runs[r].y0 <= seed.y && seed.y <= runs[r].y1) {
          flags[r] |= Work::holdsBoss;
          hasBossRegion = true;
        }
    }
  }
  // Every parent comes before its run, so one pass in order points each run at its root.
  for (int r = 0; r < runCount; ++r) {
    parent[r] = parent[parent[r]];
    if (flags[r]) flags[parent[r]] |= flags[r];
  }
  bool bossAtEdge = false;
  for (int r = 0; r < runCount; ++r) bossAtEdge |= flags[r] == (Work::touchesEdge | Work::holdsBoss);
  bool takeEdge = hasBossRegion && !bossAtEdge;

  int taken = newLine;
  for (int x = kMinX; x <= kMaxX; ++x)
    for (int r = w.columnStart[x]; r < w.columnStart[x + 1]; ++r) {
      std::uint8_t f = flags[parent[r]];
      bool take = !(f & Work::holdsBoss) && (!(f & Work::touchesEdge) || takeEdge);
      if (!take) continue;
      int length = runs[r].y1 - runs[r].y0 + 1;
      std::fill(grid[x] + runs[r].y0, grid[x] + runs[r].y1 + 1, static_cast<int>(mapHeldArea));
      clearBits(w.empty[x], runs[r].y0, length);
      setBits(w.free[x], runs[r].y0, length);
      taken += length;
    }

  // Buried lines and the border as line, on the columns' bits: a line cell is buried when no cell
  // of the 3 x 3 block around it is empty. Turning 1 into 2 or a border cell into 1 changes no
  // cell's emptiness, so every column reads the same solid cells.
  auto solid = [&](int x) {
    Bits b;
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = ~w.empty[x][i] & kPlayRows[i];
    return b;
  };
  Bits left{}, mid = solid(kMinX);
  int held = 0;
  for (int x = kMinX; x <= kMaxX; ++x) {
    Bits right = x < kMaxX ? solid(x + 1) : Bits{};
    int* cells = grid[x];
    Bits& freeCells = w.free[x];
    if (x > kMinX && x < kMaxX) {
      Bits block;
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = left[i] & mid[i] & right[i];
      block = threeInARow(block);
      for (std::size_t i = 0; i < block.size(); ++i)
        for (std::uint64_t v = block[i] & w.line[x][i] & kInnerRows[i]; v; v &= v - 1)
          cells[static_cast<int>(i) * 64 + std::countr_zero(v)] = mapHeldArea;
      for (int y : {kMinY, kMaxY}) {
        bool taken = cells[y] != mapEmpty;
        cells[y] = taken;
        freeCells[static_cast<std::size_t>(y >> 6)] &= ~(1ull << (y & 63));
        freeCells[static_cast<std::size_t>(y >> 6)] |= static_cast<std::uint64_t>(taken) << (y & 63);
      }
    } else {
      for (std::size_t i = 0; i < mid.size(); ++i)
        for (std::uint64_t v = mid[i]; v; v &= v - 1)
          cells[static_cast<int>(i) * 64 + std::countr_zero(v)] = mapHeldLine;
      freeCells = mid;
    }
    held += popcount(freeCells);
    left = mid;
    mid = right;
  }
  w.heldCells = held;
  return taken;
}

int MapScanner::freeHeldCells(int x) {
  heldCells(gameData_->mapState[x], work_->heldBytes);
  packColumn(work_->heldBytes, 0, work_->free[x]);
  return popcount(work_->free[x]);
}

void MapScanner::scanMap() {
  int taken = settleCapture();
  gameData_->communication("UI_addScore", scoreFor(taken));
  // The score's receiver only counts; the free cells taken above still match the grid.
  rebuildRects(work_->heldCells);
}

// ---- reveal rectangles

void MapScanner::resetRects() {
  int held = 0;
  for (int x = kMinX; x <= kMaxX; ++x) held += freeHeldCells(x);
  rebuildRects(held);
}

void MapScanner::rebuildRects(int held) {
  Work& w = *work_;
  w.rects.clear();
  auto runUp = [&](int x, int y0) { return runFrom(w.free[x], y0); };
  auto mark = [&](int x, int y0, int height) { clearBits(w.free[x], y0, height); };
  for (int x = kMinX; x <= kMaxX; ++x) {
    for (int y = kMinY;;) {
      int y0 = firstSet(w.free[x], y);
      if (y0 > kMaxY) break;
      CellRect r = growRect(x, y0, runUp, mark);
      w.rects.push_back(r);
      y = y0 + r.height;
    }
  }
  if (visible_) {
    std::vector<field::Rect> rects;
    rects.reserve(w.rects.size());
    for (const CellRect& r : w.rects)
      rects.push_back({(r.x - 1) * 2, (r.y - 1) * 2, 2 * r.width, 2 * r.height});
    visible_->replaceRects(std::move(rects));
  }
  gameData_->communication("UI_setPercentage",
                           static_cast<float>(held) / static_cast<float>(GameData::kPlayCells));
}

IntRect MapScanner::newRectChecking(IntMoveState start) {
  field::Grid& grid = gameData_->mapState;
  auto runUp = [&](int x, int y0) {
    int y = y0;
    while (y <= kMaxY && field::isHeld(grid[x][y])) ++y;
    return y - y0;
  };
  auto mark = [&](int x, int y0, int height) {
    for (int y = y0; y < y0 + height; ++y) grid[x][y] = grid[x][y] == mapHeldLine ? mapRectLine : mapRectArea;
  };
  CellRect r{start.origin.x, start.origin.y, 0, 0};
  if (inPlayArea(r.x, r.y) && field::isHeld(grid[r.x][r.y])) r = growRect(r.x, r.y, runUp, mark);
  return IntRect((r.x - 1) * 2, (r.y - 1) * 2, 2 * r.width, 2 * r.height);
}
