// Tests stages/stage_setting.h: the stage row from the save, starting a play with and without
// brushes, the gallery notice, the dialogs' answers, the shop's brushes and leaving the scene.
#include <string>
#include <vector>

#include "app/alert_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/brush_time.h"
#include "front/loading.h"
#include "front/shop_layer.h"
#include "front/title.h"
#include "platform/scene/menu.h"
#include "stages/stage_setting.h"
#include "stages/viewing_info.h"
#include "stages_fixture.h"

namespace {

// A test has to call openStageSelect before using the helpers that read the row or the Start
// button, because they go through the scene pointer without a check.
class StageSelect : public StagesTest {
 protected:
  // Start pressed, the brush widget's answer taken.
  void pressStart() {
    // ASSERT leaves only this helper, not the test that called it. Start is visible only once the
    // brush widget is ready, so this also checks that the tap below can count.
    ASSERT_TRUE(scene->startMenu()->isVisible());
    tp.tap(scene->startMenu()->toWorldSpace({0, 0}));
    tp.step();
  }
  int starsShown(int stage) {
    // Filled and empty stars are told apart by their file; an opened stage has three in all, a
    // locked one none.
    return static_cast<int>(
        childrenShowing(scene->selector()->picture(stage), "stagesetting_rating_star.png").size());
  }
  int emptyStarsShown(int stage) {
    return static_cast<int>(
        childrenShowing(scene->selector()->picture(stage), "stagesetting_rating_star_empty.png").size());
  }
  bool buttonTakes(int stage) {
    // The lock is read from the menu item, the first child of the stage's button menu; a locked
    // stage has its item disabled.
    auto* item = static_cast<pf::MenuItem*>(scene->selector()->button(stage)->children()[0]);
    return item->isEnabled();
  }
  // Handed to Loading::overrideRoute as a plain function, so it has to be static. The child tagged
  // 4242 is the mark that onChapterSelectStandIn() looks for.
  static pf::Scene* chapterSelectStandIn() {
    pf::Scene* s = pf::Scene::create();
    s->addChild(pf::Layer::create(), 0, 4242);
    return s;
  }
  bool onChapterSelectStandIn() {
    pf::Scene* s = tp.director().runningScene();
    return s && s->childByTag(4242);
  }
};

struct PictureCase {
  const char* name;
  int chapter, stage;
  bool opened;
  const char* file;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class StagePictures : public ::testing::TestWithParam<PictureCase> {};

// Stages 1-1, 11-1 and 4-5 have frames of their own and share one picture when closed. Otherwise
// two neighbouring chapters share a number: 3 gives 2 and 10 gives 5. Opened hard chapters follow
// the same rule with 10 added, so 13 is 3 + 10 and gives 2 + 10 = 12, while closed chapter 13 uses
// the normal number, 2.
TEST_P(StagePictures, FileByChapterStageAndLock) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(StageImg::pictureOf(c.chapter, c.stage, c.opened), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StagePictures,
    ::testing::Values(PictureCase{"Chapter1Stage1Open", 1, 1, true, "c1_s1_frame.png"},
                      PictureCase{"Chapter11Stage1Open", 11, 1, true, "c11_s1_frame.png"},
                      PictureCase{"Chapter11Stage1Closed", 11, 1, false, "special_stage_uncovered.png"},
                      PictureCase{"Chapter4Stage5Open", 4, 5, true, "c4_s5_frame.png"},
                      PictureCase{"Chapter4Stage5Closed", 4, 5, false, "special_stage_uncovered.png"},
                      PictureCase{"Chapter2Stage1IsAPlainStage", 2, 1, true, "chapter1_stage_img_open.png"},
                      PictureCase{"Chapter3Stage2Open", 3, 2, true, "chapter2_stage_img_open.png"},
                      PictureCase{"Chapter10Stage4Closed", 10, 4, false, "chapter5_stage_img_close.png"},
                      PictureCase{"Chapter13Stage2Open", 13, 2, true, "chapter12_stage_img_open.png"},
                      PictureCase{"Chapter13Stage2ClosedUsesTheNormalPicture", 13, 2, false,
                                  "chapter2_stage_img_close.png"},
                      PictureCase{"Chapter20Stage3Open", 20, 3, true, "chapter15_stage_img_open.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageSelect, RowShowsLocksAndStarsFromTheSave) {
  // The arguments are key, chapter, stage and value. Stage 1 gets no opened flag and yet must show
  // as open.
  setKey(kDSH_Key_stageRank, 3, 1, 2);
  setFlag(kDSH_Key_stageOpened, 3, 2, true);
  setKey(kDSH_Key_stageRank, 3, 2, 3);
  setFlag(kDSH_Key_stageOpened, 3, 3, true);
  setKey(kDSH_Key_stageRank, 3, 4, 2);  // a rank without the stage opened shows nothing
  ASSERT_NE(openStageSelect(3), nullptr);
  struct Row {
    int stage;
    const char* file;
    int stars, empty;
    bool takes;
  } rows[] = {
      {1, "chapter2_stage_img_open.png", 2, 1, true},  {2, "chapter2_stage_img_open.png", 3, 0, true},
      {3, "chapter2_stage_img_open.png", 0, 3, true},  {4, "chapter2_stage_img_close.png", 0, 0, false},
      {5, "special_stage_uncovered.png", 0, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stage);
    EXPECT_EQ(fileOf(scene->selector()->picture(r.stage)), r.file);
    EXPECT_EQ(starsShown(r.stage), r.stars);
    EXPECT_EQ(emptyStarsShown(r.stage), r.empty);
    EXPECT_EQ(buttonTakes(r.stage), r.takes);
    EXPECT_EQ(
        childrenShowing(scene->selector()->picture(r.stage), "stagesetting_background_road_pop.png").size(),
        1u);
  }
  // Pictures 60 points apart, the current one full size.
  EXPECT_FLOAT_EQ(scene->selector()->picture(2)->position().x - scene->selector()->picture(1)->position().x,
                  60);
  EXPECT_FLOAT_EQ(scene->selector()->picture(1)->scale(), 1.0f);
  EXPECT_FLOAT_EQ(scene->selector()->picture(2)->scale(), 0.7f);
}

TEST_F(StageSelect, FirstVisitSelectsStageOneAndStoresIt) {
  // A chapter never visited reads as 0, which is no stage number, so opening the scene has to
  // replace it with 1.
  ASSERT_EQ(key(kDSH_Key_lastSelectedStage, 6), 0);
  ASSERT_NE(openStageSelect(6), nullptr);
  EXPECT_EQ(scene->selector()->currentStage(), 1);
  EXPECT_EQ(key(kDSH_Key_lastSelectedStage, 6), 1);
}

TEST_F(StageSelect, ALockedStageIgnoresItsTapAndAnOpenedOneIsSelected) {
  setFlag(kDSH_Key_stageOpened, 2, 2, true);
  ASSERT_NE(openStageSelect(2), nullptr);
  // Stage 3 has no opened flag, so the selection must stay on 1.
  tp.tap(scene->selector()->button(3)->toWorldSpace({0, 0}));
  tp.step();
  EXPECT_EQ(scene->selector()->currentStage(), 1);
  tp.tap(scene->selector()->button(2)->toWorldSpace({0, 0}));
  tp.step();
  EXPECT_EQ(scene->selector()->currentStage(), 2);
  EXPECT_EQ(key(kDSH_Key_lastSelectedStage, 2), 2);
  EXPECT_FALSE(scene->selector()->buttons()->isVisible());  // while the pictures scale
  tp.stepSeconds(0.5);
  EXPECT_TRUE(scene->selector()->buttons()->isVisible());
  EXPECT_FLOAT_EQ(scene->selector()->picture(2)->scale(), 1.0f);
  EXPECT_FLOAT_EQ(scene->selector()->picture(1)->scale(), 0.7f);
  // One tap has to reach the selector, the save, the panel and SelectedMapData, or they would
  // disagree about the stage.
  EXPECT_EQ(panel()->stage(), 2);
  EXPECT_EQ(SelectedMapData::sharedInstance()->selectedStage, 2);
}

TEST_F(StageSelect, TappingTheSelectedStageAgainOnlyReturnsThePanelToViewOne) {
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  tp.tap(scene->selector()->button(1)->toWorldSpace({0, 0}));
  tp.step();
  EXPECT_TRUE(scene->selector()->buttons()->isVisible());  // no scaling ran
  // The panel opened on view 3 and needs the twelve frames of one slide to reach the preview.
  tp.step(12);
  EXPECT_EQ(panel()->currentView()->tag(), kViewOffset_preview);
}

TEST_F(StageSelect, StartIsHiddenUntilTheBrushWidgetIsReady) {
  // Must be cleared before the scene opens. In the other tests the widget is ready at once, which
  // is what pressStart() counts on.
  RaziDodeData::sharedInstance()->isServerTimeValid = false;  // the widget asks the server
  ASSERT_NE(openStageSelect(2), nullptr);
  EXPECT_FALSE(scene->startMenu()->isVisible());
  ASSERT_TRUE(pump([&] { return scene->startMenu()->isVisible(); }, 3000));
  EXPECT_TRUE(scene->brushTime()->isReady());
}

TEST_F(StageSelect, StartWithABrushSpendsItAndGoesThroughLoadingIntoThePlay) {
  setFlag(kDSH_Key_stageOpened, 2, 3, true);
  setKey(kDSH_Key_lastSelectedStage, 2, 3);
  brushes(3);
  ASSERT_NE(openStageSelect(2), nullptr);
  pressStart();
  // The brush is spent as soon as Start is taken, before any scene change, and the scene accepts
  // no further input from then on.
  EXPECT_EQ(key(kDSH_Key_brushCount), 2);
  EXPECT_FALSE(scene->isAccepting());
  RaziDodeData* state = RaziDodeData::sharedInstance();
  EXPECT_EQ(state->starLabel, scene->rubyLabel());  // until the brush animation has run
  // Four frames of 0.1 s and a fade of 0.5 s, then the loading scene.
  tp.stepSeconds(0.85);
  EXPECT_EQ(running<Loading>(), nullptr);
  ASSERT_TRUE(tp.stepUntil([&] { return running<Loading>() != nullptr; }, 10));
  EXPECT_EQ(state->nextScene, kSceneCode_play);
  EXPECT_FALSE(state->isReturnToChapter);
  EXPECT_EQ(SelectedMapData::sharedInstance()->selectedStage, 3);
  EXPECT_EQ(SelectedMapData::sharedInstance()->selectedChapter, 2);
  EXPECT_EQ(key(kDSH_Key_lastSelectedStage, 2), 3);
  // The labels and the shop target belong to the scene just left, while the shared state outlives
  // it, so pointers kept here would dangle.
  EXPECT_EQ(state->starLabel, nullptr);
  EXPECT_EQ(state->goldLabel, nullptr);
  EXPECT_EQ(state->openShopTarget, nullptr);
  // The scene has been replaced, so the fixture's pointer to it is dropped.
  scene = nullptr;
}

struct NoticeCase {
  const char* name;
  int chapter, stage, rank;
  bool notice;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
  *os << c.name;
}

class GalleryNotice : public StageSelect, public ::testing::WithParamInterface<NoticeCase> {};

// In these cases the notice needs both conditions: the stage is 1-1, 11-1 or 4-5, and its stored
// rank is below 3.
TEST_P(GalleryNotice, ShownAfterTheBrushIsSpentOnPictureStagesBelowThreeStars) {
  const NoticeCase& c = GetParam();
  for (int s = 2; s <= c.stage; ++s) setFlag(kDSH_Key_stageOpened, c.chapter, s, true);
  setKey(kDSH_Key_lastSelectedStage, c.chapter, c.stage);
  setKey(kDSH_Key_stageRank, c.chapter, c.stage, c.rank);
  brushes(2);
  ASSERT_NE(openStageSelect(c.chapter), nullptr);
  pressStart();
  // Two brushes become one before the notice is answered; its OK only lets the start go on.
  EXPECT_EQ(key(kDSH_Key_brushCount), 1);
  ThreeStarNoti* notice = nullptr;
  for (pf::Node* n : scene->children())
    if (auto* t = dynamic_cast<ThreeStarNoti*>(n)) notice = t;
  ASSERT_EQ(notice != nullptr, c.notice);
  if (c.notice) {
    // More than twice the 0.9 s that a start without the notice takes, so a start that did not
    // wait would have left the scene by now.
    tp.stepSeconds(2);
    EXPECT_EQ(running<StageSetting>(), scene);  // the notice waits for its OK
    tp.tap(notice->okMenu()->toWorldSpace({0, 0}));
  }
  EXPECT_TRUE(tp.stepUntil([&] { return running<Loading>() != nullptr; }, 70));
  scene = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryNotice,
                         ::testing::Values(NoticeCase{"Chapter1Stage1NoStars", 1, 1, 0, true},
                                           NoticeCase{"Chapter11Stage1TwoStars", 11, 1, 2, true},
                                           NoticeCase{"Chapter4Stage5TwoStars", 4, 5, 2, true},
                                           NoticeCase{"Chapter4Stage5ThreeStars", 4, 5, 3, false},
                                           NoticeCase{"Chapter2Stage1", 2, 1, 0, false},
                                           NoticeCase{"Chapter1Stage3", 1, 3, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageSelect, TheGalleryNoticeIgnoresItsOkWhileItOpens) {
  brushes(2);
  ASSERT_NE(openStageSelect(1), nullptr);
  pressStart();
  ThreeStarNoti* notice = nullptr;
  for (pf::Node* n : scene->children())
    if (auto* t = dynamic_cast<ThreeStarNoti*>(n)) notice = t;
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->zOrder(), 17);
  EXPECT_TRUE(notice->isPopAnimating);
  // The press is dropped, not remembered: 1.5 s later, longer than a start takes, the scene is
  // still running.
  notice->menuAction(notice->okMenu());  // during the 0.1 s opening
  tp.stepSeconds(1.5);
  EXPECT_EQ(running<StageSetting>(), scene);
  tp.tap(notice->okMenu()->toWorldSpace({0, 0}));
  EXPECT_TRUE(tp.stepUntil([&] { return running<Loading>() != nullptr; }, 70));
  scene = nullptr;
}

struct RefusalCase {
  const char* name;
  bool review;
  bool chapterTwoOpened;
  // The expected host call with its fields joined by bars: the call, title, message, button texts
  // and the dialog's code, which comes back to the scene with the answer.
  std::string dialog;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class StartRefused : public StageSelect, public ::testing::WithParamInterface<RefusalCase> {};

// A stored review, or chapter 2 still closed, leads to the store; only without a review and with
// chapter 2 opened is the refill for a review offered.
TEST_P(StartRefused, WithoutBrushesTheDialogDependsOnTheReviewAndChapterTwo) {
  const RefusalCase& c = GetParam();
  brushes(0);
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_review, c.review);
  setFlag(kDSH_Key_chapterOpened, 2, c.chapterTwoOpened);
  ASSERT_NE(openStageSelect(1), nullptr);
  pressStart();
  EXPECT_EQ(dialogs(), std::vector<std::string>{c.dialog});
  EXPECT_EQ(key(kDSH_Key_brushCount), 0);
  // The refusal hands control back: the scene takes input again and, 1.5 s later, has no scene
  // change waiting.
  EXPECT_TRUE(scene->isAccepting());
  EXPECT_FALSE(scene->isBlocked());
  tp.stepSeconds(1.5);
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
}

// The closing 2 is the dialog code answered later with doAction(2, 1), whose 1 is the index of Ok,
// the second button.
const std::string kStoreDialog =
    "addDoubleDialog|error|You cannot start the game because you do nothave any brushes.Do you want to go to "
    "the "
    "store?|Cancel|Ok|2";
INSTANTIATE_TEST_SUITE_P(
    Cases, StartRefused,
    ::testing::Values(
        RefusalCase{"ReviewGivenOffersTheStore", true, true, kStoreDialog},
        RefusalCase{
            "NoReviewChapterTwoOpenedOffersTheReview", false, true,
            "addDoubleDialog|error|If you leave a review, your brushes will be refilled.|Cancel|Ok|3"},
        RefusalCase{"NoReviewBeforeChapterTwoOffersTheStore", false, false, kStoreDialog}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageSelect, ARefusalWithBrushesLeftSaysTheServerCannotBeReached) {
  brushes(3);
  ASSERT_NE(openStageSelect(1), nullptr);
  // Plays the widget's refusal directly. With three brushes left the lack of brushes can't be the
  // reason, so the dialog names the connection and no brush is spent.
  scene->startAction(false);
  EXPECT_EQ(dialogs(), std::vector<std::string>{"addSingleDialog|error|Cannot connect to the server.|Ok|0"});
  EXPECT_EQ(key(kDSH_Key_brushCount), 3);
  // Has to be in place before the dialog is answered, because the answer to code 0 leads to
  // chapter select by the next frame.
  Loading::overrideRoute(kSceneCode_chapterSelect, &StageSelect::chapterSelectStandIn);
  AlertEngine::sharedInstance()->doAction(0, 0);
  tp.step();
  EXPECT_TRUE(onChapterSelectStandIn());
  EXPECT_EQ(RaziDodeData::sharedInstance()->starLabel, nullptr);
  scene = nullptr;
}

TEST_F(StageSelect, AcceptedReviewGivesFiveBrushesAndALaterRefusalOffersTheStore) {
  brushes(0);
  setFlag(kDSH_Key_chapterOpened, 2, true);
  ASSERT_NE(openStageSelect(1), nullptr);
  pressStart();
  // Code 3 is the review dialog and 1 its Ok. The host is asked once for the review, and the
  // widget and the save both go to five.
  AlertEngine::sharedInstance()->doAction(3, 1);
  EXPECT_EQ(hostCallsOf("showReview").size(), 1u);
  EXPECT_TRUE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_review));
  EXPECT_EQ(scene->brushTime()->brushCount(), 5);
  EXPECT_EQ(key(kDSH_Key_brushCount), 5);
  // Only the shared count is cleared; the save still holds five, so the refusal goes by the shared
  // count.
  RaziDodeData::sharedInstance()->brushCount = 0;  // as if the five were spent
  // Drops the earlier dialog, so dialogs() returns only the next one.
  tp.host().clearCalls();
  scene->startAction(false);
  EXPECT_EQ(dialogs(), std::vector<std::string>{kStoreDialog});
  AlertEngine::sharedInstance()->doAction(2, 1);
  ASSERT_NE(scene->shop(), nullptr);
  EXPECT_EQ(scene->shop()->tab(), kShopCode_brush);
}

TEST_F(StageSelect, CancelOfTheStoreAndReviewDialogsDoesNothing) {
  ASSERT_NE(openStageSelect(1), nullptr);
  scene->alertAction(2, 0);
  scene->alertAction(3, 0);
  // The exit dialog lists Ok before Cancel, so its Cancel is index 1, where the other two have it
  // at 0.
  scene->alertAction(1, 1);
  EXPECT_EQ(scene->shop(), nullptr);
  EXPECT_TRUE(hostCallsOf("showReview").empty());
  tp.step();
  EXPECT_EQ(running<StageSetting>(), scene);
}

TEST_F(StageSelect, BackGoesStraightToChapterSelectAndLeavesNothingPointingIntoTheScene) {
  Loading::overrideRoute(kSceneCode_chapterSelect, &StageSelect::chapterSelectStandIn);
  ASSERT_NE(openStageSelect(1), nullptr);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  EXPECT_EQ(state->openShopTarget, scene);
  pf::Node* back = nullptr;
  tp.find([&](pf::Node* n) {
    auto* item = dynamic_cast<pf::ImageItem*>(n);
    if (item && fileOf(item->normalImage()) == "stagesetting_back_normal.png") back = item;
    return back != nullptr;
  });
  ASSERT_NE(back, nullptr);
  tp.tap(back->toWorldSpace({back->contentSize().width / 2, back->contentSize().height / 2}));
  tp.step();
  // One frame after the tap is enough, since no loading scene comes between.
  EXPECT_TRUE(onChapterSelectStandIn());
  EXPECT_EQ(state->starLabel, nullptr);
  EXPECT_EQ(state->goldLabel, nullptr);
  EXPECT_EQ(state->openShopTarget, nullptr);  // the panel's shop button can no longer reach it
  EXPECT_EQ(state->openShopSelector, nullptr);
  scene = nullptr;
}

TEST_F(StageSelect, BackKeyAsksBeforeTheGameEnds) {
  ASSERT_NE(openStageSelect(1), nullptr);
  tp.backKey();
  EXPECT_EQ(dialogs(),
            std::vector<std::string>{"addDoubleDialog|Exit|Do you want to exit the game?|Ok|Cancel|1"});
}

TEST_F(StageSelect, BrushesThenInfiniteBrushesInOneShopVisitReachTheNewWidget) {
  brushes(2);
  setKey(kDSH_Key_savedGold, 400000);
  ASSERT_NE(openStageSelect(1), nullptr);
  scene->openShop(kShopCode_brush);
  // Gives the shop time to open before its buttons are used.
  tp.stepSeconds(1);
  ShopLayer* shop = scene->shop();
  ASSERT_NE(shop, nullptr);
  pf::Node* brush5 = pf::Node::create();
  brush5->setTag(16);
  shop->menuAction(brush5);
  // Bought brushes are added to those left, 2 + 5 = 7, and the stored brush time is then -1.
  EXPECT_EQ(key(kDSH_Key_brushCount), 7);
  EXPECT_EQ(key(kDSH_Key_brushTime), -1);
  // Read through the scene after each purchase, because a widget pointer kept from before could be
  // the old one.
  EXPECT_EQ(scene->brushTime()->brushCount(), 7);
  pf::Node* infinite = pf::Node::create();
  infinite->setTag(18);
  shop->menuAction(infinite);
  EXPECT_TRUE(scene->brushTime()->isInfinite());
  // Both prices come off: 400000 - 304500 leaves 95500.
  EXPECT_EQ(key(kDSH_Key_savedGold), 400000 - 4500 - 300000);
}

TEST_F(StageSelect, AnUpgradePopupHidesTheRowAndStopsTheSceneUntilItCloses) {
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  panel()->showPopup(0);
  // Scene, row and panel each stop in their own way, the last two by mode 2, so closing the popup
  // has to undo all three or part of the screen would stay hidden or dead.
  EXPECT_FALSE(scene->isAccepting());
  EXPECT_EQ(scene->selector()->mode, 2);
  EXPECT_FALSE(scene->selector()->pictures()->isVisible());
  EXPECT_FALSE(scene->selector()->buttons()->isVisible());
  EXPECT_EQ(panel()->mode, 2);
  EXPECT_FALSE(panel()->currentView()->isVisible());
  EXPECT_FALSE(panel()->rightPart()->isVisible());
  panel()->popupCloseAction();
  EXPECT_TRUE(scene->isAccepting());
  EXPECT_EQ(scene->selector()->mode, 1);
  EXPECT_TRUE(scene->selector()->pictures()->isVisible());
  EXPECT_EQ(panel()->mode, 1);
  EXPECT_TRUE(panel()->currentView()->isVisible());
  EXPECT_TRUE(panel()->rightPart()->isVisible());
}

TEST_F(StageSelect, ThePanelsShopButtonOpensTheGoldTab) {
  ASSERT_NE(openStageSelect(1), nullptr);
  // The panel reaches the scene through openShopTarget in RaziDodeData, which is set while stage
  // select is open.
  panel()->goShop();
  ASSERT_NE(scene->shop(), nullptr);
  EXPECT_EQ(scene->shop()->tab(), kShopCode_gold);
}

}  // namespace
