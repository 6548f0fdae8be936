#include "play/price_data.h"

namespace {

constexpr int kLevels = 9;  // levels 0..8 have a next level

// One row per element group, levels 0..8.
constexpr int kPlain[kLevels] = {0, 300, 500, 1000, 2000, 4000, 8000, 16000, 32000};
constexpr int kBasic[kLevels] = {300, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000};
constexpr int kUpgraded[kLevels] = {600, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000};

// Indexed by element: 0 plain; 1 life, 2 fire, 3 water; 4 wind, 5 lightning, 6 plasma.
constexpr const int* kRows[7] = {kPlain, kBasic, kBasic, kBasic, kUpgraded, kUpgraded, kUpgraded};

}  // namespace

int PriceData::getUpgradePrice(int element, int level) {
  if (element < 0 || element > 6 || level < 0 || level >= kLevels) return 0;
  return kRows[element][level];
}
