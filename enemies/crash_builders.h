// The builders of the map-crashing codes 11, 12 and 14 to 18, as the catalogue's rows name them.
// Each starts from the boss's cell centre and reads the stage's balance record where it has one.
#pragma once

#include "enemies/attack_catalogue.h"

namespace crash {

AttackPattern* buildThrow(const AttackContext& c);        // 11
AttackPattern* buildSatelliteBeam(const AttackContext&);  // 12
AttackPattern* buildFanThrow(const AttackContext& c);     // 14
AttackPattern* buildBurn(const AttackContext&);           // 15
AttackPattern* buildMeteors(const AttackContext&);        // 16
AttackPattern* buildLaser(const AttackContext&);          // 17
AttackPattern* buildCushions(const AttackContext& c);     // 18

}  // namespace crash
