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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
[[gnu::always_inline]] inline int firstSet(const Bits& bits, int from) {
  std::size_t i = static_cast<std::size_t>(from >> 6);
  std::uint64_t v = bits[i] & (~0ull << (from & 63));
  while (!v) {
    if (++i == bits.size()) return kMaxY + 1;
    v = bits[i];
  }
  return static_cast<int>(i) * 64 + std::countr_zero(v);
}

// The number of set bits in a row from `from` upwards.
[[gnu::always_inline]] inline int runFrom(const Bits& bits, int from) {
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
[[gnu::always_inline]] inline void clearBits(Bits& bits, int y0, int count) {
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
constexpr Bits kEndRows = [] {
  Bits bits = rowMask(kMinY, kMinY);
  bits[kMaxY >> 6] |= 1ull << (kMaxY & 63);
  return bits;
}();

#if !defined(__SSE2__)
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

#endif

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

#if defined(__SSE2__)
// Sixteen cells as bytes; the packing saturates, so a value outside 0 to 3 stays outside.
__m128i sixteenCells(const int* cells) {
  auto load = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4 * k)); };
  return _mm_packs_epi16(_mm_packs_epi32(load(0), load(1)), _mm_packs_epi32(load(2), load(3)));
}

// cellBytes and packValues in one go, sixteen cells to a step and a word of bits at a time:
// false when a play cell holds a value outside 0 to 3.
bool packCells(const int* cells, Bits& empty, Bits& line, Bits& newLine) {
  const __m128i zero = _mm_setzero_si128(), three = _mm_set1_epi8(3), low = _mm_set1_epi8(1);
  const __m128i high = _mm_set1_epi8(static_cast<char>(~3));
  bool plain = true;
  for (std::size_t i = 0; i < empty.size(); ++i) {
    std::uint64_t e = 0, l = 0, n = 0, outside = 0;
    for (int k = 0; k < 4; ++k) {
      // The last steps take the column's last sixteen cells, to stay inside it.
      int y = std::min(64 * static_cast<int>(i) + 16 * k, field::kGridHeight - 16);
      int shift = y - 64 * static_cast<int>(i);
      __m128i v = sixteenCells(cells + y);
      auto bits = [&](__m128i is) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is))} << shift;
      };
      e |= bits(_mm_cmpeq_epi8(v, zero));
      l |= bits(_mm_cmpeq_epi8(_mm_and_si128(v, low), low));
      n |= bits(_mm_cmpeq_epi8(v, three));
      outside |= ~bits(_mm_cmpeq_epi8(_mm_and_si128(v, high), zero)) & (0xffffull << shift);
    }
    empty[i] = e & kPlayRows[i];
    line[i] = l & kPlayRows[i];
    newLine[i] = n & kPlayRows[i];
    plain = plain && !(outside & kPlayRows[i]);
  }
  return plain;
}
#endif

// Every bit one row up (towards higher y).
Bits rowUp(const Bits& b) {
  Bits out;
  for (std::size_t i = 0; i < b.size(); ++i) out[i] = b[i] << 1 | (i > 0 ? b[i - 1] >> 63 : 0);
  return out;
}

// Row y to row 255 - y.
std::uint64_t reverseWord(std::uint64_t v) {
  v = (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
  v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
  v = (v >> 4 & 0x0f0f0f0f0f0f0f0full) | (v & 0x0f0f0f0f0f0f0f0full) << 4;
  return __builtin_bswap64(v);
}
Bits reversed(const Bits& b) {
  return {reverseWord(b[3]), reverseWord(b[2]), reverseWord(b[1]), reverseWord(b[0])};
}

// The cells of `m` from each seed of `s` (inside m) up to the top of its run. With the seeds
// punched out of m, one added at the cell above each seed carries up through the run and stops at
// the next gap, a wall or the next seed: the bits it flips are the walk.
inline Bits fillUp(const Bits& m, const Bits& s) {
  Bits q, t = rowUp(s), out;
  for (std::size_t i = 0; i < q.size(); ++i) {
    q[i] = m[i] & ~s[i];
    t[i] &= q[i];
  }
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    std::uint64_t sum = q[i] + t[i];
    std::uint64_t next = sum < q[i];
    sum += carry;
    next |= sum < carry;
    carry = next;
    out[i] = (s[i] | (sum ^ q[i])) & m[i];
  }
  return out;
}

bool any(const Bits& b) {
  return (b[0] | b[1] | b[2] | b[3]) != 0;
}

}  // namespace

// The scan's working memory, kept between scans so that a scan allocates nothing once warm.
struct MapScanner::Work {
  alignas(64) std::uint8_t marks[kStride] = {};  // the column at hand, as bytes
  alignas(64) std::uint8_t heldBytes[kStride] = {};
  Bits empty[field::kGridWidth] = {};  // empty cells, until the capture fills them
  Bits reach[field::kGridWidth] = {};  // the flood's cells; columns 0 and 161 stay empty
  Bits line[field::kGridWidth] = {};   // held line cells
  Bits free[field::kGridWidth] = {};   // held cells in no rectangle yet
  std::vector<field::Rect> rects;      // the rebuild's list, swapped with the picture's
  int heldCells = 0;                   // after a scan: held cells of the settled grid

  // The whole runs of column x's empty cells that hold a seed: up from the seeds, then down. Seeds
  // mostly come from a neighbour's whole run, the lowest in its run's first cell, and then nothing
  // lies below them; else down is up on the reversed column.
  Bits runsHolding(int x, const Bits& seeds) const {
    const Bits& m = empty[x];
    Bits up = fillUp(m, seeds), upShifted = rowUp(up), mShifted = rowUp(m);
    std::uint64_t below = 0;  // lowest reached cells with an empty cell below
    for (std::size_t i = 0; i < up.size(); ++i) below |= up[i] & ~upShifted[i] & mShifted[i];
    if (below) {
      Bits down = reversed(fillUp(reversed(m), reversed(seeds)));
      for (std::size_t i = 0; i < up.size(); ++i) up[i] |= down[i];
    }
    return up;
  }

  // Grows reach, whole runs, to whole 4-connected regions of empty cells: sweeps right, then left,
  // ... until one adds nothing. A column takes what its neighbours reached; a region needs a sweep
  // for each time its paths turn back across the columns, which open ground rarely does.
  void flood() {
    auto spread = [&](int x) {
      Bits seeds;
      for (std::size_t i = 0; i < seeds.size(); ++i)
        seeds[i] = (reach[x - 1][i] | reach[x + 1][i]) & empty[x][i] & ~reach[x][i];
      if (!any(seeds)) return false;
      Bits grown = runsHolding(x, seeds);
      for (std::size_t i = 0; i < grown.size(); ++i) reach[x][i] |= grown[i];
      return true;
    };
    for (bool rightwards = true;; rightwards = !rightwards) {
      bool grew = false;
      if (rightwards)
        for (int x = kMinX; x <= kMaxX; ++x) grew |= spread(x);
      else
        for (int x = kMaxX; x >= kMinX; --x) grew |= spread(x);
      if (!grew) return;
    }
  }

  // Seeds reach with the empty cells of the play area's edge, as whole runs.
  void seedEdge() {
    for (int x = kMinX; x <= kMaxX; ++x) {
      const Bits& edge = x == kMinX || x == kMaxX ? kPlayRows : kEndRows;
      Bits seeds;
      for (std::size_t i = 0; i < seeds.size(); ++i) seeds[i] = edge[i] & empty[x][i] & ~reach[x][i];
      if (!any(seeds)) continue;
      Bits grown = runsHolding(x, seeds);
      for (std::size_t i = 0; i < grown.size(); ++i) reach[x][i] |= grown[i];
    }
  }

  bool reachesEdge() const {
    if (any(reach[kMinX]) || any(reach[kMaxX])) return true;
    for (int x = kMinX; x <= kMaxX; ++x)
      for (std::size_t i = 0; i < kEndRows.size(); ++i)
        if (reach[x][i] & kEndRows[i]) return true;
    return false;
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

// The scan works on the columns' bits: the empty cells of a column in unbroken runs, and the
// 4-connected regions they form, flooded a whole run at a time. A region stays empty or is taken
// as a whole:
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
  int newLine = 0;

  for (int x = kMinX; x <= kMaxX; ++x) {
    Bits fresh;
#if defined(__SSE2__)
    bool plain = packCells(grid[x], w.empty[x], w.line[x], fresh);
#else
    bool plain = cellBytes(grid[x], w.marks);
    if (plain) packValues(w.marks, w.empty[x], w.line[x], fresh);
#endif
    if (plain) {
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
    w.reach[x] = Bits{};
  }

  // The boss's region: from its cell when that is empty, else from its empty side neighbours.
  bool hasBossRegion = false;
  field::Cell boss(gameData_->getMainCumberPoint());
  if (inPlayArea(boss)) {
    auto seed = [&](field::Cell c) {
      if (!inPlayArea(c) || grid[c.x][c.y] != mapEmpty) return;
      Bits one{};
      one[static_cast<std::size_t>(c.y >> 6)] = 1ull << (c.y & 63);
      Bits grown = w.runsHolding(c.x, one);
      for (std::size_t i = 0; i < grown.size(); ++i) w.reach[c.x][i] |= grown[i];
      hasBossRegion = true;
    };
    if (grid[boss.x][boss.y] == mapEmpty)
      seed(boss);
    else
      for (field::Cell n : field::sideNeighbours(boss)) seed(n);
  }
  // What stays empty: the boss's region when it touches no edge (the ground along the edge is
  // taken then), else every region touching the edge, the boss's among them.
  if (hasBossRegion) w.flood();
  if (!hasBossRegion || w.reachesEdge()) {
    w.seedEdge();
    w.flood();
  }

  int taken = newLine;
  for (int x = kMinX; x <= kMaxX; ++x) {
    Bits take;
    for (std::size_t i = 0; i < take.size(); ++i) take[i] = w.empty[x][i] & ~w.reach[x][i];
    for (std::size_t i = 0; i < take.size(); ++i) {
      w.empty[x][i] &= ~take[i];
      w.free[x][i] |= take[i];
    }
    taken += popcount(take);
    // Runs of taken cells, bottom first.
    for (int y = firstSet(take, kMinY); y <= kMaxY;) {
      int length = runFrom(take, y);
      std::fill(grid[x] + y, grid[x] + y + length, static_cast<int>(mapHeldArea));
      y = firstSet(take, y + length);
    }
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
  w.rects.reserve(static_cast<std::size_t>(held));  // each covers a held cell at least
  for (int x = kMinX; x <= kMaxX; ++x) {
    Bits& column = w.free[x];
    const Bits& right = w.free[x + 1];  // column 161 holds none
    for (std::size_t i = 0; i < column.size(); ++i)
      // A rectangle takes its own cells out of the column, so the lowest one left starts the next.
      for (std::uint64_t v = column[i]; v; v = column[i]) {
        int at = std::countr_zero(v);
        int y0 = static_cast<int>(i) * 64 + at;
        CellRect r;
        if (!(right[i] >> at & 1)) {
          // The commonest case, and the quickest: no free cell right of the start, so the square
          // stops at one cell and grows upwards over the start's run (mostly inside the word).
          int height = std::countr_one(v >> at);
          if (at + height < 64) {
            column[i] = v & ~(((1ull << height) - 1) << at);
          } else {
            height = runFrom(column, y0);  // the run goes on in the next word
            clearBits(column, y0, height);
          }
          r = {x, y0, 1, height};
        } else {
          r = growRect(x, y0, runUp, mark);
        }
        w.rects.push_back({(r.x - 1) * 2, (r.y - 1) * 2, 2 * r.width, 2 * r.height});
      }
  }
  // The picture takes the list and hands back its old one, whose memory the next rebuild reuses.
  if (visible_) visible_->swapRects(w.rects);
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
