/*
 * Puts the process-wide objects that the front scenes share into a known state before a case and
 * clears what would outlast it. SetUp starts the server before the client and then wires the
 * play's two exits to real scenes. endPlay writes a finished play into those same objects, so it
 * has to come before the scene that reads them is created. TearDown releases the server, lets
 * things settle and then stops it.
 */
#include "front_fixture.h"

#include <algorithm>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "front/ending_scene.h"
#include "front/loading.h"
#include "front/show_time.h"
#include "front/social_score_link.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/sys/threads.h"
#include "play/game_data.h"
#include "play/maingame.h"

namespace {

void resetState(RaziDodeData* s) {
  s->isPlayPaused = false;
  s->starLabel = s->goldLabel = nullptr;
  s->isReturnToChapter = s->isClear = false;
  s->score = s->percentage = 0;
  s->grade = s->startGold = s->playTime = 0;
  s->loadingImgType = s->nextScene = 0;
  s->brushCount = 5;
  s->brushTime = -1;
  s->galleryOfferRank = -1;
  s->galleryChapter = s->galleryStage = 0;
}

}  // namespace

FrontTest::FrontTest() : ServerSceneTest({}) {
  pumpSleepMs = 2;
}

void FrontTest::SetUp() {
  tp.director().setContentScaleFactor(2.0f);
  ASSERT_TRUE(startServer());

  // The save of this case only; a server time was received before, so nothing asks for one.
  SaveData::sharedObject()->createJSON();
  hub = DataStorageHub::sharedInstance();
  hub->setBoolForKey(kDSH_Key_notFirstExecute, true);
  state = RaziDodeData::sharedInstance();
  resetState(state);
  // The completion pass runs on the director of this case.
  ASSERT_TRUE(startClient());
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->initMusicOnOff(0);
  audio->removeAllLoopEffects();
  audio->stopBackgroundMusic();
  GameData::sharedGameData()->resetGameData();
  Maingame::clearShowMaker() = &ShowTime::scene;
  Maingame::resultMaker() = &EndingScene::scene;
  SocialScoreLink::shared() = {};
}

void FrontTest::TearDown() {
  server->release();
  settle();
  server->stop();
  SocialScoreLink::shared() = {};
  for (int code : {kSceneCode_chapterSelect, kSceneCode_play, kSceneCode_stageSelect, kSceneCode_gallery})
    Loading::overrideRoute(code, nullptr);
  GameData::sharedGameData()->withdrawAll();
}

void FrontTest::endPlay(const PlayEnd& p) {
  SelectedMapData* map = SelectedMapData::sharedInstance();
  map->selectedChapter = p.chapter;
  map->selectedStage = p.stage;
  hub->setIntegerForKey(kDSH_Key_stageRank, p.chapter, p.stage, p.storedRank);
  hub->setIntegerForKey(kDSH_Key_savedGold, p.goldAtStart);
  // The save holds goldAtStart while setGameStart runs and goldNow afterwards. The result fields
  // are set after it too, so nothing it writes can replace them.
  state->setGameStart();
  hub->setIntegerForKey(kDSH_Key_savedGold, p.goldNow);
  state->isClear = p.cleared;
  state->grade = p.stars;
  state->percentage = p.share;
  state->score = p.score;
  state->playTime = p.playTime;
  state->isReturnToChapter = p.returnToChapter;
  // A stored rank of 2 and a clear with 3 stars store 3; a stored 3 and a clear with 2 stay at 3.
  // A lost play stores nothing, whatever its stars.
  if (p.cleared && p.stars > p.storedRank)
    hub->setIntegerForKey(kDSH_Key_stageRank, p.chapter, p.stage, p.stars);
}

void FrontTest::show(pf::Scene* scene) {
  // A failed assertion leaves just this function, so callers still check the layer they get from
  // running<>().
  ASSERT_NE(scene, nullptr);
  tp.director().runWithScene(scene);
  tp.step();
}

int FrontTest::soundCalls(const std::string& call) {
  auto calls = tp.sound().state().calls;
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> FrontTest::logsOf(const std::string& category) const {
  std::vector<std::string> out;
  // An entry without a "category" counts as the empty one, and one without a "log" adds an empty
  // text.
  for (const auto& params : server->logs())
    if (params.value("category", "") == category) out.push_back(params.value("log", ""));
  return out;
}
