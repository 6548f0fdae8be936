/*
 * Counts a dispatcher's children by pointer, skipping its two standing ones; no children gives 0.
 */
#include "tests/support/launched.h"

#include "enemies/auto_attacker.h"
#include "enemies/missile_parent.h"
#include "enemies/shock_wave.h"

std::size_t launched(const MissileParent* mp) {
  std::size_t n = 0;
  for (pf::Node* c : mp->children())
    if (c != mp->shockWaves && c != mp->autoAttacker) ++n;
  return n;
}
