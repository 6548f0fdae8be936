#include "app/game_makers.h"

#include "data/razi_dode_data.h"
#include "front/ending_scene.h"
#include "front/loading.h"
#include "front/show_time.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "stages/chapter_setting.h"
#include "stages/stage_setting.h"

void installGameMakers() {
  Loading::installRoute(kSceneCode_chapterSelect, &ChapterSetting::scene);
  Loading::installRoute(kSceneCode_stageSelect, &StageSetting::scene);
  Maingame::clearShowMaker() = &ShowTime::scene;
  Maingame::resultMaker() = &EndingScene::scene;
  PlayUI::homeMaker() = &Loading::scene;
}
