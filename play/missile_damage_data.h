// Damage of the player's element weapons and the element match against an enemy.
#pragma once

class MissileDamageData {
 public:
  // The same row for every element 0..6; 0 outside levels 0..9.
  static int getElementDamage(int element, int level);
  // damage x the factor of the selected element (save key 13) at its stored level against an
  // enemy of element type 0..3.
  static float getCorrelationDamage(float damage, int enemyType);
  // The factor itself, for an explicit element and level.
  static float getCorrelationFactor(int element, int level, int enemyType);
};
