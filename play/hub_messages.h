// The in-game hub's table: every message with the form it travels in, the receiver block and the
// slot it calls. A message name written as a literal is checked against this table when it is
// compiled, so a mistyped name does not build:
//
//   gameData->communication("MP_startFire", point, true);   // builds
//   gameData->communication("MP_startFier", point, true);   // does not
#pragma once

#include <string_view>

// The eleven receivers, in registration-block order: the play scene, the cursor, the map scanner,
// the path manager, the missile parent (the attack dispatcher), the Cumber parent (the enemies'
// container), the emotion parent, the map fragment parent, the visible sprite, the shock-wave
// parent and the HUD.
enum class HubBlock { Main, Zeph, MS, PM, MP, CP, EP, MFP, VS, SW, UI };
inline constexpr int kHubBlockCount = 11;

// The argument forms; each is the index of its member-function type in HubSlot (game_data.h).
enum class HubForm {
  none = 1,
  floatArg,
  object,
  boolArg,
  intArg,
  pointColour,
  intPoint,
  intPointVector,
  pointBool,
  intPointCallback,
  objectFloatFloat,
  intIntFloat,
  intIntFloatPoint,
  getInt,
  getNode,
  getArray,
  pointObjectSel,
};

// One row of the hub: a message, the form it travels in and the slot it calls. The two unnamed
// slots (the cursor's speed change and the dispatcher's minion replication) have a null name and
// are reached only by their direct calls.
struct HubMessage {
  const char* name;
  HubForm form;
  HubBlock block;
  int slot;
  bool gated;  // dropped while the game-ended gate is set
};

// Every slot of the hub, block by block; the last column marks the messages the game-ended gate
// drops.
inline constexpr HubMessage kHubMessages[] = {
    {"Main_startBackTracking", HubForm::none, HubBlock::Main, 0, false},
    {"Main_allStopSchedule", HubForm::none, HubBlock::Main, 1, false},
    {"Main_gameover", HubForm::none, HubBlock::Main, 2, false},
    {"Main_touchEnd", HubForm::none, HubBlock::Main, 3, false},
    {"Main_touchOn", HubForm::none, HubBlock::Main, 4, false},
    {"Main_stunBackTracking", HubForm::none, HubBlock::Main, 5, false},
    {"Main_startSpecialAttack", HubForm::none, HubBlock::Main, 6, false},
    {"Main_stopSpecialAttack", HubForm::none, HubBlock::Main, 7, false},

    {nullptr, HubForm::floatArg, HubBlock::Zeph, 0, false},  // changeSpeed, called directly
    {"Zeph_startDieEffect", HubForm::none, HubBlock::Zeph, 1, true},
    {"Zeph_createStunHammer", HubForm::none, HubBlock::Zeph, 2, false},  // createHammer
    {"Zeph_createFog", HubForm::none, HubBlock::Zeph, 3, false},
    {"Zeph_createSleep", HubForm::none, HubBlock::Zeph, 4, false},
    {"Zeph_createChaos", HubForm::none, HubBlock::Zeph, 5, false},
    {"Zeph_reverseOff", HubForm::none, HubBlock::Zeph, 6, false},
    {"Zeph_resetStopEffects", HubForm::none, HubBlock::Zeph, 7, false},
    {"Zeph_showMB", HubForm::none, HubBlock::Zeph, 8, false},

    {"MS_scanMap", HubForm::none, HubBlock::MS, 0, false},
    {"MS_resetRects", HubForm::none, HubBlock::MS, 1, false},

    {"PM_addPath", HubForm::intPointVector, HubBlock::PM, 0, false},
    {"PM_cleanPath", HubForm::none, HubBlock::PM, 1, false},
    {"PM_pathChainBomb", HubForm::intPoint, HubBlock::PM, 2, false},  // addPathBreaking

    {"MP_startFire", HubForm::pointBool, HubBlock::MP, 0, false},
    {nullptr, HubForm::pointObjectSel, HubBlock::MP, 1,
     false},  // createSubCumberReplication, called directly
    {"MP_removeChargeInArray", HubForm::object, HubBlock::MP, 2, false},
    {"MP_createZephMissile", HubForm::intIntFloat, HubBlock::MP, 3, false},
    {"MP_bombCumber", HubForm::object, HubBlock::MP, 4, false},
    {"MP_explosion", HubForm::pointColour, HubBlock::MP, 5, false},
    {"MP_endIngActionAP", HubForm::none, HubBlock::MP, 6, false},
    {"MP_createTickingTimeBomb", HubForm::intPoint, HubBlock::MP, 7, false},
    {"MP_deleteKeepAP25", HubForm::none, HubBlock::MP, 8, false},
    {"MP_deleteKeepAP23", HubForm::none, HubBlock::MP, 9, false},
    {"MP_deleteKeepAP26", HubForm::none, HubBlock::MP, 10, false},
    {"MP_deleteKeepAP27", HubForm::none, HubBlock::MP, 11, false},
    {"MP_deleteKeepAP33", HubForm::none, HubBlock::MP, 12, false},
    {"MP_deleteKeepAP24", HubForm::none, HubBlock::MP, 13, false},
    {"MP_deleteKeepAP34", HubForm::none, HubBlock::MP, 14, false},
    {"MP_protectedAP25", HubForm::none, HubBlock::MP, 15, false},
    {"MP_protectedAP26", HubForm::none, HubBlock::MP, 16, false},
    {"MP_protectedAP27", HubForm::none, HubBlock::MP, 17, false},
    {"MP_protectedAP33", HubForm::none, HubBlock::MP, 18, false},
    {"MP_deleteKeepAP35", HubForm::none, HubBlock::MP, 19, false},
    {"MP_stopAutoAttacker", HubForm::none, HubBlock::MP, 20, false},
    {"MP_shootPetMissile", HubForm::intIntFloatPoint, HubBlock::MP, 21, false},

    {"CP_movingMainCumber", HubForm::none, HubBlock::CP, 0, false},
    {"CP_removeSubCumber", HubForm::object, HubBlock::CP, 1, false},
    {"CP_getSubCumberCount", HubForm::getInt, HubBlock::CP, 2, false},
    {"CP_createSubCumber", HubForm::intPoint, HubBlock::CP, 3, false},
    {"CP_setMainCumberState", HubForm::intArg, HubBlock::CP, 4, false},
    {"CP_getMainCumberPointer", HubForm::getNode, HubBlock::CP, 5, false},
    {"CP_getSubCumberArrayPointer", HubForm::getArray, HubBlock::CP, 6, false},
    {"CP_decreaseLifeForSubCumber", HubForm::objectFloatFloat, HubBlock::CP, 7, false},
    {"CP_startSpringMainCumber", HubForm::floatArg, HubBlock::CP, 8, false},
    {"CP_setGameover", HubForm::none, HubBlock::CP, 9, false},
    {"CP_furyModeOn", HubForm::none, HubBlock::CP, 10, false},
    {"CP_tickingOn", HubForm::none, HubBlock::CP, 11, false},
    {"CP_subCumberBomb", HubForm::none, HubBlock::CP, 12, false},
    {"CP_startTeleport", HubForm::none, HubBlock::CP, 13, false},
    {"CP_subCumberReplication", HubForm::none, HubBlock::CP, 14, false},
    {"CP_getMainCumberSheild", HubForm::getInt, HubBlock::CP, 15, false},
    {"CP_createAllCumberSheild", HubForm::none, HubBlock::CP, 16, false},
    {"CP_mainCumberInvisibleOn", HubForm::none, HubBlock::CP, 17, false},
    {"CP_mainCumberInvisibleOff", HubForm::none, HubBlock::CP, 18, false},
    {"CP_slowItem", HubForm::boolArg, HubBlock::CP, 19, false},
    {"CP_silenceItem", HubForm::boolArg, HubBlock::CP, 20, false},
    {"CP_setMovingShoot", HubForm::boolArg, HubBlock::CP, 21, false},
    {"CP_setCasting", HubForm::boolArg, HubBlock::CP, 22, false},
    {"CP_stopMovingMainCumber", HubForm::none, HubBlock::CP, 23, false},
    {"CP_zephCrashDie", HubForm::none, HubBlock::CP, 24, false},
    {"CP_mainCumberShowEmotion", HubForm::intArg, HubBlock::CP, 25, false},
    {"CP_startDieAnimation", HubForm::none, HubBlock::CP, 26, false},

    {"EP_startCrashAction", HubForm::none, HubBlock::EP, 0, true},
    {"EP_crashed", HubForm::none, HubBlock::EP, 1, true},
    {"EP_stopCrashAction", HubForm::none, HubBlock::EP, 2, true},
    {"EP_addZephAttack", HubForm::none, HubBlock::EP, 3, true},
    {"EP_subZephAttack", HubForm::none, HubBlock::EP, 4, true},

    {"MFP_createNewFragment", HubForm::intPoint, HubBlock::MFP, 0, false},

    {"VS_divideRect", HubForm::intPoint, HubBlock::VS, 0, false},

    {"SW_createSW", HubForm::intPointCallback, HubBlock::SW, 0, false},
    {"SW_stopAllSW", HubForm::none, HubBlock::SW, 1, false},

    {"UI_addScore", HubForm::intArg, HubBlock::UI, 0, false},
    {"UI_setPercentage", HubForm::floatArg, HubBlock::UI, 1, false},
    {"UI_subBossLife", HubForm::floatArg, HubBlock::UI, 2, false},
    {"UI_decreasePercentage", HubForm::none, HubBlock::UI, 3, false},
    {"UI_showWarning", HubForm::none, HubBlock::UI, 4, false},
    {"UI_showLineDiePosition", HubForm::intPoint, HubBlock::UI, 5, false},
};

constexpr bool isHubMessage(std::string_view name) {
  for (const HubMessage& m : kHubMessages)
    if (m.name && name == m.name) return true;
  return false;
}

// Reached only when a literal names no message of the table: the compiler reports this call.
void unknown_hub_message_name();

// A message name. From a literal it is checked when compiled; a name known only at run time (a
// row of another table, a test's case) goes through runtime() and is checked by the dispatch.
class HubName {
 public:
  consteval HubName(const char* literal) : name_(literal) {
    if (!isHubMessage(name_)) unknown_hub_message_name();
  }
  static constexpr HubName runtime(std::string_view name) { return HubName(name, 0); }
  constexpr std::string_view view() const { return name_; }

 private:
  constexpr HubName(std::string_view name, int) : name_(name) {}
  std::string_view name_;
};
