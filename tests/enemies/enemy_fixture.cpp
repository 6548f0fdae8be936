/*
 * Lets enemy code run against a recorder that registers itself on the hub and logs the messages it
 * gets, or inside a real play scene whose following scenes are empty. A case first gets a fresh
 * recorder and a fixed stage and seed, then builds either the dispatcher alone or the whole
 * container, and the recorder takes only the blocks the real objects do not fill. The hub, the
 * selected stage and the scene makers are shared by the whole process, so set-up puts them into a
 * known state and tear-down clears the makers.
 */
#include "enemy_fixture.h"

#include <algorithm>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/auto_attacker.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemies/shock_wave.h"
#include "play/maingame.h"
#include "play/play_ui.h"

// Compares whole entries, so "CP_setCasting true" and "CP_setCasting false" are counted apart, and
// an entry with a cell needs its coordinates.
int EnemyRecorder::count(const std::string& s) const {
  return static_cast<int>(std::count(log.begin(), log.end(), s));
}

// Only the first occurrence of each counts. For a log of "done", "x", "done", asking whether "x"
// comes before "done" gives false.
bool EnemyRecorder::before(const std::string& first, const std::string& second) const {
  auto a = std::find(log.begin(), log.end(), first), b = std::find(log.begin(), log.end(), second);
  return a != log.end() && b != log.end() && a < b;
}

// A failed ASSERT leaves only this function: the remaining blocks stay unregistered and the caller
// carries on.
void EnemyRecorder::attachAround() {
  GameData* g = GameData::sharedGameData();
  using B = HubBlock;
  ASSERT_TRUE(g->regBlock(B::Main, this, slotsFor(B::Main, mainSlots())));
  ASSERT_TRUE(g->regBlock(B::Zeph, this, slotsFor(B::Zeph, zephSlots())));
  ASSERT_TRUE(g->regBlock(B::UI, this,
                          slotsFor(B::UI, {{"UI_showWarning", pf::sel(&EnemyRecorder::showWarning)},
                                           {"UI_showLineDiePosition", pf::sel(&EnemyRecorder::lineDie)}})));
  ASSERT_TRUE(g->regBlock(B::EP, this,
                          slotsFor(B::EP, {{"EP_crashed", pf::sel(&EnemyRecorder::crashed)},
                                           {"EP_startCrashAction", pf::sel(&EnemyRecorder::startCrash)},
                                           {"EP_stopCrashAction", pf::sel(&EnemyRecorder::stopCrash)}})));
  ASSERT_TRUE(g->regBlock(B::MFP, this,
                          slotsFor(B::MFP, {{"MFP_createNewFragment", pf::sel(&EnemyRecorder::fragment)}})));
  ASSERT_TRUE(
      g->regBlock(B::VS, this, slotsFor(B::VS, {{"VS_divideRect", pf::sel(&EnemyRecorder::divide)}})));
  ASSERT_TRUE(
      g->regBlock(B::SW, this, slotsFor(B::SW, {{"SW_createSW", pf::sel(&EnemyRecorder::createSW)}})));
  ASSERT_TRUE(
      g->regBlock(B::MS, this, slotsFor(B::MS, {{"MS_resetRects", pf::sel(&EnemyRecorder::resetRects)}})));
}

void EnemyRecorder::attachContainer() {
  // Keeps a boss node the case has already put in.
  if (!boss) boss = pf::Node::create();
  ASSERT_TRUE(GameData::sharedGameData()->regCP(
      this, slotsFor(HubBlock::CP,
                     joined(bossSlots(), {{"CP_stopMovingMainCumber", pf::sel(&EnemyRecorder::stopMoving)},
                                          {"CP_setCasting", pf::sel(&EnemyRecorder::setCasting)},
                                          {"CP_setMovingShoot", pf::sel(&EnemyRecorder::movingShoot)}}))));
}

// Takes the MP block, which a real dispatcher also answers, so it is for cases that build none.
void EnemyRecorder::attachDispatcher() {
  ASSERT_TRUE(GameData::sharedGameData()->regMP(
      this, slotsFor(HubBlock::MP, {{"MP_startFire", pf::sel(&EnemyRecorder::startFire)},
                                    {"MP_stopAutoAttacker", pf::sel(&EnemyRecorder::stopAutoAttacker)},
                                    {"MP_deleteKeepAP35", pf::sel(&EnemyRecorder::deleteKeep35)},
                                    {"MP_endIngActionAP", pf::sel(&EnemyRecorder::endIng)},
                                    {"MP_explosion", pf::sel(&EnemyRecorder::explosion)}})));
}

std::vector<NamedSlot> EnemyRecorder::mainSlots() {
  return {{"Main_allStopSchedule", pf::sel(&EnemyRecorder::allStop)},
          {"Main_gameover", pf::sel(&EnemyRecorder::gameover)},
          {"Main_touchOn", pf::sel(&EnemyRecorder::touchOn)}};
}

std::vector<NamedSlot> EnemyRecorder::zephSlots() {
  return {{"Zeph_startDieEffect", pf::sel(&EnemyRecorder::dieEffect)},
          {"Zeph_showMB", pf::sel(&EnemyRecorder::showMB)}};
}

std::vector<NamedSlot> EnemyRecorder::bossSlots() {
  return {{"CP_movingMainCumber", pf::sel(&EnemyRecorder::moving)},
          {"CP_getSubCumberCount", pf::sel(&EnemyRecorder::subCount)},
          {"CP_getMainCumberSheild", pf::sel(&EnemyRecorder::sheild)},
          {"CP_getMainCumberPointer", pf::sel(&EnemyRecorder::mainCumber)},
          {"CP_setMainCumberState", pf::sel(&EnemyRecorder::setState)},
          {"CP_zephCrashDie", pf::sel(&EnemyRecorder::zephCrashDie)},
          {"CP_startTeleport", pf::sel(&EnemyRecorder::teleport)}};
}

// The fixed seed makes the draws of a case repeat from run to run. The loop list belongs to a
// shared engine and would otherwise carry over from the case before.
void EnemyTest::SetUp() {
  GridTest::SetUp();
  useStage(2, 1);
  rec = pf::Ref<EnemyRecorder>(new EnemyRecorder);
  rec->release();  // the Ref keeps the one reference
  srand48(1);
  AudioEngine::sharedInstance()->removeAllLoopEffects();  // a case's loops end with its scene
}

void EnemyTest::TearDown() {
  PlayUI::warningMaker() = nullptr;
  GridTest::TearDown();
}

// Chapter 10 is still normal and 11 is the first hard one. Call it before creating a dispatcher,
// which picks its table at creation.
void EnemyTest::useStage(int chapter, int stage) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  RaziDodeData::sharedInstance()->isHardMode = chapter > 10;
}

// The node is added first so that it enters together with the scene. One frame is spent here,
// before the case counts its own steps.
void EnemyTest::run(pf::Node* node) {
  scene = pf::Scene::create();
  scene->addChild(node);
  platform.director().runWithScene(scene.get());
  platform.step();
}

// The recorder is in place before the dispatcher exists. A failed `create` returns null with no
// scene running, so callers check the result.
MissileParent* EnemyTest::buildDispatcher() {
  rec->attachAround();
  rec->attachContainer();
  MissileParent* mp = MissileParent::create();
  if (mp) run(mp);
  return mp;
}

// Only the surrounding blocks go to the recorder, since the real container and its dispatcher
// answer for themselves.
CumberParent* EnemyTest::buildContainer() {
  CumberParent* cp = CumberParent::create();
  if (!cp) return nullptr;
  rec->attachAround();
  run(cp);
  return cp;
}

// The boss's cell, the shared point and the node's position must agree, so all three are set
// together. Cell (50,50) gives (99,99).
void EnemyTest::placeBoss(MainCumber* boss, IntPoint c) {
  boss->cell = c;
  *data().mainCumberPoint = c;
  boss->setPosition(static_cast<float>(2 * c.x - 1), static_cast<float>(2 * c.y - 1));
}

void PlaySceneTest::SetUp() {
  GridTest::SetUp();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->setBoolForKey(kDSH_Key_notFirstExecute, true);
  hub->screenScale = 1.0f;
  Maingame::resultMaker() = &emptyScene;
  Maingame::clearShowMaker() = &emptyScene;
}

// Left set, these makers would also serve the cases that run afterwards.
void PlaySceneTest::TearDown() {
  Maingame::resultMaker() = nullptr;
  Maingame::clearShowMaker() = nullptr;
  PlayUI::warningMaker() = nullptr;
  GridTest::TearDown();
}

// Static, so that its address can be stored as a plain scene maker.
pf::Scene* PlaySceneTest::emptyScene() {
  return pf::Scene::create();
}

// Turns false as soon as another scene, such as the empty result, is running.
bool PlaySceneTest::onStage() {
  return platform.director().runningScene() == scene.get();
}
