/*
 * Turns an attack code into the settings and the builder that launch it. A caller looks up the
 * row, follows its charge settings and passes an AttackContext to the builder, which in most cases
 * reads the tuning for that chapter and stage from BalanceData before creating the pattern. The
 * table is fixed at compile time and lookup indexes it directly by code, so the order of the rows
 * matters and the compiler checks it. Builders return the new pattern without attaching it to a
 * parent, which leaves that step to the caller.
 */
#include "enemies/attack_catalogue.h"

#include <cmath>

#include "enemies/attack_core.h"
#include "enemies/bullet_patterns.h"
#include "play/balance_data.h"
#include "play/game_data.h"

namespace {

// Dereferences the shared instance on every call, so the builders hold no pointer to it between
// attacks.
BalanceData& balance() {
  return *BalanceData::sharedInstance();
}

// Reads no balance values: the stage plays no part in this call, and the chapter only picks the
// picture.
AttackPattern* build0(const AttackContext& c) {
  return AP_Missile0::create(c.position, bulletPicture(c.chapter));
}

AttackPattern* build1(const AttackContext& c) {
  auto [shot, radius] = balance().getValuePattern1(c.chapter, c.stage);
  std::string file = bulletPicture(c.chapter);
  // The unit vector from the fire point to the cursor, scaled by the speed, gives a velocity. With
  // the cursor 30 right and 40 up and a speed of 2, it is (0.6, 0.8) * 2 = (1.2, 1.6). The aim is
  // taken once, here, from where the cursor stands at build time.
  pf::Point v = (enemy::cursorPoint() - c.position).normalized() * shot.speed;
  return AP_Missile1::create(c.position, v, shot.count, radius, file, shot.size);
}

AttackPattern* build2(const AttackContext& c) {
  BD_P2 r = balance().getValuePattern2(c.chapter, c.stage);
  return AP_Missile2::create(c.position, r.count, r.speed, bulletPicture(c.chapter), r.size);
}

AttackPattern* build3(const AttackContext& c) {
  BD_P3 r = balance().getValuePattern3(c.chapter, c.stage);
  return AP_Missile3::create(c.position, r.totalFrame, r.interval, r.speed, bulletPicture(c.chapter), r.size);
}

AttackPattern* build4(const AttackContext& c) {
  BD_P4 r = balance().getValuePattern4(c.chapter, c.stage);
  // The balance row stores half the fan's angle while the pattern is given the full one, so a
  // halfSpread of 30 is passed as 60.
  return AP_Missile4::create(c.position, r.totalFrame, r.interval, r.count, 2 * r.halfSpread, r.speed,
                             bulletPicture(c.chapter), r.size);
}

AttackPattern* build5(const AttackContext& c) {
  // Codes 2, 5 and 8 share the BD_P2 shape but each reads through its own getter, so a change to
  // the struct touches three builders.
  BD_P2 r = balance().getValuePattern5(c.chapter, c.stage);
  return AP_Missile5::create(c.position, r.count, r.speed, bulletPicture(c.chapter), r.size);
}

AttackPattern* build8(const AttackContext& c) {
  BD_P2 r = balance().getValuePattern8(c.chapter, c.stage);
  return AP_Missile8::create(c.position, r.count, r.speed, bulletPicture(c.chapter), r.size);
}

AttackPattern* build9(const AttackContext& c) {
  BD_P9 r = balance().getValuePattern9(c.chapter, c.stage);
  // Neither the fire point nor a bullet picture is passed, unlike in the other builders that read
  // balance values.
  return AP_Missile9::create(r.interval, r.speed, r.size);
}

AttackPattern* build35(const AttackContext& c) {
  // Sent before the pattern is created, so the moving-shoot flag is already on while create()
  // runs.
  GameData::sharedGameData()->communication("CP_setMovingShoot", true);
  return AP_Missile35::create(bulletPicture(c.chapter));
}

using K = ChargeKind;
using S = AttackSlot;
using X = OnCancel;
// Names for true in the two bool columns, setsFirePoint and resumeAfterBuild. The opposite is a
// bare false, so its meaning comes from its place in the row: third for the fire point, next to
// last for the resume.
constexpr bool kFire = true;
constexpr bool kResume = true;

// code, name, fire point, minimum minions, charge, frames, colour, slot, keep index, on a hit, resume,
// builder
constexpr AttackRow kRows[] = {
    {0, "aimed bullet", false, 0, K::none, 0, {}, S::none, -1, X::none, kResume, &build0},
    {1, "travelling spin ring", false, 0, K::none, 0, {}, S::none, -1, X::none, kResume, &build1},
    {2, "bullet ring", false, 0, K::none, 0, {}, S::none, -1, X::none, kResume, &build2},
    {3, "aimed series", false, 0, K::none, 0, {}, S::interruptible, -1, X::none, false, &build3},
    {4, "fan volleys", false, 0, K::none, 0, {}, S::interruptible, -1, X::none, false, &build4},
    {5, "curving ring", false, 0, K::none, 0, {}, S::none, -1, X::none, kResume, &build5},
    {6,
     "sweeping beam",
     kFire,
     0,
     K::plain,
     180,
     {0, 0, 1, 1},
     S::interruptible,
     -1,
     X::resume,
     false,
     nullptr},
    {7, "death scene", false, 0, K::plain, 300, {1, 1, 1, 1}, S::death, -1, X::custom, false, nullptr},
    {8, "bullet wall", kFire, 0, K::plain, 60, {0, 1, 0, 1}, S::none, -1, X::resume, kResume, &build8},
    {9,
     "falling stones",
     false,
     0,
     K::plain,
     120,
     {1, 0, 0, 1},
     S::interruptible,
     -1,
     X::resume,
     false,
     &build9},
    {10,
     "targeted lasers",
     kFire,
     0,
     K::plain,
     120,
     {1, 0, 1, 1},
     S::interruptible,
     -1,
     X::resume,
     false,
     nullptr},
    {11, "single throw", false, 0, K::crash, 180, {0, 0, 1, 1}, S::none, -1, X::nothing, false, nullptr},
    {12,
     "satellite beam",
     false,
     0,
     K::crash,
     120,
     {0.8f, 0.8f, 0, 1},
     S::interruptible,
     -1,
     X::nothing,
     false,
     nullptr},
    {13, "fury", false, 0, K::crash, 150, {1, 0.7f, 0, 1}, S::none, -1, X::nothing, false, nullptr},
    {14, "fan throw", false, 0, K::crash, 180, {0, 0, 1, 1}, S::none, -1, X::nothing, false, nullptr},
    {15,
     "burn",
     false,
     0,
     K::crash,
     60,
     {1, 0.3f, 0.05f, 1},
     S::interruptible,
     -1,
     X::nothing,
     false,
     nullptr},
    {16, "meteors", false, 0, K::crash, 180, {1, 1, 1, 1}, S::interruptible, -1, X::nothing, false, nullptr},
    {17,
     "laser beam",
     false,
     0,
     K::crash,
     180,
     {1, 0, 0, 1},
     S::interruptible,
     -1,
     X::nothing,
     false,
     nullptr},
    {18,
     "three-cushion balls",
     false,
     0,
     K::crash,
     60,
     {0, 0, 0, 1},
     S::none,
     -1,
     X::nothing,
     kResume,
     nullptr},
    {19,
     "ticking mode",
     false,
     0,
     K::crash,
     60,
     {0.6f, 0.2f, 0.6f, 1},
     S::none,
     -1,
     X::nothing,
     false,
     nullptr},
    {20,
     "minion self-bomb",
     false,
     2,
     K::crash,
     60,
     {0, 0.7f, 0.6f, 1},
     S::none,
     -1,
     X::nothing,
     false,
     nullptr},
    {21, "oil drop", kFire, 0, K::special, 60, {0, 1, 0, 1}, S::none, -1, X::resume, kResume, nullptr},
    {22,
     "poison drop",
     kFire,
     0,
     K::special,
     60,
     {0, 0.5f, 0.5f, 1},
     S::none,
     -1,
     X::resume,
     kResume,
     nullptr},
    {23, "cobweb", kFire, 0, K::special, 120, {0.8f, 1, 1, 1}, S::keep, 1, X::resume, kResume, nullptr},
    {24, "darkness", kFire, 0, K::special, 120, {1, 1, 1, 1}, S::keep, 5, X::resume, kResume, nullptr},
    {25, "stun hammer", kFire, 0, K::special, 180, {1, 1, 0, 1}, S::keep, 0, X::resume, kResume, nullptr},
    {26,
     "freezing fog",
     kFire,
     0,
     K::special,
     180,
     {0.2f, 0.8f, 1, 1},
     S::keep,
     2,
     X::resume,
     kResume,
     nullptr},
    {27, "sleep", kFire, 0, K::special, 180, {1, 1, 0.3f, 1}, S::keep, 3, X::resume, kResume, nullptr},
    {28,
     "prison spiral",
     kFire,
     0,
     K::special,
     120,
     {0.3f, 0.3f, 0.3f, 1},
     S::none,
     -1,
     X::resume,
     kResume,
     nullptr},
    {29, "shields", kFire, 0, K::special, 60, {0, 0.5f, 0.5f, 1}, S::none, -1, X::resume, kResume, nullptr},
    {30, "new minion", kFire, 0, K::special, 120, {0, 0, 1, 1}, S::none, -1, X::resume, kResume, nullptr},
    {31,
     "minion replication",
     kFire,
     2,
     K::special,
     240,
     {1, 1, 1, 1},
     S::none,
     -1,
     X::resume,
     kResume,
     nullptr},
    {32, "teleport", kFire, 0, K::special, 60, {1, 0, 0, 1}, S::none, -1, X::resume, false, nullptr},
    {33,
     "reversed controls",
     kFire,
     0,
     K::special,
     120,
     {0, 0.2f, 0.3f, 1},
     S::keep,
     4,
     X::resume,
     kResume,
     nullptr},
    {34,
     "invisible boss",
     kFire,
     0,
     K::special,
     120,
     {0.1f, 0.1f, 0.1f, 1},
     S::keep,
     6,
     X::resume,
     kResume,
     nullptr},
    {35, "moving stream", false, 0, K::none, 0, {}, S::keep, 7, X::none, kResume, &build35},
};

// Runs inside the compiler, so a misplaced row stops the build instead of launching the wrong
// attack in play.
constexpr bool rowsInOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
    if (kRows[i].code != i) return false;
  // The loop alone would accept a table cut short at the end: rows 0 to 34 are all in order. The
  // size test catches that case. A new code 36 needs its row at the end and this number raised to
  // 37.
  return std::size(kRows) == 36;
}
// attackRow() relies on this check when it uses the code as an index without comparing the row's
// own code.
static_assert(rowsInOrder(), "row i holds code i, for all 36 codes");

}  // namespace

// A view of static constants, valid for the whole run, with the position of each row equal to its
// code.
std::span<const AttackRow> attackCatalogue() {
  return kRows;
}

const AttackRow* attackRow(int code) {
  // Both bounds are tested before indexing, so -1 and 36 give null while 0 and 35 give the first
  // and last rows. The cast keeps the comparison signed; callers must test for null before reading
  // the row.
  return code >= 0 && code < static_cast<int>(std::size(kRows)) ? &kRows[code] : nullptr;
}
