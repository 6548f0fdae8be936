// Tests front/show_time.h and front/ending_scene.h end to end: chapter 1 stage 1 started as stage
// select starts it, cleared by swipes alone, then the clear show, the result screen and the way
// back through the loading scene to stage select.
#include <cstdlib>
#include <functional>
#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "front/ending_scene.h"
#include "front/gallery_popup_layer.h"
#include "front/loading.h"
#include "front/show_time.h"
#include "front_fixture.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"
#include "stages/stage_setting.h"
#include "tests/support/box_clear.h"

namespace {

class ClearedStage : public FrontTest {
 protected:
  bool until(const std::function<bool()>& done, int frames = 2000) { return tp.stepUntil(done, frames); }
};

TEST_F(ClearedStage, ChapterOneStageOneGoesThroughTheClearShowAndTheResultBackToStageSelect) {
  // What stage select does on its start button.
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  ASSERT_TRUE(boxclear::findSeed());
  Loading::overrideRoute(kSceneCode_play, &boxclear::playScene);
  hub->setIntegerForKey(kDSH_Key_savedGold, 1000);
  state->brushCount = 4;
  hub->setIntegerForKey(kDSH_Key_brushCount, 4);
  state->setGameStart();
  ASSERT_EQ(state->galleryOfferRank, 3);  // a picture stage without three stars yet
  state->nextScene = kSceneCode_play;
  show(Loading::scene());
  ASSERT_TRUE(until([&] { return running<Maingame>() && running<Maingame>()->isTouchEnabled(); }, 400));
  Maingame* game = running<Maingame>();
  // The walking boss stands aside too: its shock waves would cut the scripted lines short.
  MainCumber* boss = CumberParent::of(game)->mainCumber();
  boss->stopMoving();
  boss->setPosition(159, 371);
  *GameData::sharedGameData()->mainCumberPoint = IntPoint(80, 186);
  ASSERT_TRUE(boxclear::clear(tp, game));
  ASSERT_TRUE(state->isClear);
  const int stars = state->grade;
  ASSERT_GE(stars, 1);

  // Three seconds after the clear: the clear show with the stage's picture.
  ASSERT_TRUE(until([&] { return running<ShowTime>() != nullptr; }, 240));
  ShowTime* show = running<ShowTime>();
  EXPECT_EQ(soundCalls("playEffect sound_ending_clear.wav"), 1);
  tp.tap({160, 240});  // too early
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
  ASSERT_TRUE(until([&] { return show->touchLabel()->isVisible(); }, 130));
  tp.tap({160, 240});
  ASSERT_TRUE(until([&] { return running<EndingScene>() != nullptr; }, 2));

  // The result: the counts run, the report reaches the server, the score is the stage's best.
  EndingScene* result = running<EndingScene>();
  ASSERT_TRUE(pump([&] { return result->okMenu()->isVisible(); }, 1200));
  EXPECT_EQ(result->stars().size(), static_cast<std::size_t>(stars));
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_stageHighScore, 1, 1), static_cast<int>(state->score));
  EXPECT_EQ(soundCalls("playEffect sound_ending_clear.wav"), 1);
  ASSERT_TRUE(settle());
  int gold = hub->getIntegerForKey(kDSH_Key_savedGold);
  std::string line = "dI:unknown|s:1-1|pT:" + std::to_string(state->playTime) +
                     "|iC:1|gr:" + std::to_string(stars) + "|go:" + std::to_string(gold - 1000) +
                     "|tg:" + std::to_string(gold) + "|pet:0|e:0|l:0|b:" + std::to_string(state->brushCount);
  EXPECT_EQ(logsOf("game_result"), std::vector<std::string>{line});
  EXPECT_GT(gold, 1000);

  tp.tap(result->okMenu()->toWorldSpace({0, 0}));
  if (stars == 3) {
    // The first three-star clear of a picture stage asks about the gallery; Cancel goes on.
    GalleryPopupLayer* question = nullptr;
    for (pf::Node* n : result->children())
      if (auto* q = dynamic_cast<GalleryPopupLayer*>(n)) question = q;
    ASSERT_NE(question, nullptr);
    tp.tap(question->cancelMenu()->toWorldSpace({0, 0}));
  }
  ASSERT_TRUE(until([&] { return running<Loading>() != nullptr; }, 2));
  EXPECT_EQ(state->nextScene, kSceneCode_stageSelect);
  EXPECT_EQ(GameData::sharedGameData()->getZephPoint(),
            IntPoint(-1, -1));  // the play's hub and grid were reset
  tp.stepSeconds(Loading::kWaitSeconds);
  EXPECT_NE(running<StageSetting>(), nullptr);
}

}  // namespace
