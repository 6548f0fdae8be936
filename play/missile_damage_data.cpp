/*
 * Scales a hit by how the player's selected element matches an enemy's type. getCorrelationDamage
 * reads the element and its stored level from the hub, then multiplies the damage by
 * getCorrelationFactor, which finds a base value and a slope in a 6 by 3 table. getElementDamage
 * stands apart as a plain lookup by level.
 */
#include "play/missile_damage_data.h"

#include "data/data_storage_hub.h"

namespace {

constexpr int kDamage[10] = {0, 10, 13, 17, 22, 28, 35, 43, 52, 62};

// How a factor falls with the element's level L.
enum Slope { kFlat, kMinusL, kMinusLm1 };  // base; base - 0.03 L; base - 0.03 (L - 1)

struct Factor {
  float base;
  Slope slope;
};

// Rows: element 1..6; columns: enemy type 1..3.
constexpr Factor kFactors[6][3] = {
    {{0.8f, kMinusL}, {0.5f, kMinusL}, {1.2f, kFlat}},      // life
    {{1.2f, kFlat}, {0.8f, kMinusLm1}, {0.5f, kMinusLm1}},  // fire
    {{0.5f, kMinusLm1}, {1.2f, kFlat}, {0.8f, kMinusLm1}},  // water
    {{1.2f, kFlat}, {1.2f, kFlat}, {0.3f, kMinusLm1}},      // wind
    {{1.2f, kFlat}, {0.3f, kMinusLm1}, {1.2f, kFlat}},      // lightning
    {{0.3f, kMinusLm1}, {1.2f, kFlat}, {1.2f, kFlat}},      // plasma
};

constexpr float kNoMatch = 0.7f;  // no element, or an enemy without one
constexpr float kNeutral = 1.0f;

}  // namespace

int MissileDamageData::getElementDamage(int element, int level) {
  if (level < 0 || level > 9) return 0;
  return kDamage[level];
}

// The enemy's range is checked first, so element 0 against type 7 gives 1.0, not 0.7. Example:
// element 2 at level 5 against type 2 finds {0.8, kMinusLm1} and gives 0.8 - 0.03 * 4 = 0.68.
float MissileDamageData::getCorrelationFactor(int element, int level, int enemyType) {
  if (enemyType < 0 || enemyType > 3) return kNeutral;
  if (element == 0 || enemyType == 0) return kNoMatch;
  if (element < 0 || element > 6) return kNeutral;
  const Factor& f = kFactors[element - 1][enemyType - 1];
  switch (f.slope) {
    case kFlat:
      return f.base;
    case kMinusL:
      return f.base - static_cast<float>(0.03 * level);
    case kMinusLm1:
      return f.base - static_cast<float>(0.03 * (level - 1));
  }
  return kNeutral;
}

float MissileDamageData::getCorrelationDamage(float damage, int enemyType) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  int element = hub->getIntegerForKey(kDSH_Key_lastSelectedElement);
  // Stays 0 for an element outside 0..6; the factor is then chosen without the level.
  int level = 0;
  if (element >= 0 && element <= 6)
    level = hub->getIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element));
  return damage * getCorrelationFactor(element, level, enemyType);
}
