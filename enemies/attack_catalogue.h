// The 36 attack codes as one table: per code, what the dispatcher does before the charge, the
// charge (kind, frames, colour), the slot the built pattern takes, what a hit on the boss during the
// charge does, whether the boss resumes after the build, and the builder.
//
// A row without a builder belongs to a later part of the enemies: its charge runs, and at the end
// the boss resumes (a crash charge has let it walk on already) with no attack.
// Row i holds code i. Generic code never tests a code's number: what differs is in the row.
#pragma once

#include <span>

#include "platform/base/geometry.h"

class AttackPattern;
class MissileParent;

enum class ChargeKind { none, plain, special, crash };
enum class AttackSlot { none, interruptible, keep, death };
enum class OnCancel { none, resume, nothing, custom };

struct AttackContext {
  MissileParent* dispatcher;
  pf::Point position;  // the boss at "MP_startFire", or the fire point after a charge
  int chapter, stage;
};

using AttackBuilder = AttackPattern* (*)(const AttackContext&);

struct AttackRow {
  int code;
  const char* name;  // for logs and test names
  bool setsFirePoint;
  int minMinions;     // 0, or 2 for the codes that need more than one minion
  ChargeKind charge;  // none: built at once in "MP_startFire"
  int chargeFrames;
  pf::Color4F colour;
  AttackSlot slot;
  int keepIndex;  // keep slots in the order 25, 23, 26, 27, 33, 24, 34, 35; -1 for none
  OnCancel cancel;
  bool resumeAfterBuild;
  AttackBuilder build;  // null: a later part; resume, no attack
};

std::span<const AttackRow> attackCatalogue();
const AttackRow* attackRow(int code);  // null outside 0..35
inline constexpr int kKeepSlots = 8;
inline constexpr int kCrashFirst = 11, kCrashLast = 19;
inline bool isCrashCode(int code) {
  return code >= kCrashFirst && code <= kCrashLast;
}
