// Tests play/map_scanner.h: the scan and the rectangle rebuild against a slow restatement of their
// rules on seeded fields, and the boss's region grown through side neighbours only.
#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "play/visible_sprite.h"

namespace {

constexpr int kW = 162, kH = 217;
using Field = std::array<std::array<int, kH>, kW>;

bool inPlay(int x, int y) {
  return x >= 1 && x <= 160 && y >= 1 && y <= 215;
}

// ---- the slow restatement, step by step as the rules read

void flood(Field& g, int from, int to, int x, int y) {
  g[x][y] = to;
  std::deque<std::array<int, 2>> queue{{x, y}};
  const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  while (!queue.empty()) {
    auto [cx, cy] = queue.front();
    queue.pop_front();
    for (const auto& s : steps) {
      int nx = cx + s[0], ny = cy + s[1];
      if (inPlay(nx, ny) && g[nx][ny] == from) {
        g[nx][ny] = to;
        queue.push_back({nx, ny});
      }
    }
  }
}

template <class Fn>
void eachEdgeCell(Fn fn) {
  for (int x = 1; x <= 160; ++x) {
    fn(x, 1);
    fn(x, 215);
  }
  for (int y = 1; y <= 215; ++y) {
    fn(1, y);
    fn(160, y);
  }
}

bool held(int v) {
  return v == 1 || v == 2;
}

// One rectangle, layer by layer: a top row (8), a right column (6) and the corner (7).
std::array<int, 4> growLayers(Field& g, int x0, int y0) {
  struct Item {
    int x, y, d;
  };
  int width = 0, height = 0;
  bool up = true, right = true;
  std::vector<Item> layer{{x0, y0, 7}};
  while (true) {
    if (up) ++height;
    if (right) ++width;
    bool nextUp = up, nextRight = right;
    std::vector<Item> next;
    auto propose = [&](int x, int y, int d) {
      if (!inPlay(x, y) || !held(g[x][y])) return false;
      next.push_back({x, y, d});
      return true;
    };
    for (const Item& it : layer) {
      if (it.d == 8 && !up) continue;
      if (it.d == 6 && !right) continue;
      g[it.x][it.y] = g[it.x][it.y] == 1 ? 5 : 6;
      if (it.d == 8) {
        if (!propose(it.x, it.y + 1, 8)) nextUp = false;
      } else if (it.d == 6) {
        if (!propose(it.x + 1, it.y, 6)) nextRight = false;
      } else {
        if (up && !propose(it.x, it.y + 1, 8)) nextUp = false;
        if (right && !propose(it.x + 1, it.y, 6)) nextRight = false;
        if (nextUp && nextRight && !propose(it.x + 1, it.y + 1, 7)) nextRight = false;
      }
    }
    if ((!nextUp && !nextRight) || next.empty()) break;
    layer = next;
    up = nextUp;
    right = nextRight;
  }
  return {(x0 - 1) * 2, (y0 - 1) * 2, 2 * width, 2 * height};
}

struct Outcome {
  std::vector<Box> rects;
  int held = 0;
};

Outcome rebuild(Field& g) {
  Outcome out;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y)
      if (held(g[x][y])) out.rects.push_back(growLayers(g, x, y));
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) {
      if (g[x][y] == 5) g[x][y] = 1;
      if (g[x][y] == 6) g[x][y] = 2;
      out.held += held(g[x][y]);
    }
  return out;
}

int scan(Field& g, int bx, int by) {
  // The boss's region: from its cell, passing through it even when it stands on held ground or a
  // line, so the region is its empty cell or the regions of its empty side neighbours.
  std::vector<std::array<int, 2>> seeds;
  if (inPlay(bx, by)) {
    if (g[bx][by] == 0) {
      seeds.push_back({bx, by});
    } else {
      for (auto [dx, dy] : {std::array<int, 2>{-1, 0}, {0, -1}, {1, 0}, {0, 1}})
        if (inPlay(bx + dx, by + dy) && g[bx + dx][by + dy] == 0) seeds.push_back({bx + dx, by + dy});
    }
  }
  for (auto [x, y] : seeds)
    if (g[x][y] == 0) flood(g, 0, -3, x, y);
  bool bossAtEdge = false;
  eachEdgeCell([&](int x, int y) {
    if (g[x][y] == 0) flood(g, 0, -2, x, y);
    if (g[x][y] == -3) {
      flood(g, -3, -2, x, y);
      bossAtEdge = true;
    }
  });
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y)
      if (g[x][y] == 0) flood(g, 0, 4, x, y);
  if (!seeds.empty() && !bossAtEdge) {
    for (auto [x, y] : seeds)
      if (g[x][y] == -3) flood(g, -3, -2, x, y);
    eachEdgeCell([&](int x, int y) {
      if (g[x][y] == -2) flood(g, -2, 4, x, y);
    });
  }
  int count = 0;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) {
      int& v = g[x][y];
      if (v == -2 || v == -3) v = 0;
      if (v == 3 || v == 4) {
        v = v == 3 ? 1 : 2;
        ++count;
      }
    }
  for (int x = 2; x <= 159; ++x)
    for (int y = 2; y <= 214; ++y) {
      if (g[x][y] != 1) continue;
      bool buried = true;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) buried = buried && g[x + dx][y + dy] != 0;
      if (buried) g[x][y] = 2;
    }
  eachEdgeCell([&](int x, int y) {
    if (g[x][y] != 0) g[x][y] = 1;
  });
  float rate = count < 100    ? 0.2f
               : count < 500  ? 0.3f
               : count < 1000 ? 0.4f
               : count < 3000 ? 0.5f
               : count < 5000 ? 0.6f
                              : 0.8f;
  return static_cast<int>(static_cast<float>(count) * rate);
}

// ---- seeded fields

struct Maker {
  std::mt19937 rng;
  Field g{};
  int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  void box(int x0, int y0, int w, int h, bool solid) {
    for (int x = x0; x < x0 + w; ++x)
      for (int y = y0; y < y0 + h; ++y) {
        if (!inPlay(x, y)) continue;
        bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
        if (edge || solid) g[x][y] = edge ? 1 : 2;
      }
  }
  // A new line wandering from (x, y) in straight legs, as the cursor draws.
  void newLine(int x, int y) {
    for (int legs = 1 + below(8); legs > 0; --legs) {
      int d = below(4), len = 1 + below(60);
      const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
      for (int i = 0; i < len && inPlay(x + steps[d][0], y + steps[d][1]); ++i) {
        x += steps[d][0];
        y += steps[d][1];
        if (g[x][y] == 0) g[x][y] = 3;
      }
    }
  }

  explicit Maker(unsigned seed) : rng(seed) {
    for (auto& column : g) column.fill(-1);
    for (int x = 1; x <= 160; ++x)
      for (int y = 1; y <= 215; ++y) g[x][y] = 0;
    switch (seed % 5) {
      case 0:  // a player's field: held boxes, an open border and new lines from the held ground
        for (int b = 1 + below(6); b > 0; --b)
          box(1 + below(150), 1 + below(200), 3 + below(90), 3 + below(120), true);
        if (below(2)) box(1, 1, 160, 215, false);
        for (int l = 1 + below(4); l > 0; --l) newLine(1 + below(160), 1 + below(215));
        break;
      case 1:  // held islands: small boxes or single cells on a lattice, with gaps
      {
        int step = 2 + below(6), size = 1 + below(step - 1);
        for (int x = 1 + below(step); x <= 160; x += step)
          for (int y = 1 + below(step); y <= 215; y += step)
            if (below(10)) box(x, y, size, size, below(2));
        newLine(1 + below(160), 1 + below(215));
        break;
      }
      case 2: {  // noise of every value between two messages
        int density = 5 + below(90);
        for (int x = 1; x <= 160; ++x)
          for (int y = 1; y <= 215; ++y)
            if (below(100) < density) g[x][y] = 1 + below(3);
        break;
      }
      case 3:  // stripes and combs of line
        for (int s = 1 + below(30); s > 0; --s) {
          bool across = below(2);
          int at = 1 + below(across ? 215 : 160), from = 1 + below(100), len = 1 + below(160);
          for (int i = from; i < from + len; ++i) {
            int x = across ? i : at, y = across ? at : i;
            if (inPlay(x, y)) g[x][y] = below(4) ? 1 : 3;
          }
        }
        break;
      default:  // nearly all held, with pockets and crashed holes
        box(1, 1, 160, 215, true);
        for (int h = below(300); h > 0; --h) g[1 + below(160)][1 + below(215)] = 0;
        for (int p = below(5); p > 0; --p) {
          int x = 2 + below(150), y = 2 + below(200), w = 1 + below(9), hh = 1 + below(9);
          for (int i = x; i < x + w && i <= 159; ++i)
            for (int j = y; j < y + hh && j <= 214; ++j) g[i][j] = 0;
        }
        newLine(1 + below(160), 1 + below(215));
    }
  }

  // The boss: none, off the field, on an empty cell, or on any cell at all.
  std::array<int, 2> boss() {
    switch (below(5)) {
      case 0:
        return {-1, -1};
      case 1:
        return {below(2) ? 0 : 161, 1 + below(215)};
      case 2:
        for (int tries = 0; tries < 500; ++tries) {
          int x = 1 + below(160), y = 1 + below(215);
          if (g[x][y] == 0) return {x, y};
        }
        return {-1, -1};
      default:
        return {1 + below(160), 1 + below(215)};
    }
  }
};

class ScanCompareTest : public CaptureTest {
 protected:
  void load(const Field& f) {
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) cell(x, y) = f[x][y];
  }
  // The first play cell where the grid and the field differ, or "".
  std::string firstDifference(const Field& f) {
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (cell(x, y) != f[x][y])
          return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(cell(x, y)) +
                 ", expected " + std::to_string(f[x][y]);
    return "";
  }
};

// Seeds first..last: 1,200 fields in six cases, so that each stays short under the sanitizers.
struct SeedRange {
  unsigned first, last;
};
constexpr SeedRange kSeedRanges[] = {{1, 200}, {201, 400}, {401, 600}, {601, 800}, {801, 1000}, {1001, 1200}};

class SeededScanTest : public ScanCompareTest, public ::testing::WithParamInterface<SeedRange> {};

TEST_P(SeededScanTest, FieldsMatchTheRestatedRules) {
  makeScanner();
  int taking = 0, bossesOnGround = 0;
  for (unsigned seed = GetParam().first; seed <= GetParam().last; ++seed) {
    Maker m(seed);
    auto [bx, by] = m.boss();
    load(m.g);
    setBoss(bx, by);
    Field expected = m.g;
    int score = scan(expected, bx, by);
    Outcome after = rebuild(expected);
    hud->scores.clear();
    hud->shares.clear();

    scanner->scanMap();

    ASSERT_EQ(firstDifference(expected), "") << "seed " << seed;
    ASSERT_EQ(hud->scores, std::vector<int>{score}) << "seed " << seed;
    ASSERT_EQ(hud->shares, std::vector<float>{static_cast<float>(after.held) / 34400.0f}) << "seed " << seed;
    ASSERT_EQ(boxesOf(scanner->visibleSprite()->rects()), after.rects) << "seed " << seed;
    taking += score > 0;
    bossesOnGround += inPlay(bx, by) && m.g[bx][by] != 0;

    // Then attacks crash held cells and the rectangles are rebuilt alone.
    for (int crashes = m.below(40); crashes > 0; --crashes) {
      int x = 1 + m.below(160), y = 1 + m.below(215);
      expected[x][y] = 0;
      cell(x, y) = 0;
    }
    Outcome crashed = rebuild(expected);
    scanner->resetRects();
    ASSERT_EQ(firstDifference(expected), "") << "seed " << seed << " after the crashes";
    ASSERT_EQ(hud->shares.back(), static_cast<float>(crashed.held) / 34400.0f) << "seed " << seed;
    ASSERT_EQ(boxesOf(scanner->visibleSprite()->rects()), crashed.rects) << "seed " << seed;
  }
  // The fields exercise what they are meant to: captures, and bosses standing on held ground.
  EXPECT_GT(taking, 50);
  EXPECT_GT(bossesOnGround, 16);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SeededScanTest, ::testing::ValuesIn(kSeedRanges), [](const auto& info) {
  return "seeds" + std::to_string(info.param.first) + "to" + std::to_string(info.param.last);
});

// A one-cell pocket touching the boss's cell only at a corner is no part of the boss's region:
// the region grows through side neighbours, as the flood does, and the pocket is taken.
TEST_F(CaptureTest, PocketAtTheBossesCornerIsTaken) {
  makeScanner();
  paint(
      {
          ".....",  //
          ".--h.",  //
          ".-.-.",  //
          ".---.",  //
          ".....",
      },
      IntPoint(49, 49));
  ASSERT_EQ(data().getMainCumberPoint(), IntPoint(52, 52));
  ASSERT_EQ(cell(51, 51), mapEmpty);
  scanner->scanMap();
  EXPECT_EQ(dump(IntPoint(49, 49), 5, 5), joined({
                                              ".....",  //
                                              ".---.",  //
                                              ".-#-.",  //
                                              ".---.",  //
                                              ".....",
                                          }));
  EXPECT_EQ(hud->scores, std::vector<int>{0});  // one cell at 0.2
  EXPECT_EQ(heldCells(), 9);
}

}  // namespace
