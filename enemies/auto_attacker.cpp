/*
 * Fires the boss's background shots at a steady pace, apart from the coded attacks.
 * createForStage() picks one of five kinds by chapter, setUp() looks up its interval, and
 * startFraming() schedules a per-frame counter. When the counter reaches the interval, framing()
 * calls the kind's shoot(), which adds bullets or a pattern as children of the attacker.
 */
#include "enemies/auto_attacker.h"

#include <cstdlib>

#include "data/selected_map_data.h"
#include "enemies/attack_core.h"
#include "enemies/bullet_patterns.h"
#include "enemies/missile_unit.h"
#include "platform/scene/made.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

// Intervals in frames by kind (rows 1..5), chapter parity and stage 1..5.
struct IntervalRow {
  int odd[5];
  int even[5];
};
constexpr IntervalRow kIntervals[5] = {
    {{240, 230, 220, 240, 260}, {280, 300, 320, 340, 360}},
    {{22, 23, 22, 24, 26}, {28, 30, 32, 34, 36}},
    {{80, 85, 90, 95, 100}, {105, 110, 115, 120, 125}},
    {{230, 240, 250, 270, 290}, {310, 330, 350, 370, 390}},
    {{140, 160, 180, 200, 220}, {240, 260, 280, 300, 320}},
};

constexpr pf::Size kShotSize{6, 6};
constexpr int kRingCount = 10, kCurveCount = 10, kSpinCount = 3;
constexpr float kSpinRadius = 20;
constexpr int kSpiralTurn = 36;

}  // namespace

bool AutoAttacker::setUp(int kind) {
  gameData_ = GameData::sharedGameData();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  chapter = map->selectedChapter;
  int stage = map->selectedStage;
  // Kind and stage are checked before they index the table, both counted from 1.
  if (kind < 1 || kind > 5 || stage < 1 || stage > 5) return false;
  const IntervalRow& r = kIntervals[kind - 1];
  // Kind 2 in chapter 3, stage 4 reads odd[3] of the second row: one shot every 24 frames.
  interval = (chapter % 2 == 1 ? r.odd : r.even)[stage - 1];
  frames = 0;
  return true;
}

AutoAttacker* AutoAttacker::createForStage() {
  SelectedMapData* map = SelectedMapData::sharedInstance();
  int chapter = map->selectedChapter, stage = map->selectedStage;
  if (chapter == 1 && stage <= 2) return nullptr;
  // Chapters go in pairs and the cycle repeats every ten. Chapters 3 and 4 give 2 / 2 = 1 and 3 /
  // 2 = 1, so both use AutoATK2, as does chapter 13. Within a pair, the odd chapter reads the odd
  // intervals and the even one the slower set.
  switch ((chapter - 1) % 10 / 2) {
    case 0:
      return AutoATK1::create();
    case 1:
      return AutoATK2::create();
    case 2:
      return AutoATK3::create();
    case 3:
      return AutoATK4::create();
    default:
      return AutoATK5::create();
  }
}

void AutoAttacker::startFraming() {
  frames = 0;
  schedule(pf::sel(&AutoAttacker::framing));
}

void AutoAttacker::stopFraming() {
  unschedule(pf::sel(&AutoAttacker::framing));
}

void AutoAttacker::framing(float) {
  frames += 1;
  if (frames < interval) return;
  pf::Point c = field::pointOf(field::Cell(gameData_->getZephPoint()));
  pf::Point b = field::pointOf(field::Cell(gameData_->getMainCumberPoint()));
  // A boss too close to the cursor holds its fire.
  if (pf::distance(b, c) >= kMinDistance && !gameData_->isPlayOver) {
    shoot(b, c);
    shots += 1;
  }
  // Reset even when no shot was fired, so a skipped shot costs a full interval and is not made up
  // once the cursor moves away.
  frames = 0;
}

// ---- the kinds

AutoATK1* AutoATK1::create() {
  return pf::made<AutoATK1>([](AutoATK1& a) { return a.setUp(1); });
}

void AutoATK1::shoot(pf::Point from, pf::Point) {
  if (auto* p = AP_Missile2::create(from, kRingCount, kSpeed, bulletPicture(chapter), kShotSize)) addChild(p);
}

AutoATK2* AutoATK2::create() {
  return pf::made<AutoATK2>([](AutoATK2& a) { return a.setUp(2); });
}

void AutoATK2::startFraming() {
  AutoAttacker::startFraming();
  // Each start picks a new random heading from 0 to 359.
  spiralAngle = static_cast<int>(lrand48() % 360);
}

void AutoATK2::shoot(pf::Point from, pf::Point) {
  // Turned before firing and wrapped: 350 becomes 26. Ten shots of 36 degrees make a full circle.
  spiralAngle = (spiralAngle + kSpiralTurn) % 360;
  if (auto* m = MissileUnit::create(from, static_cast<float>(spiralAngle), kSpeed, bulletPicture(chapter),
                                    kShotSize, 0, 1))
    addChild(m);
}

AutoATK3* AutoATK3::create() {
  return pf::made<AutoATK3>([](AutoATK3& a) { return a.setUp(3); });
}

void AutoATK3::shoot(pf::Point from, pf::Point cursor) {
  // Aimed at the cursor's cell at the moment of firing.
  if (auto* m = MissileUnit::create(from, enemy::aimDegrees(from, cursor), kSpeed, bulletPicture(chapter),
                                    kShotSize, 0, 1))
    addChild(m);
}

AutoATK4* AutoATK4::create() {
  return pf::made<AutoATK4>([](AutoATK4& a) { return a.setUp(4); });
}

void AutoATK4::shoot(pf::Point from, pf::Point) {
  if (auto* p = AP_Missile5::create(from, kCurveCount, kSpeed, bulletPicture(chapter), kShotSize))
    addChild(p);
}

AutoATK5* AutoATK5::create() {
  return pf::made<AutoATK5>([](AutoATK5& a) { return a.setUp(5); });
}

void AutoATK5::shoot(pf::Point from, pf::Point cursor) {
  pf::Point v = (cursor - from).normalized() * kSpeed;
  if (auto* p = AP_Missile1::create(from, v, kSpinCount, kSpinRadius, bulletPicture(chapter), kShotSize))
    addChild(p);
}
