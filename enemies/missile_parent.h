// The attack dispatcher of one play, receiver of the "MP_" messages. On "MP_startFire" it draws a
// code from the stage's weighted table (attackSelector) and runs that code's catalogue row: the
// pattern at once, or a charge whose end builds it (actionAP<code>) and whose cancel on a hit runs
// the row's policy (cancelAP<code>). Every path ends with a pattern that resumes the boss later,
// or with "CP_movingMainCumber" now.
//
// The draw: a crash draw (the angry boss) wants a code from 11 to 19; a normal one any other code
// (-1, no code, included) and, with more than 40 minions, takes 20 without drawing. A table that
// cannot give the wanted kind, the cursor within 150 points (normal draw), -1 and a code that needs
// more than one minion without them all resume the boss with no attack; a crash draw that comes
// to nothing also clears the boss's casting latch.
//
// Slots: one interruptible pattern (stopped on a hit on the boss), the death scene, eight keep
// slots (25, 23, 26, 27, 33, 24, 34, 35), the running charges in start order (all cancelled on a
// hit on the unshielded boss, walked over a copy).
//
// After the end of the play it draws nothing, builds nothing and takes no hit.
// Rendering thread only.
#pragma once

#include "enemies/attack_catalogue.h"
#include "platform/base/containers.h"
#include "platform/scene/node.h"
#include "play/int_geometry.h"
#include "play/random_selector.h"

class AttackPattern;
class AP_Missile35;
class AutoAttacker;
class SW_Parent;
class GameData;

class MissileParent : public pf::Node {
 public:
  static MissileParent* create();
  ~MissileParent() override;
  bool myInit();

  // Hub block "MP".
  void startFire(pf::Point bossPosition, bool crash);
  void removeChargeInArray(pf::Object* charge);
  void bombCumber(pf::Object* enemy);
  void explosion(pf::Point point, pf::Color4F colour);
  void endIngActionAP();
  // A ticking bomb on the cell, unless a live one stands there already.
  void createTickingTimeBomb(IntPoint cell);
  void deleteKeepAP25() { clearKeep(0); }
  void deleteKeepAP23() { clearKeep(1); }
  void deleteKeepAP26() { clearKeep(2); }
  void deleteKeepAP27() { clearKeep(3); }
  void deleteKeepAP33() { clearKeep(4); }
  void deleteKeepAP24() { clearKeep(5); }
  void deleteKeepAP34() { clearKeep(6); }
  void deleteKeepAP35();
  // The ends of a running timed state without its count's own message (no sender in the game).
  void protectedAP25() { protectKeep(0); }
  void protectedAP26() { protectKeep(2); }
  void protectedAP27() { protectKeep(3); }
  void protectedAP33() { protectKeep(4); }
  void stopAutoAttacker();
  // The play scene's start at GO, and silence's pause (true) and restart (false).
  void startAutoAttacker();
  void silenceAutoAttacker(bool on);
  // Slot 1 (no message name): a minion at the point's cell after a 180-frame charge.
  void createSubCumberReplication(pf::Point point, pf::Object* target, pf::SelVoid done);
  // The player's volleys, launched by the weapons (weapons/player_volley.h) through the makers
  // the launch installs; unset, nothing is fired.
  void createZephMissile(int element, int count, float damageFactor);
  void shootPetMissile(int element, int count, float damageFactor, pf::Point origin);
  struct Volleys {
    void (*zeph)(MissileParent* parent, int element, int count, float damageFactor) = nullptr;
    void (*pet)(MissileParent* parent, int element, int count, float damageFactor,
                pf::Point origin) = nullptr;
  };
  static Volleys& volleys();

  void movingMainCumber();
  void ingAP7();  // each frame of the death scene's charge
  // A charge's completion and its cancel, by code.
  template <int Code>
  void actionAP() {
    completeCharge(Code);
  }
  template <int Code>
  void cancelAP() {
    cancelCharge(Code);
  }

  // Runs a row as "MP_startFire" would after its draw (the draw's own rules stay with startFire).
  void dispatch(int code, pf::Point bossPosition);

  GameData* gameData = nullptr;
  pf::Ref<RandomSelector> attackSelector;
  pf::Point firePoint;
  bool isIngAction = false;
  AttackPattern* ingPattern = nullptr;    // a child
  AttackPattern* deathPattern = nullptr;  // a child
  AttackPattern* keep[kKeepSlots] = {};   // children, in the order 25, 23, 26, 27, 33, 24, 34, 35
  pf::Ref<pf::Array> chargeArray;
  pf::Ref<pf::Array> tickingBombArray;
  AutoAttacker* autoAttacker = nullptr;  // a child, or none in the stage
  SW_Parent* shockWaves = nullptr;       // a child

 private:
  bool canCome(bool crash) const;
  int minionCount() const;
  void completeCharge(int code);
  void cancelCharge(int code);
  void place(const AttackRow& row, AttackPattern* pattern);
  void clearKeep(int index) { keep[index] = nullptr; }
  void protectKeep(int index);
  AttackContext context(pf::Point at) const;
};

// The codes whose charge ends in a command to the enemies.
template <>
void MissileParent::actionAP<13>();
template <>
void MissileParent::actionAP<19>();
template <>
void MissileParent::actionAP<20>();
template <>
void MissileParent::actionAP<29>();
template <>
void MissileParent::actionAP<30>();
template <>
void MissileParent::actionAP<31>();
