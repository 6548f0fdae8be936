/*
 * Carries a pattern from its end to its removal. finish() stops the step and sends the releases,
 * then a per-frame check waits for the last child to go before the node leaves its parent.
 */
#include "enemies/attack_pattern.h"

#include "play/game_data.h"

AttackPattern::AttackPattern() : gameData(GameData::sharedGameData()) {}

void AttackPattern::startSelfRemove() {
  schedule(pf::sel(&AttackPattern::selfRemoveSchedule));
}

void AttackPattern::selfRemoveSchedule(float) {
  if (childCount() > 0) return;
  unschedule(pf::sel(&AttackPattern::selfRemoveSchedule));
  if (crashBracket_) {
    // Cleared before the messages, so the bracket is closed only once.
    crashBracket_ = false;
    gameData->communication("EP_stopCrashAction");
    gameData->communication("MS_resetRects");
  }
  removeFromParent(true);
}

bool AttackPattern::finish(pf::SelFloat step, Release release) {
  if (finished_) return false;
  finished_ = true;
  if (step) unschedule(step);
  if (release.ingSlot) gameData->communication("MP_endIngActionAP");
  if (release.resumesBoss) gameData->communication("CP_movingMainCumber");
  startSelfRemove();
  return true;
}

void AttackPattern::beginCrash() {
  crashBracket_ = true;
  gameData->communication("EP_startCrashAction");
}
