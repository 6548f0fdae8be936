// The home button, its popup, and the ends of a play: the latch, the warning and the paused flag.
#include <ostream>

#include "app/audio_engine.h"
#include "front/loading.h"
#include "hud_fixture.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "play/go_home_popup_layer.h"

namespace {

// Each case that opens the popup taps this point, so it has to stay on the home button where the
// HUD lays it out.
constexpr pf::Point kHome{20, 380};

class HomeTest : public HudTest {
 protected:
  // Searches the HUD's children by type on each call, so null covers both a popup that was not
  // opened and one that has removed itself. A pointer kept from here is good only until the
  // closing ends.
  GoHomePopupLayer* popup() const {
    for (pf::Node* n : ui->children())
      if (auto* p = dynamic_cast<GoHomePopupLayer*>(n)) return p;
    return nullptr;
  }
  // A button's centre on the screen.
  static pf::Point centre(pf::Menu* menu) { return menu->toWorldSpace({0, 0}); }
};

// Opening has two stages: the tap sets the shared paused flag at once, while the director goes on
// running so that the opening animation can play. It is paused by the time 0.1 s has passed.
TEST_F(HomeTest, ButtonOpensThePopupWhichPausesOnceOpen) {
  build(1, 2);
  tp.tap(kHome);
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(state().isPlayPaused);
  EXPECT_FALSE(tp.director().isPaused());
  tp.stepSeconds(0.1);
  EXPECT_TRUE(tp.director().isPaused());
  EXPECT_FALSE(popup()->isPopAnimating);
  // Inside the case: the question top left, OK on the right, Cancel on the left.
  pf::Node* popupCase = popup()->okMenu()->parent();
  ASSERT_NE(popupCase, nullptr);
  EXPECT_EQ(popupCase->position(), (pf::Point{160, 215}));
  EXPECT_EQ(popup()->okMenu()->position(), (pf::Point{162, 36}));
  EXPECT_EQ(popup()->cancelMenu()->position(), (pf::Point{62, 36}));
  pf::TrueTypeLabel* question = nullptr;
  for (pf::Node* n : popupCase->children())
    if (auto* l = dynamic_cast<pf::TrueTypeLabel*>(n)) question = l;
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->string(), "Do you want to go to the home screen and exit the game?");
  EXPECT_EQ(question->fontSize(), 13);
  EXPECT_EQ(question->anchor(), (pf::Point{0, 1}));
  EXPECT_EQ(question->position(), (pf::Point{25, 138}));
}

// One frame after the tap the popup is still opening, so Cancel does nothing; 0.1 s later the same
// tap counts. The popup stays a child of the HUD while it closes, which is why p can still be used
// for the late tap on OK.
TEST_F(HomeTest, PressWhileOpeningDoesNothingAndAPressAfterAChoiceNeither) {
  build(1, 2);
  tp.tap(kHome);
  GoHomePopupLayer* p = popup();
  ASSERT_NE(p, nullptr);
  tp.step(1);
  tp.tap(centre(p->cancelMenu()));
  EXPECT_FALSE(p->isChosen());
  tp.stepSeconds(0.1);
  tp.tap(centre(p->cancelMenu()));
  EXPECT_TRUE(p->isChosen());
  EXPECT_FALSE(state().isPlayPaused);
  EXPECT_FALSE(tp.director().isPaused());
  tp.tap(centre(p->okMenu()));  // closing: ignored
  EXPECT_EQ(state().nextScene, 0);
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
  tp.stepSeconds(0.2);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(HomeTest, TouchesOutsideTheButtonsGoNowhereElse) {
  struct Field : pf::TouchHandler {
    int began = 0;
    // The comma counts the touch, then returns true to claim it.
    bool touchBegan(pf::Touch&) override { return ++began, true; }
  } field;
  build(1, 2);
  tp.director().touches().add(&field, -110, true);
  tp.tap({200, 100});
  EXPECT_EQ(field.began, 1);
  tp.tap(kHome);
  tp.stepSeconds(0.1);
  tp.tap({200, 100});
  tp.tap(kHome);
  // Still 1 after three more taps: the one that opened the popup went to the home button, and the
  // open popup kept the other two, even the one on the home button beneath it.
  EXPECT_EQ(field.began, 1);
  // The handler lives on this function's stack, so it must be taken off the touch list before the
  // case returns.
  tp.director().touches().remove(&field);
}

// The looping warning and the score of 55 are set up first so that leaving has something to stop
// and to clear. Without them the checks on the loop and on the zero score would pass even if OK
// did neither.
TEST_F(HomeTest, OkGoesToStageSelectThroughLoadingWithTheMenuMusic) {
  build(1, 2);
  ASSERT_TRUE(reachLoopedWarning());
  state().score = 55;
  tp.tap(kHome);
  tp.stepSeconds(0.1);
  tp.tap(centre(popup()->okMenu()));
  EXPECT_FALSE(state().isPlayPaused);
  EXPECT_FALSE(tp.director().isPaused());
  EXPECT_EQ(state().nextScene, kSceneCode_stageSelect);
  EXPECT_EQ(state().score, 0);
  EXPECT_EQ(state().goldLabel, nullptr);
  EXPECT_EQ(AudioEngine::sharedInstance()->getCurrentMusic(), GoHomePopupLayer::kMenuMusic);
  EXPECT_FALSE(loopLive("sound_time_noti.mp3"));
  EXPECT_EQ(GameData::sharedGameData()->receiver(HubBlock::UI), nullptr);
  EXPECT_NE(tp.director().pendingScene(), nullptr);
}

TEST_F(HomeTest, OkDoesNotRestartMusicAlreadyPlaying) {
  AudioEngine::sharedInstance()->playBackgroundMusic(GoHomePopupLayer::kMenuMusic);
  build(1, 2);
  tp.tap(kHome);
  tp.stepSeconds(0.1);
  // Forgets the calls made so far, among them the music started above, so that the loop below sees
  // just what OK causes.
  pf::Sound::shared().reset();
  tp.tap(centre(popup()->okMenu()));
  for (const std::string& call : pf::Sound::shared().state().calls)
    EXPECT_EQ(call.rfind("playMusic", 0), std::string::npos);
}

// ---- mended: the end of a play is final

TEST_F(HudTest, NoClearAfterTheCursorDied) {
  // Both ways to win are tried after the stop-all: 1000 damage against a life of 70, and 30000 of
  // 34400 cells, about 87 % against a target of 75 %. Rank, next stage, gold and message log must
  // all stay as they were.
  build(2, 3, 70);
  ui->setPercentage(share(100));
  ui->setPlayOver();  // the play scene's stop-all as the cursor dies
  ui->subBossLife(1000);
  ui->setPercentage(share(30000));
  EXPECT_FALSE(ui->isEnded);
  EXPECT_FALSE(state().isClear);
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_stageRank, 2, 3), 0);
  EXPECT_FALSE(hub().getBoolForKey(kDSH_Key_stageOpened, 2, 4));
  EXPECT_EQ(gold(), 1000);
  EXPECT_TRUE(rec->log.empty());
}

TEST_F(HudTest, NoClearAfterTheTimeOut) {
  build(2, 3, 70);
  ui->startClock();
  // One second short of the time out, so the single second stepped next ends the play. The one
  // CP_setGameover counted below is then the time out's own, and the boss hit adds no second.
  ui->playSeconds = 149;
  tp.stepSeconds(1);
  ui->subBossLife(1000);
  EXPECT_FALSE(state().isClear);
  EXPECT_EQ(hub().getIntegerForKey(kDSH_Key_stageRank, 2, 3), 0);
  EXPECT_EQ(rec->count("CP_setGameover"), 1);
}

enum class Ending { shareClear, bossClear, cursorDeath };

// GoogleTest finds this by argument lookup and prints the words in place of the raw value when a
// case fails.
void PrintTo(Ending e, std::ostream* os) {
  *os << (e == Ending::shareClear  ? "clear by share"
          : e == Ending::bossClear ? "clear by boss"
                                   : "cursor death");
}

class PlayEndTest : public HudTest, public ::testing::WithParamInterface<Ending> {};

// The clock stands at 130 when the play ends. Thirty more seconds would carry it to 160, past the
// time out at 150, if the ending left it running.
TEST_P(PlayEndTest, AfterOneHundredThirtySecondsStopsTheWarningAndTheClock) {
  build(1, 2, 70);
  ui->setPercentage(share(100));
  ASSERT_TRUE(reachLoopedWarning());
  switch (GetParam()) {
    case Ending::shareClear:
      ui->setPercentage(share(30000));
      break;
    case Ending::bossClear:
      ui->subBossLife(1000);
      break;
    case Ending::cursorDeath:
      ui->setPlayOver();  // the play scene's stop-all
      break;
  }
  EXPECT_FALSE(loopLive("sound_time_noti.mp3"));
  tp.stepSeconds(30);
  EXPECT_EQ(ui->playSeconds, 130);
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayEndTest,
                         ::testing::Values(Ending::shareClear, Ending::bossClear, Ending::cursorDeath));

TEST_F(HudTest, LeavingTheStageStopsTheWarning) {
  build(1, 2);
  ASSERT_TRUE(reachLoopedWarning());
  tp.director().replaceScene(pf::Scene::create());
  tp.step();
  EXPECT_FALSE(loopLive("sound_time_noti.mp3"));
  EXPECT_EQ(state().goldLabel, nullptr);  // a later gold change must not reach the gone counter
}

// The scene changes between the two stages of opening, when the paused flag is set but the
// director is not yet paused. The popup has to undo the first and must not carry out the second.
TEST_F(HomeTest, SceneChangeWhileThePopupOpensLeavesNothingPaused) {
  build(1, 2);
  tp.tap(kHome);
  ASSERT_TRUE(state().isPlayPaused);
  tp.director().replaceScene(pf::Scene::create());
  tp.step();
  EXPECT_FALSE(state().isPlayPaused);
  EXPECT_FALSE(tp.director().isPaused());
}

TEST_F(HomeTest, HomeButtonTakesNoTouchOnceThePlayIsOver) {
  build(1, 2);
  ui->setPercentage(share(100));
  ui->setPercentage(share(30000));  // a clear: three seconds until the result
  tp.tap(kHome);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(state().isPlayPaused);
}

TEST_F(HudTest, GameoverToTheEnemiesOnceOnAClear) {
  build(1, 2, 70);
  ui->subBossLife(1000);
  // Runs past the three seconds before the result, so a second CP_setGameover sent along with
  // Main_gameover would be counted too.
  tp.stepSeconds(4);
  EXPECT_EQ(rec->count("CP_setGameover"), 1);
  EXPECT_EQ(rec->count("Main_gameover"), 1);
}

}  // namespace
