// Tests stages/chapter_setting.h end to end: from the title through the loading scene to chapter
// select (where the install reward the title fetched is paid), a chapter button of the world map,
// its popup's OK into stage select, a play cleared by swipes, the clear show and the result screen
// back to stage select, and its Back to chapter select.
#include <nlohmann/json.hpp>

#include "chapter_fixture.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/loading.h"
#include "front/title.h"
#include "platform/scene/menu.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "social/cpi_reward_layer.h"
#include "stages/chapter_popup.h"
#include "stages/chapter_setting.h"
#include "stages/new_chapter_selector.h"
#include "stages/stage_setting.h"
#include "tests/support/box_clear.h"

using nlohmann::json;

namespace {

class WholeLoop : public ChapterTest {
 protected:
  void TearDown() override {
    GameData::sharedGameData()->withdrawAll();
    ChapterTest::TearDown();
  }
  bool until(const std::function<bool()>& done, int frames) { return tp.stepUntil(done, frames); }
  void tapMenu(pf::Menu* m) {
    ASSERT_NE(m, nullptr);
    tp.tap(m->toWorldSpace({0, 0}));
  }
  template <class T>
  T* childOfType(pf::Node* parent) {
    auto found = childrenOf<T>(parent);
    return found.empty() ? nullptr : found.back();
  }
};

TEST_F(WholeLoop, TitleChapterSelectTheMapThePopupStageSelectAPlayAndBack) {
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  ASSERT_TRUE(boxclear::findSeed());
  Loading::overrideRoute(kSceneCode_play, &boxclear::playScene);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->isNotFirstExecute = true;
  brushes(5, -1);
  setKey(kDSH_Key_savedGold, 1000);
  server->addPushedRequest({{"rid", 11},
                            {"category", "cpievent"},
                            {"sender", {{"name", "Bubble Farm"}}},
                            {"userdata", {{"reward", "120"}}}});

  // The title fetches the pushed requests and takes the tap.
  tp.director().replaceScene(Title::scene());
  tp.step();
  Title* title = running<Title>();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(pump([&] { return title->isWaitingForTap(); }));
  ASSERT_EQ(storedList().size(), 1u);
  tp.tap({160, 240});
  tp.step();
  ASSERT_NE(running<Loading>(), nullptr);
  EXPECT_EQ(state->nextScene, kSceneCode_chapterSelect);

  // Chapter select, with the install reward first.
  ASSERT_TRUE(until([&] { return running<ChapterSetting>() != nullptr; }, 130));
  scene = running<ChapterSetting>();
  CpiRewardLayer* reward = childOfType<CpiRewardLayer>(scene);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(key(kDSH_Key_savedGold), 1120);
  tp.step(10);
  tapMenu(reward->menu());
  tp.step(10);
  EXPECT_TRUE(state->requestsReply.empty());

  // The world map: chapter 1's button opens its popup, whose OK enters stage select.
  NewChapterSelector* map = scene->worldMap();
  ASSERT_NE(map, nullptr);
  tapMenu(map->innerMap()->button(1));
  ChapterPopup* popup = childOfType<ChapterPopup>(map);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->chapter(), 1);
  tp.step(10);
  tapMenu(popup->actionMenu());
  EXPECT_FALSE(scene->isAccepting());
  tp.step();
  StageSetting* select = running<StageSetting>();
  ASSERT_NE(select, nullptr);
  scene = nullptr;
  EXPECT_EQ(select->chapter(), 1);
  EXPECT_EQ(key(kDSH_Key_lastSelectedChapter), 1);
  ASSERT_TRUE(pump([&] { return select->startMenu()->isVisible(); }));

  // Start: a brush spent, the gallery notice of a picture stage, then the play through loading.
  tapMenu(select->startMenu());
  tp.step();
  EXPECT_EQ(key(kDSH_Key_brushCount), 4);
  ThreeStarNoti* notice = childOfType<ThreeStarNoti>(select);
  ASSERT_NE(notice, nullptr);
  tp.step(10);
  tapMenu(notice->okMenu());
  ASSERT_TRUE(until([&] { return running<Loading>() != nullptr; }, 80));
  ASSERT_TRUE(until([&] { return running<Maingame>() && running<Maingame>()->isTouchEnabled(); }, 400));
  ASSERT_TRUE(boxclear::clear(tp, running<Maingame>()));
  ASSERT_TRUE(state->isClear);
  const int stars = state->grade;
  ASSERT_GE(stars, 1);

  // The clear show, the result screen and its OK, back to stage select.
  ASSERT_TRUE(boxclear::leaveThroughResult(
      tp, stars, [&](const std::function<bool()>& done, int frames) { return pump(done, frames); }));
  ASSERT_TRUE(until([&] { return running<StageSetting>() != nullptr; }, 130));
  select = running<StageSetting>();

  // Back: chapter select again, with the stars kept and no reward paid again.
  tp.step(10);
  tp.tap({33, 45});  // stage select's Back
  tp.step();
  scene = running<ChapterSetting>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(childOfType<CpiRewardLayer>(scene), nullptr);
  EXPECT_EQ(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_stageRank, 1, 1), stars);
}

}  // namespace
