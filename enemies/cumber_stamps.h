// The crash discs the enemies cut into held ground, as column half-heights: column dx = -n..n
// (crashed in that order) covers dy = -r..r (in that order). The order is part of the data: a
// kill in mid-pass changes the line for the cells after it.
#pragma once

#include <array>
#include <span>

#include "play/int_geometry.h"

namespace enemy {

// The fury's disc around the boss: 17 columns, 241 cells.
inline constexpr std::array<int, 17> kFuryDisc = {3, 5, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 5, 3};
// The minion's self-bomb: 29 columns, 665 cells.
inline constexpr std::array<int, 29> kSelfBombDisc = {3,  6,  8,  9,  10, 11, 12, 12, 13, 13,
                                                      13, 14, 14, 14, 14, 14, 14, 14, 13, 13,
                                                      13, 12, 12, 11, 10, 9,  8,  6,  3};

// Calls `crash` on every cell of the disc around `centre`, in its order.
template <class F>
void forEachDiscCell(std::span<const int> halfHeights, IntPoint centre, F&& crash) {
  int n = static_cast<int>(halfHeights.size()) / 2;
  for (int dx = -n; dx <= n; ++dx) {
    int r = halfHeights[static_cast<std::size_t>(dx + n)];
    for (int dy = -r; dy <= r; ++dy) crash(IntPoint(centre.x + dx, centre.y + dy));
  }
}

}  // namespace enemy
