// The dispatcher's share of the enemy-side codes and of the automatic attacker.
#include "enemies/auto_attacker.h"
#include "enemies/missile_parent.h"
#include "play/game_data.h"

void MissileParent::stopAutoAttacker() {
  if (autoAttacker) autoAttacker->stopFraming();
}

void MissileParent::startAutoAttacker() {
  if (autoAttacker && !gameData->isPlayOver) autoAttacker->startFraming();
}

void MissileParent::silenceAutoAttacker(bool on) {
  if (on)
    stopAutoAttacker();
  else
    startAutoAttacker();
}

namespace {

// The command runs only while the play goes on; the resume stays with the catalogue row.
void command(GameData* g, HubName name) {
  if (!g->isPlayOver) g->communication(name);
}

}  // namespace

template <>
void MissileParent::actionAP<13>() {
  command(gameData, "CP_furyModeOn");
  completeCharge(13);
}

template <>
void MissileParent::actionAP<19>() {
  command(gameData, "CP_tickingOn");
  completeCharge(19);
}

template <>
void MissileParent::actionAP<20>() {
  command(gameData, "CP_subCumberBomb");
  completeCharge(20);
}

template <>
void MissileParent::actionAP<29>() {
  command(gameData, "CP_createAllCumberSheild");
  completeCharge(29);
}

template <>
void MissileParent::actionAP<30>() {
  if (!gameData->isPlayOver) gameData->communication("CP_createSubCumber", gameData->getMainCumberPoint());
  completeCharge(30);
}

template <>
void MissileParent::actionAP<31>() {
  command(gameData, "CP_subCumberReplication");
  completeCharge(31);
}
