// The shared core of every enemy and attack object: the aim, the cursor probes,
// the ONE kill of the cursor and the ONE crash of a grid cell. No attack kind writes its own copy
// of these rules; what differs between kinds is a row (KillStyle, CrashVariant).
//
// After the end of a play (GameData::isPlayOver) nothing here kills or crashes.
// Rendering thread only.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "play/int_geometry.h"

class GameData;

namespace enemy {

// ---- aim (cells and points are the field grid's, play/field_view.h)

pf::Point cursorPoint();  // centre of GameData's zephPoint
// Degrees, counter-clockwise from +x, from one point to another (0 for the same point).
float aimDegrees(pf::Point from, pf::Point to);

// ---- probes

// The box of `size` centred on `centre` holds `p`, edges included.
bool boxHolds(pf::Point centre, pf::Size size, pf::Point p);

// ---- the kill

enum class KillStyle {
  attackObject,  // "CP_zephCrashDie", "Main_allStopSchedule", "Zeph_startDieEffect"
  contact,       // the enemy's own emotion 6 (fun), then the last two
};

// Sends the style's sequence once per play; false (nothing sent) after the end of the play.
// `emotion` is the contact style's own emotion callback (may be empty).
bool killCursor(KillStyle style, pf::Callback<int> emotion = {});

// The bullets' barrier: in the easy chapters a cursor standing on held ground (state 0) only
// flashes its barrier ("Zeph_showMB"). Returns true when the hit killed.
bool bulletHit();

// ---- the crash of one cell

struct CrashVariant {
  KillStyle kill;
  bool reportsCrash;    // "EP_crashed" after a held cell breaks
  bool showsLineDeath;  // "UI_showLineDiePosition" after a line cell is hit
};
inline constexpr CrashVariant kBossCrash{KillStyle::contact, true, true};
inline constexpr CrashVariant kObjectCrash{KillStyle::attackObject, true, false};

struct CrashResult {
  bool broke = false;  // a held cell became empty ground
  bool killedCursor = false;
  bool killedLine = false;  // the cell held the line being drawn
};

// A held cell (1 or 2) in the play area becomes empty, its eight neighbours of held area (dx outer,
// dy inner) become held line, then "EP_crashed" (if the variant says so), "MFP_createNewFragment"
// and "VS_divideRect". Then, independently, the cursor's cell and a new-line cell kill the cursor
// in the variant's style. The caller runs its own hooks from the result.
CrashResult crashCell(IntPoint cell, const CrashVariant& variant, pf::Callback<int> emotion = {});

}  // namespace enemy
