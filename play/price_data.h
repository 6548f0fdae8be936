// Gold prices of the element upgrades.
#pragma once

class PriceData {
 public:
  // The price of raising `element` (t_ElementCode 0..6) from `level` to level + 1; 0 where there
  // is none (level 9 is the top; the plain missile starts at level 1).
  static int getUpgradePrice(int element, int level);
};
