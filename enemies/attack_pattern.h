// The base of every attack pattern `AP_Missile<code>`, a child of the attack dispatcher.
//
// The shared protocol, written once here:
//  - `frameCount` counts the pattern's own steps; tick() adds one and answers the new count.
//  - finish() is the one end of a timed pattern and acts once however often it is called: it stops
//    the step, sends the releases its row asks for ("MP_endIngActionAP" for an interruptible
//    pattern, then "CP_movingMainCumber" when it resumes the boss) and schedules the removal.
//  - selfRemoveSchedule() removes the pattern once it has no children left (its bullets and
//    effects remove themselves first); a crashing pattern also closes its crash bracket then
//    ("EP_stopCrashAction", "MS_resetRects"), opened by beginCrash().
//  - stopMyAction() is the early end a hit on the boss asks of the running interruptible pattern;
//    empty here.
//
// Rendering thread only.
#pragma once

#include "platform/scene/node.h"

class GameData;

class AttackPattern : public pf::Node {
 public:
  virtual void stopMyAction() {}
  virtual void selfRemoveSchedule(float dt);

  void startSelfRemove();  // schedules selfRemoveSchedule every frame
  bool isFinished() const { return finished_; }
  int frameCount = 0;

 protected:
  AttackPattern();
  int tick() { return ++frameCount; }
  struct Release {
    bool ingSlot = false;      // "MP_endIngActionAP"
    bool resumesBoss = false;  // "CP_movingMainCumber"
  };
  // Unschedules `step` (when given), sends the releases and schedules the removal; once only.
  bool finish(pf::SelFloat step, Release release);
  void beginCrash();  // "EP_startCrashAction"

  GameData* gameData = nullptr;

 private:
  bool finished_ = false;
  bool crashBracket_ = false;
};
