// Fixtures for the enemies: a recorder standing in for the hub receivers around them (it keeps,
// in order, what reaches it), and a running scene holding the dispatcher or the whole container.
#pragma once

#include <string>
#include <vector>

#include "platform/base/containers.h"
#include "platform/scene/node.h"
#include "tests/support/field_grid.h"
#include "tests/support/hub_slots.h"
#include "tests/support/launched.h"

class CumberParent;
class MainCumber;
class MissileParent;

class EnemyRecorder : public pf::Object {
 public:
  std::vector<std::string> log;
  int resumes = 0;  // "CP_movingMainCumber"
  int stops = 0;    // "CP_stopMovingMainCumber"
  int minions = 0;  // what "CP_getSubCumberCount" answers
  int shield = 0;   // what "CP_getMainCumberSheild" answers
  pf::Ref<pf::Node> boss;
  std::vector<pf::Point> firedAt;  // "MP_startFire" positions
  std::vector<bool> firedCrash;

  void note(const std::string& s) { log.push_back(s); }
  int count(const std::string& s) const;
  // Where `first` stands before `second` in the log (both present).
  bool before(const std::string& first, const std::string& second) const;

  void allStop() { note("Main_allStopSchedule"); }
  void gameover() { note("Main_gameover"); }
  void touchOn() { note("Main_touchOn"); }
  void dieEffect() { note("Zeph_startDieEffect"); }
  void showMB() { note("Zeph_showMB"); }
  void showWarning() { note("UI_showWarning"); }
  void lineDie(IntPoint c) { note("UI_showLineDiePosition " + at(c)); }
  void crashed() { note("EP_crashed"); }
  void startCrash() { note("EP_startCrashAction"); }
  void stopCrash() { note("EP_stopCrashAction"); }
  void fragment(IntPoint c) { note("MFP_createNewFragment " + at(c)); }
  void divide(IntPoint c) { note("VS_divideRect " + at(c)); }
  void createSW(IntPoint c, pf::Object*, void (pf::Object::*)(int)) { note("SW_createSW " + at(c)); }
  void resetRects() { note("MS_resetRects"); }
  // Standing in for the container.
  void moving() {
    ++resumes;
    note("CP_movingMainCumber");
  }
  void stopMoving() {
    ++stops;
    note("CP_stopMovingMainCumber");
  }
  void teleport() {  // the teleport lets the boss walk on by itself
    ++resumes;
    note("CP_startTeleport");
  }
  int subCount() { return minions; }
  int sheild() { return shield; }
  pf::Node* mainCumber() { return boss.get(); }
  void setState(int s) { note("CP_setMainCumberState " + std::to_string(s)); }
  void setCasting(bool on) { note(std::string("CP_setCasting ") + (on ? "true" : "false")); }
  void movingShoot(bool on) { note(std::string("CP_setMovingShoot ") + (on ? "true" : "false")); }
  void zephCrashDie() { note("CP_zephCrashDie"); }
  // Standing in for the dispatcher.
  void startFire(pf::Point p, bool crash) {
    firedAt.push_back(p);
    firedCrash.push_back(crash);
    note(std::string("MP_startFire ") + (crash ? "true" : "false"));
  }
  void stopAutoAttacker() { note("MP_stopAutoAttacker"); }
  void deleteKeep35() { note("MP_deleteKeepAP35"); }
  void endIng() { note("MP_endIngActionAP"); }
  void explosion(pf::Point, pf::Color4F) { note("MP_explosion"); }

  // The blocks around the enemies: Main, Zeph, UI, EP, MFP, VS, SW, MS.
  void attachAround();
  void attachContainer();   // CP, with a stand-in boss node
  void attachDispatcher();  // MP

 protected:
  // What the recorder answers of the Main and Zeph blocks, and of the container the counts, the
  // boss, its state, walk and the crash death: the lists a recorder of more messages extends.
  static std::vector<NamedSlot> mainSlots();
  static std::vector<NamedSlot> zephSlots();
  static std::vector<NamedSlot> bossSlots();

 private:
  static std::string at(IntPoint c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }
};

class EnemyTest : public GridTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The selected stage, and the hard-mode flag that goes with its chapter.
  void useStage(int chapter, int stage);
  // A running scene; the node is added to it before it enters.
  void run(pf::Node* node);
  // The dispatcher alone, the container and boss stood in for by the recorder.
  MissileParent* buildDispatcher();
  // The whole container with its boss and dispatcher; the recorder around it.
  CumberParent* buildContainer();
  void putCursor(IntPoint c) { *data().zephPoint = c; }
  // The built boss moved onto a cell, standing.
  void placeBoss(MainCumber* boss, IntPoint c);

  pf::Ref<EnemyRecorder> rec;
};

// The whole play scene on the grid: a player past the first launch, the result and the clear show
// standing in as empty scenes (a case may put its own makers).
class PlaySceneTest : public GridTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static pf::Scene* emptyScene();
  bool onStage();  // the case's scene still running
};
