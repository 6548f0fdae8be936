// Tests front/show_time.h and front/ending_scene.h end to end: chapter 1 stage 1 started as stage
// select starts it, cleared by swipes alone, then the clear show, the result screen and the way
// back through the loading scene to stage select (which stands as the title until it is built).
#include <cstdlib>
#include <functional>
#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/ending_scene.h"
#include "front/gallery_popup_layer.h"
#include "front/loading.h"
#include "front/show_time.h"
#include "front/title.h"
#include "front_fixture.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"

namespace {

constexpr int kTop = 184;  // the boxes' top row; the boss stands above it
long g_seed = 0;

GameData& field() {
  return *GameData::sharedGameData();
}

// The lowest row of the start rectangle off the border under a seed.
int rectangleBottom(long seed) {
  field().resetGameData();
  srand48(seed);
  field().initStartRect();
  int bottom = 216;
  for (int x = 2; x <= 159; ++x)
    for (int y = 2; y <= 214; ++y)
      if (field().mapState[x][y] != mapEmpty && y < bottom) bottom = y;
  field().resetGameData();
  return bottom;
}

// Until the enemies are in the game the boss is a still stand-in between the boxes and a start
// rectangle at the top.
pf::Scene* playWithAStillBoss() {
  srand48(g_seed);
  *field().mainCumberPoint = IntPoint(80, 186);
  return Maingame::scene();
}

class ClearedStage : public FrontTest {
 protected:
  IntPoint cursor() { return field().getZephPoint(); }
  bool until(const std::function<bool()>& done, int frames = 2000) { return tp.stepUntil(done, frames); }
  void swipe(pf::Point by) {
    const pf::Point from{150, 200};
    tp.touchDown(from);
    tp.touchMove(from + by);
    tp.touchUp(from + by);
  }
  // Boxes drawn up from the bottom row, captured one by one, until the stage is cleared.
  bool clearByBoxes(Maingame* game) {
    PlayUI* ui = game->playUI();
    if (!ui || cursor().x != 1) {
      ADD_FAILURE() << "the play did not start on the left border: (" << cursor().x << "," << cursor().y
                    << ")";
      return false;
    }
    swipe({0, -80});
    if (!until([&] { return cursor().y == kTop + 1; })) return false;
    swipe({80, 0});
    if (!until([&] { return cursor().x == 31; })) return false;
    swipe({0, -80});
    if (!until([&] { return cursor().y == 1 && !game->zeph()->isMoving; })) return false;
    for (int left = 34; !ui->isEnded && left < 160; left += 32) {
      swipe({80, 0});
      if (!until([&] { return cursor().x == left - 1; })) return false;
      swipe({0, 80});
      if (!until([&] { return cursor().y == kTop - 1; })) return false;
      swipe({80, 0});
      if (left + 30 < 160) {
        if (!until([&] { return cursor().x == left + 29 || ui->isEnded; })) return false;
        swipe({0, -80});
      }
      if (!until([&] { return !game->zeph()->isMoving || ui->isEnded; })) return false;
    }
    return ui->isEnded;
  }
};

TEST_F(ClearedStage, ChapterOneStageOneGoesThroughTheClearShowAndTheResultBackToStageSelect) {
  // What stage select does on its start button.
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  for (long seed = 1; seed < 2000 && !g_seed; ++seed)
    if (rectangleBottom(seed) >= 187) g_seed = seed;
  ASSERT_NE(g_seed, 0);
  Loading::overrideRoute(kSceneCode_play, &playWithAStillBoss);
  hub->setIntegerForKey(kDSH_Key_savedGold, 1000);
  state->brushCount = 4;
  hub->setIntegerForKey(kDSH_Key_brushCount, 4);
  state->setGameStart();
  ASSERT_EQ(state->galleryOfferRank, 3);  // a picture stage without three stars yet
  state->nextScene = kSceneCode_play;
  show(Loading::scene());
  ASSERT_TRUE(until([&] { return running<Maingame>() && running<Maingame>()->isTouchEnabled(); }, 400));
  Maingame* game = running<Maingame>();
  ASSERT_TRUE(clearByBoxes(game));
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
  EXPECT_EQ(field().getZephPoint(), IntPoint(-1, -1));  // the play's hub and grid were reset
  pf::clearLogRecords();
  tp.stepSeconds(Loading::kWaitSeconds);
  EXPECT_TRUE(pf::logContains("Loading: no stage select scene; going to the title"));
  EXPECT_NE(running<Title>(), nullptr);
}

}  // namespace
