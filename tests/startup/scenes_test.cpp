// The title, the loading scene's routing and its waving label, and the ad slot.
#include <algorithm>
#include <string>
#include <vector>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/loading.h"
#include "front/title.h"
#include "front/tutorial.h"
#include "net/bramble.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/maingame.h"
#include "stages/chapter_setting.h"
#include "stages/stage_setting.h"
#include "startup_fixture.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

using nlohmann::json;

// Looks at the running scene's first child only and gives null when there is no scene, no child,
// or a child of another type. The tests use that null to tell one screen from another, so a screen
// whose layer is not added first would not be recognised.
template <class T>
T* runningLayer() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
}

using TitleScene = StartupTest;

// Holding the server's first answer keeps the title in its waiting state for as long as the test
// wants, so a tap can be tried before the answer and again after release(). The pushed request
// with rid 9 lets the test see that the answer which opened the tap was also stored.
TEST_F(TitleScene, TakesNoTapBeforeTheAnswerAndOneOfTwoQuickTaps) {
  server->queue(qvtest::Scripted().hold());  // the first "timestamp"
  server->addPushedRequest({{"rid", 9},
                            {"category", "update"},
                            {"sender", json::object()},
                            {"userdata", {{"version", 6}, {"need", 4}}}});
  tp.director().runWithScene(Title::scene());
  tp.step();
  Title* title = runningLayer<Title>();
  ASSERT_NE(title, nullptr);
  pf::Scene* scene = tp.director().runningScene();
  ASSERT_TRUE(server->waitForRequests(1));  // held; the title's request waits behind it
  std::vector<std::string> preloaded = tp.sound().state().preloaded;
  for (const char* file : AudioEngine::effectList("Title"))
    EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), file), preloaded.end()) << file;
  tp.step(20);
  // This tap comes while the answer is still held. It must leave the label hidden, the host
  // uncalled and the scene unchanged.
  tp.tap({160, 240});
  tp.step(3);
  EXPECT_FALSE(title->touchLabel()->isVisible());
  EXPECT_EQ(hostCalls("setAD"), 0u);
  EXPECT_EQ(tp.director().runningScene(), scene);

  server->release();
  ASSERT_TRUE(pump([&] { return title->isWaitingForTap(); }));
  EXPECT_TRUE(title->touchLabel()->isVisible());
  const json& kept = RaziDodeData::sharedInstance()->requestsReply;
  ASSERT_TRUE(kept.contains("list"));
  ASSERT_EQ(kept["list"].size(), 1u);
  EXPECT_EQ(kept["list"][0]["rid"], 9);

  auto clicks = [&] {
    auto calls = tp.sound().state().calls;
    return std::count(calls.begin(), calls.end(), "playEffect sound_buttonClick_Low.m4a");
  };
  // Zero here proves that the early tap made no click sound either, so the count of one below
  // belongs to the two taps that follow.
  EXPECT_EQ(clicks(), 0);
  // Both taps are sent with no frame between them. The scene change is still only pending when the
  // second arrives, so the title itself has to ignore it: one banner call and one click, not two.
  tp.tap({160, 240});
  tp.tap({100, 100});
  EXPECT_EQ(hostCalls("setAD"), 1u);
  EXPECT_EQ(clicks(), 1);
  ASSERT_NE(tp.director().pendingScene(), nullptr);
  // The replacement scene takes over on the next frame, which is why pendingScene() is checked
  // before this step and runningScene() after it.
  tp.step();
  EXPECT_NE(tp.director().runningScene(), scene);
  // No server time when the title was built: the tutorial, directly.
  EXPECT_NE(runningLayer<Tutorial>(), nullptr);
}

TEST_F(TitleScene, BlinksEveryThirtyFramesOnceTappable) {
  tp.director().runWithScene(Title::scene());
  tp.step();
  Title* title = runningLayer<Title>();
  // pump() tests its condition before it steps, so it returns without running a further frame once
  // the tap is open. The first sample below is therefore the first frame of the blink, and the
  // counts in the expected string depend on that.
  ASSERT_TRUE(pump([&] { return title->isWaitingForTap(); }));
  std::string shown;
  for (int i = 0; i < 90; ++i) {
    tp.step();
    shown += title->touchLabel()->isVisible() ? 'v' : '-';
  }
  // Visible from the answer; the 30th frame of the blink hides it, the 60th shows it again.
  std::string expected = std::string(29, 'v') + std::string(30, '-') + std::string(30, 'v') + "-";
  // The expected string covers all 90 samples: 29 visible, 30 hidden, 30 visible, and one hidden
  // because the 90th frame switches the label off again.
  EXPECT_EQ(shown, expected);
}

TEST_F(TitleScene, AFailedAnswerKeepsTheStoredReplyAndStillOpensTheTap) {
  tp.director().runWithScene(Title::scene());
  tp.step();
  Title* title = runningLayer<Title>();
  // The title's own exchange has to be finished first, since an answer arriving later could
  // replace the reply planted below.
  ASSERT_TRUE(settle());
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->requestsReply = {{"state", "ok"}, {"list", json::array({{{"rid", 1}}})}};
  // This is a full copy of the json value, so any change the handler made to the stored reply
  // would show in the comparison.
  json before = state->requestsReply;
  // The failure is handed straight to the handler, so the case needs neither a broken server nor a
  // time-out.
  title->resultGetRequests(
      {{"state", "error"}, {"errorMsg", "check your network state"}, {"errorCode", 1002}});
  EXPECT_EQ(state->requestsReply, before);
  EXPECT_TRUE(title->isWaitingForTap());
}

TEST_F(TitleScene, WithAdsRemovedAndAServerTimeTheTapGoesThroughLoadingWithoutTheBanner) {
  // Both flags are stored before the title is built. The first turns the expected setAD count from
  // one, as in the first title test, to zero; the second marks a launch that is not the first.
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_isRemovedAd, true);
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_notFirstExecute, true);
  tp.director().runWithScene(Title::scene());
  tp.step();
  Title* title = runningLayer<Title>();
  ASSERT_TRUE(pump([&] { return title->isWaitingForTap(); }));
  tp.tap({160, 240});
  // One frame is enough to bring in the loading scene and far too short for its two-second wait,
  // so Loading is still the running layer and nextScene can be read before it is acted on.
  tp.step();
  EXPECT_EQ(hostCalls("setAD"), 0u);
  EXPECT_EQ(RaziDodeData::sharedInstance()->nextScene, kSceneCode_chapterSelect);
  EXPECT_NE(runningLayer<Loading>(), nullptr);
}

TEST_F(TitleScene, BuildsItsPicturesAndAHiddenLabelOverADarkBand) {
  Title* title = Title::create();
  ASSERT_NE(title, nullptr);
  std::vector<std::string> found;
  for (pf::Node* n : title->children()) {
    // A child that is neither the sides, the label nor a sprite keeps an empty name, so an
    // unexpected node breaks the comparison instead of being passed over. The list also fixes the
    // order of the children.
    std::string what = dynamic_cast<ScreenSide*>(n) ? "sides" : "";
    if (n == title->touchLabel())
      what = "label";
    else if (auto* sprite = dynamic_cast<pf::Sprite*>(n))
      what = sprite->texture()->key();
    found.push_back(what + "@" + std::to_string(int(n->position().x)) + "," +
                    std::to_string(int(n->position().y)) + "@" + std::to_string(n->zOrder()));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"title_background.png@160,240@0", "title_title.png@160,385@0",
                                             "label@160,160@0", "sides@0,0@10000"}));
  pf::TrueTypeLabel* label = title->touchLabel();
  EXPECT_EQ(label->string(), "Touch the screen.");
  EXPECT_EQ(label->fontSize(), 20);
  EXPECT_FALSE(label->isVisible());
  ASSERT_EQ(label->childCount(), 1u);
  auto* band = dynamic_cast<pf::Sprite*>(label->children()[0]);
  ASSERT_NE(band, nullptr);
  // The size is read from the label because it depends on how the text is laid out; the band has
  // to match whatever that gives.
  pf::Size box = label->contentSize();
  EXPECT_EQ(band->texture()->key(), "whitePaper.png");
  EXPECT_EQ(band->textureRect(), (pf::Rect{0, 0, box.width, box.height}));
  EXPECT_EQ(band->color(), (pf::Color3B{50, 50, 50}));
  EXPECT_EQ(band->opacity(), 150);
  // The anchor (0, 1) is the band's top left corner. Placed at (0, box.height) with the label's
  // own size, the band covers the label exactly, and the z-order of -1 puts it behind the text.
  EXPECT_EQ(band->anchor(), (pf::Point{0, 1}));
  EXPECT_EQ(band->position(), (pf::Point{0, box.height}));
  EXPECT_EQ(band->zOrder(), -1);
}

using LoadingScene = StartupTest;

TEST_F(LoadingScene, BuildsThePlayExactlyTwoSecondsAfterEntryWithBothCachesEmpty) {
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  RaziDodeData::sharedInstance()->nextScene = kSceneCode_play;
  // One entry is put into each cache by hand, so the zero counts after entry show that they were
  // emptied and not merely unused.
  pf::TextureCache::shared().add("stage_select_back.png");
  pf::FrameCache::shared().add("cell", pf::TextureCache::shared().add("cell.png"), {0, 0, 8, 8});
  tp.director().runWithScene(Loading::scene());
  tp.step();  // enters
  ASSERT_NE(runningLayer<Loading>(), nullptr);
  EXPECT_EQ(pf::TextureCache::shared().count(), 0u);
  EXPECT_EQ(pf::FrameCache::shared().count(), 0u);
  // Frames run at 60 a second, so two seconds are 120 frames. After 119 the play must be neither
  // running nor pending, and the single step that follows has to bring it in.
  tp.step(119);
  EXPECT_NE(runningLayer<Loading>(), nullptr);
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
  tp.step();
  EXPECT_NE(runningLayer<Maingame>(), nullptr);
  EXPECT_EQ(RaziDodeData::sharedInstance()->nextScene, kSceneCode_play);  // never cleared
}

// Takes the gallery's place in the routing test, which recognises it by its tag. It is a plain
// function because overrideRoute() is given its address.
pf::Scene* standInScene() {
  pf::Scene* s = pf::Scene::create();
  s->addChild(pf::Layer::create());
  s->setTag(4242);
  return s;
}

// Runs the loading scene once for each code and checks which scene comes up after the wait. Codes
// 0 and 7 stand for values with no route: they must log the code and end at chapter select instead
// of leaving the player on the loading scene.
TEST_F(LoadingScene, EveryCodeReachesAScene) {
  Loading::overrideRoute(kSceneCode_gallery, &standInScene);
  enum Reached { kChapterSelect, kStageSelect, kStandIn };
  struct Case {
    int code;
    const char* log;  // null: no log line
    Reached reached;
  } cases[] = {
      {kSceneCode_chapterSelect, nullptr, kChapterSelect},
      {kSceneCode_stageSelect, nullptr, kStageSelect},
      {kSceneCode_gallery, nullptr, kStandIn},
      {0, "Loading: unknown next scene 0; going to chapter select", kChapterSelect},
      {7, "Loading: unknown next scene 7; going to chapter select", kChapterSelect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Without this, a line logged by an earlier case could satisfy or spoil the log checks of this
    // one.
    pf::clearLogRecords();
    RaziDodeData* state = RaziDodeData::sharedInstance();
    state->nextScene = c.code;
    // A known server time: stage select's brush widget asks the server nothing.
    state->serverTime = c.reached == kStageSelect ? 1000 : -1;
    state->isServerTimeValid = c.reached == kStageSelect;
    // The base is taken from the test clock at this moment, so the time of 1000 given to the stage
    // select case counts from now.
    state->serverTimeBase = tp.clock().seconds();
    tp.director().replaceScene(Loading::scene());
    tp.step();
    ASSERT_NE(runningLayer<Loading>(), nullptr);
    tp.stepSeconds(Loading::kWaitSeconds);
    if (c.log) {
      EXPECT_TRUE(pf::logContains(c.log));
    }
    EXPECT_FALSE(pf::logContains("going to the title"));
    if (c.reached == kChapterSelect) {
      EXPECT_NE(runningLayer<ChapterSetting>(), nullptr);
    } else if (c.reached == kStageSelect) {
      EXPECT_NE(runningLayer<StageSetting>(), nullptr);
    } else {
      EXPECT_EQ(tp.director().runningScene()->tag(), 4242);
    }
  }
  // The override was set through a static call and not on one scene, so null takes it out again at
  // the end.
  Loading::overrideRoute(kSceneCode_gallery, nullptr);
}

TEST_F(LoadingScene, ShowsTheStoredPictureOverItsBackWithTheAdSlotAndSides) {
  tp.director().view()->setFrameSize(720, 1280);
  RaziDodeData::sharedInstance()->loadingImgType = 1;
  Loading* layer = Loading::create();
  ASSERT_NE(layer, nullptr);
  std::vector<std::string> found;
  // The slot and the sides are tested for before the general sprite, so each goes by its own type
  // whatever it derives from. Their z-orders, 9999 and 10000, keep the sides above the ad.
  for (pf::Node* n : layer->children()) {
    std::string what;
    if (dynamic_cast<TempAd*>(n))
      what = "ad";
    else if (dynamic_cast<ScreenSide*>(n))
      what = "sides";
    else if (auto* s = dynamic_cast<pf::Sprite*>(n))
      what = s->texture()->key();
    found.push_back(what + "@" + std::to_string(n->zOrder()));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"loadingimg_back.png@0", "loadingimg_specialMap.png@0",
                                             "ad@9999", "sides@10000"}));
  EXPECT_EQ(layer->children()[1]->position(), (pf::Point{160, 240}));
  // Building the scene uses the picture choice up: the 1 set above is back to 0, so the choice
  // serves a single loading scene.
  EXPECT_EQ(RaziDodeData::sharedInstance()->loadingImgType, 0);
}

TEST(StartLoadingLabel, LettersOverlapAndTheWaveComesBackAfterTenSteps) {
  pf::TestPlatform tp;
  tp.director().setContentScaleFactor(2);
  // With a content scale of 2, these 40 pixel letters are 20 points wide and the 20 pixel dots 10.
  // Seven letters and three dots make the ten children.
  for (int i = 0; i < 7; ++i) tp.assets().add("startLoading_" + std::to_string(i) + ".png", 40, 50);
  tp.assets().add("startLoading_dot.png", 20, 20);
  auto* label = new StartLoading();
  label->autorelease();
  ASSERT_TRUE(label->myInit());
  ASSERT_EQ(label->childCount(), 10u);
  // Letters 20 points wide step 18, dots 10 wide step 8.
  const float xs[] = {9, 27, 45, 63, 81, 99, 117, 130, 138, 146};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(label->children()[i]->position().x, xs[i]) << i;

  pf::Scene* scene = pf::Scene::create();
  scene->addChild(label);
  tp.director().runWithScene(scene);
  tp.step();
  auto scales = [&] {
    std::vector<float> s;
    for (pf::Node* n : label->children()) s.push_back(n->scale());
    return s;
  };
  std::vector<float> start = {1.2f, 1, 1, 1, 1, 1, 1, 1, 1, 0.8f};
  EXPECT_EQ(scales(), start);
  // A wave step lasts a tenth of a second, or six frames. With ten children, ten steps bring the
  // index round to 0.
  tp.stepSeconds(1.0);  // ten steps
  EXPECT_EQ(label->waveIndex(), 0);
  tp.step(6);  // the tenth step's scales end as the eleventh begins
  EXPECT_EQ(scales(), start);
}

TEST(AdSlot, ShowsTheBannerBackUntilAdsAreRemoved) {
  pf::TestPlatform tp;
  auto* ad = TempAd::create();
  ASSERT_NE(ad->picture(), nullptr);
  EXPECT_EQ(ad->picture()->texture()->key(), "ad_position_back.png");
  EXPECT_EQ(ad->picture()->position(), (pf::Point{160, 455}));
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_isRemovedAd, true);
  ad->refrash();
  // The count of one shows that refrash() removes the old picture instead of laying the new one
  // over it.
  ASSERT_EQ(ad->childCount(), 1u);
  EXPECT_EQ(ad->picture()->texture()->key(), "ad_640x100.png");
  EXPECT_EQ(ad->picture()->position(), (pf::Point{160, 455}));
  // A slot created after the flag is stored must start with the other picture, with no call to
  // refrash().
  EXPECT_EQ(TempAd::create()->picture()->texture()->key(), "ad_640x100.png");
}

}  // namespace
