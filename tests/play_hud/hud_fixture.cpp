/*
 * Gives the HUD tests a known starting point and a listener for what the HUD sends. SetUp resets
 * the save and the shared state and makes the recorder; build then creates the HUD, registers the
 * recorder with the hub and runs the scene. Messages travel from the HUD through the hub into the
 * recorder's log, and the stop-all comes back to the HUD as setPlayOver. The helpers that drive
 * the HUD need build to have run, since ui is null before it.
 */
#include "hud_fixture.h"

#include <algorithm>
#include <cstdio>

#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "platform/scene/node.h"

// Logs first, so the stop-all stands in the log ahead of anything setPlayOver might send.
void HubRecorder::allStop() {
  log.push_back("Main_allStopSchedule");
  if (ui) ui->setPlayOver();
}

// Two fixed decimals let the tests compare whole strings, such as "MP_createZephMissile 2 2 0.80"
// for a factor of 0.8.
void HubRecorder::zephMissile(int element, int count, float factor) {
  char text[64];
  std::snprintf(text, sizeof text, "MP_createZephMissile %d %d %.2f", element, count,
                static_cast<double>(factor));
  log.push_back(text);
}

void HubRecorder::attach() {
  GameData* g = GameData::sharedGameData();
  ASSERT_TRUE(g->regBlock(HubBlock::Main, this,
                          slotsFor(HubBlock::Main, {{"Main_allStopSchedule", pf::sel(&HubRecorder::allStop)},
                                                    {"Main_gameover", pf::sel(&HubRecorder::gameover)}})));
  ASSERT_TRUE(
      g->regBlock(HubBlock::MP, this,
                  slotsFor(HubBlock::MP, {{"MP_createZephMissile", pf::sel(&HubRecorder::zephMissile)},
                                          {"MP_bombCumber", pf::sel(&HubRecorder::bombCumber)}})));
  ASSERT_TRUE(
      g->regBlock(HubBlock::CP, this,
                  slotsFor(HubBlock::CP, {{"CP_setGameover", pf::sel(&HubRecorder::setGameover)},
                                          {"CP_startDieAnimation", pf::sel(&HubRecorder::startDieAnimation)},
                                          {"CP_mainCumberShowEmotion", pf::sel(&HubRecorder::emotion)},
                                          {"CP_getMainCumberPointer", pf::sel(&HubRecorder::mainCumber)}})));
}

int HubRecorder::count(const std::string& entry) const {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

void HudTest::SetUp() {
  // Each case's own empty save (the store lives for the process; the writable folder is this
  // case's), one that has seen the server: the shared state asks it nothing.
  SaveData::sharedObject()->createJSON();
  hub().setBoolForKey(kDSH_Key_notFirstExecute, true);
  hub().setIntegerForKey(kDSH_Key_savedGold, 1000);
  hub().setIntegerForKey(kDSH_Key_brushCount, 2);
  state().brushCount = 2;
  GameData::sharedGameData()->resetGameData();
  state().setGameStart();
  state().showHardOpenNotice = false;  // a one-shot notice another case raised
  rec = pf::Ref<HubRecorder>(new HubRecorder);
  rec->release();                                  // the Ref keeps the one reference
  GameData::sharedGameData()->isPlayOver = false;  // a case's end of play is the play's, not the next case's
}

// Runs while rec is still alive, so the hub lets go of the recorder before it is destroyed.
void HudTest::TearDown() {
  GameData::sharedGameData()->withdrawAll();
}

// Chapter and stage are chosen before the HUD is created, and the recorder gets its ui before it
// is registered. A failed ASSERT here leaves build alone, not the calling case.
void HudTest::build(int chapter, int stage, float bossLife) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  state().startGold = gold();
  *GameData::sharedGameData()->zephPoint = IntPoint(80, 100);
  pf::Scene* scene = pf::Scene::create();
  ui = PlayUI::create();
  ASSERT_NE(ui, nullptr);
  scene->addChild(ui, 9);
  ui->setBossLife(bossLife, bossLife);
  ui->setClearPercentage(chapter <= 10 ? 0.75f : 0.85f);
  rec->ui = ui;
  rec->attach();
  tp.director().runWithScene(scene);
  tp.step();
}

int HudTest::played(const std::string& file) const {
  int n = 0;
  for (const std::string& c : pf::Sound::shared().state().calls)
    if (c == "playEffect " + file || c == "playEffect " + file + " loop") ++n;
  return n;
}

// Looks at the effects still live, not at the call list, so a loop that was started and then
// stopped gives false.
bool HudTest::loopLive(const std::string& file) const {
  for (const auto& [id, e] : pf::Sound::shared().state().liveEffects)
    if (e.file == file && e.loop) return true;
  return false;
}

bool HudTest::reachLoopedWarning() {
  ui->startClock();
  ui->playSeconds = 129;
  tp.stepSeconds(1);
  return loopLive(PlayUI::kTimeWarning);
}
