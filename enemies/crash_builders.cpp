/*
 * Makes the map-crashing attack patterns, one per builder. The throws and the cushion balls get
 * the boss's cell centre and figures looked up by chapter and stage; the other builders take
 * nothing from the context and pass no arguments on.
 */
#include "enemies/crash_builders.h"

#include <cmath>

#include "enemies/crash_ball.h"
#include "enemies/crash_burn.h"
#include "enemies/crash_sky.h"
#include "enemies/crash_throw.h"
#include "play/balance_data.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace crash {

namespace {

pf::Point bossPoint() {
  return field::pointOf(field::Cell(GameData::sharedGameData()->getMainCumberPoint()));
}

// Rounds to the nearest whole cell rather than cutting off, so 11.6 becomes 12.
IntSize cellsOf(pf::Size s) {
  return IntSize(static_cast<int>(std::lround(s.width)), static_cast<int>(std::lround(s.height)));
}

}  // namespace

AttackPattern* buildThrow(const AttackContext& c) {
  auto [unused, size] = BalanceData::sharedInstance()->getValuePattern11(c.chapter, c.stage);
  (void)unused;
  return AP_Missile11::create(bossPoint(), cellsOf(size));
}

AttackPattern* buildFanThrow(const AttackContext& c) {
  BD_P2 r = BalanceData::sharedInstance()->getValuePattern14(c.chapter, c.stage);
  return AP_Missile14::create(bossPoint(), cellsOf(r.size), r.count);
}

AttackPattern* buildSatelliteBeam(const AttackContext&) {
  return AP_Missile12::create();
}

AttackPattern* buildBurn(const AttackContext&) {
  return AP_Missile15::create();
}

AttackPattern* buildMeteors(const AttackContext&) {
  return AP_Missile16::create();
}

AttackPattern* buildLaser(const AttackContext&) {
  return AP_Missile17::create();
}

AttackPattern* buildCushions(const AttackContext& c) {
  auto [shot, cushions] = BalanceData::sharedInstance()->getValuePattern18(c.chapter, c.stage);
  // A record width above 10 makes the balls big; exactly 10 still gives small ones.
  return AP_Missile18::create(bossPoint(), shot.speed, shot.count, cushions, shot.size.width > 10);
}

}  // namespace crash
