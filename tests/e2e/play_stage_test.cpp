// Chapter 1 stage 1 played headless from its start shape to a clear, steered by swipes alone:
// boxes are drawn up from the bottom row and captured one by one until the held share passes the
// target; the save then holds the stars, the opened next stage and the brushes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"
#include "tests/support/box_clear.h"
#include "tests/support/field_grid.h"

namespace {

class StagePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    hub->setBoolForKey(kDSH_Key_notFirstExecute, true);  // the shared state asks the server nothing
    hub->setIntegerForKey(kDSH_Key_brushCount, 1);
    hub->setIntegerForKey(kDSH_Key_savedGold, 1000);
    // The hub outlives a case: a clear of the case before would otherwise still stand.
    hub->setIntegerForKey(kDSH_Key_stageRank, 1, 1, 0);
    hub->setBoolForKey(kDSH_Key_stageOpened, 1, 2, false);
    RaziDodeData::sharedInstance()->setGameStart();
    SelectedMapData::sharedInstance()->selectedChapter = 1;
    SelectedMapData::sharedInstance()->selectedStage = 1;
  }
  void TearDown() override {
    Maingame::clearShowMaker() = nullptr;
    Maingame::resultMaker() = nullptr;
  }

  GameData& data() { return *GameData::sharedGameData(); }
  IntPoint cursor() { return data().getZephPoint(); }

  bool until(const std::function<bool()>& done, int frames = 2000) { return tp.stepUntil(done, frames); }

  // The stage on the stage, its count over; the clear show and the result scene stand in empty.
  void startStage() {
    // A seed whose start rectangle lies wholly above the boxes, so the cursor starts on the left
    // border.
    ASSERT_TRUE(boxclear::findSeed());
    scene = boxclear::playScene();
    ASSERT_TRUE(scene);
    game = static_cast<Maingame*>(scene->children().front());
    Maingame::clearShowMaker() = &emptyScene;
    Maingame::resultMaker() = &emptyScene;
    tp.director().runWithScene(scene.get());
    ASSERT_TRUE(until([&] { return game->isTouchEnabled(); }, 400));
    // The boss stands aside above the boxes: its shock waves would cut the scripted lines short.
    MainCumber* boss = CumberParent::of(game)->mainCumber();
    boss->stopMoving();
    boss->setPosition(159, 371);
    *data().mainCumberPoint = IntPoint(80, 186);
  }
  static pf::Scene* emptyScene() { return pf::Scene::create(); }

  pf::TestPlatform tp;
  pf::Ref<pf::Scene> scene;
  Maingame* game = nullptr;
};

TEST_F(StagePlay, ChapterOneStageOneClearsBoxByBoxAndTheSaveKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(startStage());
  PlayUI* ui = game->playUI();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(cursor().x, 1);  // on the left border

  // The first box leans on the left border: down the border, right along the top row, down.
  // Then boxes up from the bottom row with one empty column between them; the last one runs into
  // the right border.
  int boxes = 0;
  float before = ui->lastPercentage;
  ASSERT_TRUE(boxclear::clear(tp, game, [&](int left) {
    ++boxes;
    if (left == 1) {
      EXPECT_GT(ui->lastPercentage, before + 0.15f);
      EXPECT_EQ(cursor(), IntPoint(32, 1));
    } else {
      EXPECT_GT(ui->lastPercentage, before + 0.1f) << left;
    }
    before = ui->lastPercentage;
  }));

  ASSERT_TRUE(ui->isEnded);
  // With the boss standing above the boxes, the second capture takes the ground below it.
  EXPECT_GE(boxes, 2);
  EXPECT_GT(ui->lastPercentage, 0.75f);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  EXPECT_TRUE(state->isClear);
  const int stars = state->grade;
  EXPECT_GE(stars, 2);
  EXPECT_GT(state->score, 0);
  EXPECT_GT(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold), 1000);

  // Three seconds later the clear show follows.
  ASSERT_TRUE(until([&] { return tp.director().runningScene() != scene.get(); }, 240));

  // What the file holds, read back by a store of its own.
  SaveData file;
  file.createJSON();
  ASSERT_TRUE(file.isLoaded());
  EXPECT_EQ(file.getValue("c1s1r", ""), std::to_string(stars));
  EXPECT_EQ(file.getValue("oc1s2", ""), "true");
  EXPECT_EQ(file.getValue("c1lss", ""), "2");
  EXPECT_EQ(file.getValue("bc", ""), std::to_string(1 + stars));
}

TEST_F(StagePlay, AHitAfterTheCursorDiedClearsNothing) {
  ASSERT_NO_FATAL_FAILURE(startStage());
  data().communication("Main_allStopSchedule");
  data().communication("Zeph_startDieEffect");
  tp.step(10);
  data().communication("UI_subBossLife", 1.0e6f);  // a missile still in flight
  EXPECT_EQ(game->playUI()->bossLife, 0);
  EXPECT_FALSE(game->playUI()->isEnded);
  ASSERT_TRUE(until([&] { return tp.director().runningScene() != scene.get(); }, 200));
  EXPECT_FALSE(RaziDodeData::sharedInstance()->isClear);
  EXPECT_EQ(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_stageRank, 1, 1), 0);
  EXPECT_FALSE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_stageOpened, 1, 2));
  EXPECT_EQ(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_brushCount), 1);
}

}  // namespace
