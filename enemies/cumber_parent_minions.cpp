// The container's minion list and its mode switches (the "CP_" handlers of the minions and modes).
#include <cstdlib>

#include "data/selected_map_data.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemies/sub_cumber.h"
#include "play/balance_data.h"
#include "play/game_data.h"

SubCumber* CumberParent::minion(std::size_t i) const {
  return i < minions_->count() ? static_cast<SubCumber*>(minions_->at(i)) : nullptr;
}

// Puts the minion on the field and in the list together, before it may start walking, so that the
// two agree from its first step.
void CumberParent::addMinion(SubCumber* m, bool moving) {
  addChild(m, 0);
  minions_->add(m);
  if (moving) m->startMoving();
}

// These minions stand still until startEnemies sets them going. One that cannot be made is
// skipped, so the list may end up shorter than n.
void CumberParent::initSubCumber() {
  SelectedMapData* map = SelectedMapData::sharedInstance();
  int n = BalanceData::sharedInstance()->getSubCumberCnt(map->selectedChapter, map->selectedStage);
  for (int i = 0; i < n; ++i)
    if (SubCumber* m = SubCumber::create()) addMinion(m, false);
}

// Made in mid-play, after the general start, so the minion has to start walking at once.
void CumberParent::createSubCumber(IntPoint c) {
  if (gameData_->isPlayOver) return;
  if (SubCumber* m = SubCumber::create(c)) addMinion(m, true);
}

void CumberParent::subCumberReplication() {
  if (gameData_->isPlayOver) return;
  // Counted before the loop, because addMinion appends to the same list: 3 minions become 6, and
  // the new ones are not copied in turn.
  std::size_t n = minions_->count();
  for (std::size_t i = 0; i < n; ++i)
    if (SubCumber* m = SubCumber::create(minion(i)->cell)) addMinion(m, true);
}

void CumberParent::subCumberBomb() {
  if (gameData_->isPlayOver) return;
  // Walks a copy, since a minion may leave the list while the loop runs.
  pf::Ref<pf::Array> list(minions_->copy());
  for (pf::Object* o : *list) static_cast<SubCumber*>(o)->startSelfBomb();
}

// The list must confirm the target before the cast: one that is no minion, or has already left, is
// ignored. A raised shield takes the whole hit, so damage and angle count only for an unshielded
// minion.
void CumberParent::hitMinion(pf::Object* target, float damage, float angle) {
  if (!minions_->contains(target)) return;
  auto* m = static_cast<SubCumber*>(target);
  if (m->shielded)
    m->loseSheild();
  else
    m->decreaseLife(damage, angle);
}

void CumberParent::createAllCumberSheild() {
  boss_->createSheild();
  pf::Ref<pf::Array> list(minions_->copy());
  for (pf::Object* o : *list) static_cast<SubCumber*>(o)->createSheild();
}

void CumberParent::furyModeOn() {
  if (!gameData_->isPlayOver) boss_->furyModeOn();
}

void CumberParent::tickingOn() {
  if (!gameData_->isPlayOver) boss_->tickingOn();
}

// There is no end-of-play test, so a late switch-off still reaches the boss and the minions.
void CumberParent::slowItem(bool on) {
  boss_->changeSpeed(on);
  pf::Ref<pf::Array> list(minions_->copy());
  for (pf::Object* o : *list) static_cast<SubCumber*>(o)->changeSpeed(on);
}

void CumberParent::silenceItem(bool on) {
  // After the end of the play nothing restarts: the pet's late "off" only lifts the boss's flag.
  if (missileParent_ && (on || !gameData_->isPlayOver)) missileParent_->silenceAutoAttacker(on);
  boss_->silenceItem(on);
}

void CumberParent::mainCumberInvisibleOn() {
  boss_->invisibleOn();
}

void CumberParent::mainCumberInvisibleOff() {
  boss_->invisibleOff();
}
