// Tests stages/stage_setting.h end to end: the loading scene's stage-select code builds stage
// select, Start spends a brush and passes the gallery notice, the loading scene builds the play,
// the stage is cleared by swipes alone, and the clear show and the result screen lead back through
// the loading scene to stage select, which now shows the stars won and the next stage open.
#include <cstdlib>
#include <functional>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/brush_time.h"
#include "front/loading.h"
#include "platform/scene/menu.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"
#include "stages/stage_setting.h"
#include "stages/viewing_info.h"
#include "stages_fixture.h"
#include "tests/support/box_clear.h"

namespace {

class RoundTrip : public StagesTest {
 protected:
  void TearDown() override {
    GameData::sharedGameData()->withdrawAll();
    StagesTest::TearDown();
  }
  bool until(const std::function<bool()>& done, int frames = 2000) { return tp.stepUntil(done, frames); }
};

TEST_F(RoundTrip, LoadingToStageSelectToThePlayAndBackThroughTheResult) {
  // The start shape depends on the stage: look for the seed with the stage the play will have.
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  ASSERT_TRUE(boxclear::findSeed());
  Loading::overrideRoute(kSceneCode_play, &boxclear::playScene);
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  RaziDodeData* state = RaziDodeData::sharedInstance();
  hub->setIntegerForKey(kDSH_Key_savedGold, 1000);
  SelectedMapData::sharedInstance()->selectedChapter = 1;

  // The loading scene's code 3.
  state->nextScene = kSceneCode_stageSelect;
  tp.director().replaceScene(Loading::scene());
  tp.step();
  ASSERT_NE(running<Loading>(), nullptr);
  ASSERT_TRUE(until([&] { return running<StageSetting>() != nullptr; }, 130));
  StageSetting* select = running<StageSetting>();
  EXPECT_EQ(select->chapter(), 1);
  EXPECT_EQ(select->selector()->currentStage(), 1);
  ASSERT_TRUE(until([&] { return select->startMenu()->isVisible(); }, 10));

  // Start: a brush spent, the gallery notice of a picture stage without stars, its OK.
  tp.tap(select->startMenu()->toWorldSpace({0, 0}));
  tp.step();
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_brushCount), 4);
  ThreeStarNoti* notice = nullptr;
  for (pf::Node* n : select->children())
    if (auto* t = dynamic_cast<ThreeStarNoti*>(n)) notice = t;
  ASSERT_NE(notice, nullptr);
  tp.step(10);
  tp.tap(notice->okMenu()->toWorldSpace({0, 0}));
  ASSERT_TRUE(until([&] { return running<Loading>() != nullptr; }, 80));
  EXPECT_EQ(state->nextScene, kSceneCode_play);
  ASSERT_TRUE(until([&] { return running<Maingame>() && running<Maingame>()->isTouchEnabled(); }, 400));

  // The play, cleared.
  Maingame* game = running<Maingame>();
  ASSERT_TRUE(boxclear::clear(tp, game));
  ASSERT_TRUE(state->isClear);
  const int stars = state->grade;
  ASSERT_GE(stars, 1);

  // The clear show, then the result screen and its OK.
  ASSERT_TRUE(boxclear::leaveThroughResult(
      tp, stars, [&](const std::function<bool()>& done, int frames) { return pump(done, frames); }));
  EXPECT_EQ(state->nextScene, kSceneCode_stageSelect);

  // Stage select again: stage 1's stars, stage 2 open, and the brush back with the stars won (four
  // left plus at least one star makes five, the most a clear gives).
  ASSERT_TRUE(until([&] { return running<StageSetting>() != nullptr; }, 130));
  select = running<StageSetting>();
  scene = select;
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_stageRank, 1, 1), stars);
  EXPECT_EQ(childrenShowing(select->selector()->picture(1), "stagesetting_rating_star.png").size(),
            static_cast<std::size_t>(stars));
  EXPECT_EQ(fileOf(select->selector()->picture(2)), "chapter1_stage_img_open.png");
  auto* second = static_cast<pf::MenuItem*>(select->selector()->button(2)->children().at(0));
  EXPECT_TRUE(second->isEnabled());
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_brushCount), 5);
  EXPECT_EQ(select->brushTime()->brushCount(), 5);
  EXPECT_EQ(state->starLabel, select->rubyLabel());
}

}  // namespace
