// Tests front/ending_scene.h (with front/play_report.h and front/gallery_popup_layer.h): the play
// report as the server receives it, the high score and the social score, the count chain, and the
// ways out by OK and the gallery question.
#include "front/ending_scene.h"

#include <ostream>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/gallery.h"
#include "front/gallery_popup_layer.h"
#include "front/loading.h"
#include "front/play_report.h"
#include "front/social_score_link.h"
#include "front_fixture.h"
#include "platform/host/host_runtime.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "play/game_data.h"
#include "social/fb_connector.h"

namespace {

constexpr const char* kCalcLoop = "playEffect sound_calc.wav loop";
constexpr const char* kClick = "playEffect sound_buttonClick_Low.m4a";

// The menu's own origin in world space. A tap there reaches the item only while the item sits on
// that origin, so a menu laid out differently needs another point.
pf::Point centreOf(pf::Menu* menu) {
  return menu->toWorldSpace({0, 0});
}

// ---- the play report

struct ReportCase {
  const char* name;
  const char* deviceInfo;  // null: the host gives none
  PlayEnd play;
  int element, elementLevel;
  int petSlot, petCode;
  int brushes;
  // The whole expected line, so a field that is added, dropped or moved fails the test as well as
  // a wrong value.
  const char* line;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayReportLine : public FrontTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(PlayReportLine, ReachesTheServerFieldByField) {
  const ReportCase& c = GetParam();
  if (c.deviceInfo) {
    // Copied into a string that the lambda captures by value, because the host keeps the lambda
    // after this block has ended. With a null deviceInfo nothing is provided and the report says
    // "unknown".
    std::string info = c.deviceInfo;
    tp.host().provide(kSocialHost, "getDeviceInfo", kTextSig,
                      [info](const std::vector<pf::HostValue>&) { return pf::HostValue::text(info); });
  }
  endPlay(c.play);
  hub->setIntegerForKey(kDSH_Key_lastSelectedElement, c.element);
  // The levels lie under consecutive keys, one for each element: element 3 with level 5 writes 5
  // at kDSH_Key_elementLevelEmpty + 3. A code outside 0 to 6 would write over some other key, so
  // it stores none.
  if (c.element >= 0 && c.element <= 6)
    hub->setIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + c.element), c.elementLevel);
  hub->setIntegerForKey(kDSH_Key_lastSelectedPet, c.petSlot);
  // The pet code is stored by slot, and the report carries the code, not the slot: slot 2 holding
  // code 4 gives "pet:4".
  hub->setIntegerForKey(kDSH_Key_slotPetCode, c.petSlot, c.petCode);
  state->brushCount = c.brushes;

  show(EndingScene::scene());
  ASSERT_TRUE(settle());
  // Comparing the whole list also shows that the report was sent exactly once.
  EXPECT_EQ(logsOf("game_result"), std::vector<std::string>{c.line});
}

// "go" is the gold earned in the play and "tg" the gold held after it: from 1000 to 1130 gives
// go:130 and tg:1130. A lost play reports iC:0 and gr:0.
const ReportCase kReports[] = {
    {"ClearedChapterThreeStageTwo",
     "Pixel 7;Android 14",
     {.chapter = 3, .stage = 2, .cleared = true, .stars = 2, .share = 0.8f, .playTime = 88, .goldNow = 1130},
     3,
     5,
     2,
     4,
     4,
     "dI:Pixel 7;Android 14|s:3-2|pT:88|iC:1|gr:2|go:130|tg:1130|pet:4|e:3|l:5|b:4"},
    {"LostChapterTwelveStageFive",
     nullptr,
     {.chapter = 12, .stage = 5, .share = 0.4f, .playTime = 150, .goldAtStart = 500, .goldNow = 500},
     6,
     9,
     1,
     0,
     0,
     "dI:unknown|s:12-5|pT:150|iC:0|gr:0|go:0|tg:500|pet:0|e:6|l:9|b:0"},
    // A separator, a line break and a tab from the host would add or shift fields.
    {"DeviceTextWithSeparatorsStaysOneField",
     "Acme|X1\niC:1\tgr:3",
     {.chapter = 2, .stage = 1, .playTime = 30},
     1,
     2,
     1,
     0,
     3,
     "dI:AcmelX1 iC:1 gr:3|s:2-1|pT:30|iC:0|gr:0|go:0|tg:1000|pet:0|e:1|l:2|b:3"},
    // Element 9 would read key 15, the gold (1000), as its level.
    {"ElementOutsideTheCodesReportsLevelZero",
     "phone",
     {.chapter = 1, .stage = 3, .playTime = 12},
     9,
     0,
     1,
     0,
     5,
     "dI:phone|s:1-3|pT:12|iC:0|gr:0|go:0|tg:1000|pet:0|e:9|l:0|b:5"},
};

INSTANTIATE_TEST_SUITE_P(Reports, PlayReportLine, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

struct CleanCase {
  const char* name;
  // A std::string, not a C string, since a text here may hold a zero byte.
  std::string text;
  std::string cleaned;
};

void PrintTo(const CleanCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportField : public ::testing::TestWithParam<CleanCase> {};

TEST_P(ReportField, IsCleanedAndCapped) {
  EXPECT_EQ(PlayReport::cleanField(GetParam().text), GetParam().cleaned);
}

// The control character text needs its length of 8, or it would end at the zero byte, and its
// literal is split so that the "d" is not read as part of the hex escape. In the last row 127 + 3
// = 130 bytes pass the cap of 128, so the text ends at 127.
const CleanCase kFields[] = {
    {"PlainTextStays", "Galaxy S24;14", "Galaxy S24;14"},
    {"SeparatorBecomesL", "a|b||c", "albllc"},
    {"ControlCharactersBecomeSpaces",
     std::string("a\rb\0c\x1f"
                 "d\x7f",
                 8),
     "a b c d "},
    {"C1ControlBecomesOneSpace", "x\xc2\x85y", "x y"},
    {"OtherTwoByteCharactersStay", "caf\xc3\xa9", "caf\xc3\xa9"},
    {"LongTextIsCutAt128Bytes", std::string(300, 'z'), std::string(128, 'z')},
    // 127 bytes, then a three-byte character that would end past byte 128: it goes whole.
    {"CutNeverSplitsACharacter", std::string(127, 'z') + "\xe2\x82\xac" + "tail", std::string(127, 'z')},
};

INSTANTIATE_TEST_SUITE_P(Fields, ReportField, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what building the result records

struct HighScoreCase {
  const char* name;
  int stored;
  float score;
  int after;
};

void PrintTo(const HighScoreCase& c, std::ostream* os) {
  *os << c.name;
}

class HighScore : public FrontTest, public ::testing::WithParamInterface<HighScoreCase> {};

// The stored score is an int and the play's a float, so the comparison and the cut to an int are
// separate steps that the rows below tell apart.
TEST_P(HighScore, OnlyABetterScoreIsStoredTruncated) {
  const HighScoreCase& c = GetParam();
  PlayEnd play{.chapter = 4, .stage = 3, .cleared = true, .stars = 1, .score = c.score};
  endPlay(play);
  hub->setIntegerForKey(kDSH_Key_stageHighScore, 4, 3, c.stored);
  show(EndingScene::scene());
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_stageHighScore, 4, 3), c.after);
}

// 1200.9 over a stored 1200 ends as 1200: rounding would give 1201. 3456.7 likewise becomes 3456.
const HighScoreCase kHighScores[] = {
    {"FirstScoreOfTheStage", 0, 3456.7f, 3456},
    {"AFractionAboveIsStoredTruncatedNotRounded", 1200, 1200.9f, 1200},
    {"AnEqualScoreStoresNothing", 1200, 1200.0f, 1200},
    {"ALowerScoreStoresNothing", 5000, 4000.0f, 5000},
    {"AHigherScoreReplacesTheOld", 5000, 7300.2f, 7300},
};

INSTANTIATE_TEST_SUITE_P(Scores, HighScore, ::testing::ValuesIn(kHighScores),
                         [](const auto& info) { return std::string(info.param.name); });

// The social network stand-in: logged in or not, and what reached it. Plugged in until it goes.
struct SocialRecord {
  SocialRecord() = default;
  // The installed functions capture this object's address, so a copy would leave them writing to
  // the first one.
  SocialRecord(const SocialRecord&) = delete;
  SocialRecord& operator=(const SocialRecord&) = delete;
  // Empties the shared link, so no function holding a dead address stays behind. A local record
  // goes at the end of the test body, before the fixture's TearDown.
  ~SocialRecord() { SocialScoreLink::shared() = {}; }

  bool loggedIn = true;
  std::vector<int> posted;
  std::vector<pf::Object*> withdrawn;
  pf::Object* answerTarget = nullptr;
  SocialAnswerSelector answer = nullptr;

  void install() {
    SocialScoreLink& link = SocialScoreLink::shared();
    // Reads the flag at each call, so a test may set loggedIn before or after install.
    link.isLogin = [this] { return loggedIn; };
    link.sendScore = [this](int score, pf::Object* target, SocialAnswerSelector selector) {
      posted.push_back(score);
      answerTarget = target;
      answer = selector;
    };
    link.removeTarget = [this](pf::Object* target) { withdrawn.push_back(target); };
  }
};

using SocialScore = FrontTest;

// The posted number is stars * 100000 plus the whole thousands of the summed high scores: 6 *
// 100000 + 2 = 600002. The sum is taken before the division; dividing score by score would give 0
// + 0 + 1.
TEST_F(SocialScore, CountsEveryStoredStarAndTheHighScoresInThousandsThisPlayIncluded) {
  SocialRecord social;
  // Must come before show, since the score is posted while the result is being shown, without a
  // frame stepped.
  social.install();
  hub->setIntegerForKey(kDSH_Key_stageRank, 1, 1, 3);
  hub->setIntegerForKey(kDSH_Key_stageRank, 7, 4, 2);
  hub->setIntegerForKey(kDSH_Key_stageHighScore, 1, 1, 400);
  hub->setIntegerForKey(kDSH_Key_stageHighScore, 7, 4, 350);
  // This play: chapter 20 stage 5, a first clear with 1 star and a score of 1500.
  endPlay({.chapter = 20, .stage = 5, .cleared = true, .stars = 1, .score = 1500});
  show(EndingScene::scene());
  // 3 + 2 + 1 stars; (400 + 350 + 1500) / 1000 = 2.25, of which 2 count.
  EXPECT_EQ(social.posted, std::vector<int>{600002});
  EXPECT_NE(social.answerTarget, nullptr);
}

// The play is on the same stage as the stored 999, and its 10 does not replace that score. The sum
// therefore stays 999 and not 1009, and only the one star counts: 100000.
TEST_F(SocialScore, HighScoresBelowAThousandAddNothing) {
  SocialRecord social;
  social.install();
  hub->setIntegerForKey(kDSH_Key_stageHighScore, 2, 2, 999);
  endPlay({.chapter = 2, .stage = 2, .cleared = true, .stars = 1, .score = 10});
  show(EndingScene::scene());
  EXPECT_EQ(social.posted, std::vector<int>{100000});
}

// Three stars and a score of 9000 would give a number well above zero, so the empty list can only
// come from the missing login.
TEST_F(SocialScore, NothingIsPostedWithoutALogin) {
  SocialRecord social;
  social.loggedIn = false;
  social.install();
  endPlay({.cleared = true, .stars = 3, .score = 9000});
  show(EndingScene::scene());
  EXPECT_TRUE(social.posted.empty());
}

TEST_F(SocialScore, TheAnswerIsWithdrawnBeforeTheResultLeaves) {
  SocialRecord social;
  social.install();
  endPlay({.cleared = true, .stars = 1, .storedRank = 2, .score = 100});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(social.answerTarget, result);
  ASSERT_TRUE(pump([&] { return result->okMenu()->isVisible(); }, 600));
  tp.tap(centreOf(result->okMenu()));
  ASSERT_NE(pending<Loading>(), nullptr);
  // The link was given the scene's plain address. The scene has to be withdrawn by the time its
  // replacement is pending, or an answer arriving later would go to a scene that is gone.
  EXPECT_EQ(social.withdrawn, std::vector<pf::Object*>{result});
}

// Left as it is, the result screen posts through the social bridge to the host's social class.
TEST_F(SocialScore, ByDefaultThePostReachesTheHostsSocialNetwork) {
  // The signature is one string and two ints with no result; the user's id is the string and the
  // score the first int, as checked below.
  tp.host().provide("com.nuvoka.lib.FBConnectorBase", "fb_sendScore", "(Ljava/lang/String;II)V");
  SocialScoreLink::shared() = SocialScoreLink::bridge();
  FBConnector::get()->setUser("1000234");
  FBConnector::get()->setUserName("Ann");
  endPlay({.chapter = 2, .stage = 2, .cleared = true, .stars = 1, .score = 10});
  show(EndingScene::scene());
  auto calls = tp.host().callsOf("fb_sendScore");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[0].s, "1000234");
  EXPECT_EQ(calls[0].args[1].i, 100000);  // one star, no high score of a thousand
  // The connector is shared, so the user set above is taken out again for the tests that follow.
  FBConnector::get()->setUserName("");
  FBConnector::get()->setUser("");
}

// ---- entering: sounds and the count chain

struct EntryCase {
  const char* name;
  PlayEnd play;
  bool failSound, clearSound;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class EntrySounds : public FrontTest, public ::testing::WithParamInterface<EntryCase> {};

// No frame is stepped before the checks, so the sound and the music have to start while the scene
// is being shown.
TEST_P(EntrySounds, PlayTheEndsOwnSoundOnce) {
  endPlay(GetParam().play);
  show(EndingScene::scene());
  EXPECT_EQ(soundCalls("playEffect sound_ending_fail.wav"), GetParam().failSound ? 1 : 0);
  EXPECT_EQ(soundCalls("playEffect sound_ending_clear.wav"), GetParam().clearSound ? 1 : 0);
  EXPECT_EQ(tp.sound().state().music, "sound_background.mp3");
}

// Both flags are false where the clear show has already played the clear sound: chapter 1 stage 1
// and a stage five. A rule that took every picture stage for such a case would silence chapter 11
// stage 1.
const EntryCase kEntries[] = {
    {"AFailure", {.chapter = 1, .stage = 1}, true, false},
    {"AClearOfAPlainStage", {.chapter = 3, .stage = 2, .cleared = true, .stars = 1}, false, true},
    // The clear show came first and played it.
    {"AClearOfChapterOneStageOne", {.chapter = 1, .stage = 1, .cleared = true, .stars = 1}, false, false},
    {"AClearOfAStageFive", {.chapter = 9, .stage = 5, .cleared = true, .stars = 2}, false, false},
    // The play goes from chapter 11 stage 1 straight to the result, so the result plays it.
    {"AClearOfChapterElevenStageOne", {.chapter = 11, .stage = 1, .cleared = true, .stars = 1}, false, true},
};

INSTANTIATE_TEST_SUITE_P(Ends, EntrySounds, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

using CountChain = FrontTest;

// A share of 25 percent, a score of 5000 and no gold are all small enough to be shown without
// counting. With no star to wait for either, the OK menu is there before the first frame.
TEST_F(CountChain, AFailureWithLittleToCountShowsEverythingAtOnce) {
  endPlay({.share = 0.25f, .score = 5000, .goldAtStart = 800, .goldNow = 800});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->percentageLabel()->string(), "25.0");
  EXPECT_EQ(result->earnedGoldLabel()->string(), "0");
  EXPECT_EQ(result->totalGoldLabel()->string(), "800");
  EXPECT_EQ(result->scoreLabel()->string(), "5000");
  EXPECT_TRUE(result->okMenu()->isVisible());
  EXPECT_EQ(soundCalls(kCalcLoop), 0);
  EXPECT_TRUE(result->stars().empty());
}

// Each star takes 20 frames, and the next step of the chain starts in the frame that shows the
// last star, so the sound of the share count is already heard in frame 40.
TEST_F(CountChain, TwoStarsShowAtFrames20And40AndTheShareCountStartsIn40) {
  endPlay({.cleared = true, .stars = 2, .share = 0.8f});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->stars().size(), 2u);
  EXPECT_EQ(result->stars()[0]->position(), (pf::Point{56, 270}));
  EXPECT_EQ(result->stars()[1]->position(), (pf::Point{96, 270}));
  std::string shown;  // per frame: stars visible, then 'c' once the count sound has started
  for (int frame = 1; frame <= 41; ++frame) {
    tp.step();
    int visible = result->stars()[0]->isVisible() + result->stars()[1]->isVisible();
    // Samples the frame before each change and the frame of the change itself, which pins both
    // down exactly.
    if (frame == 19 || frame == 20 || frame == 39 || frame == 40)
      shown += std::to_string(visible) + (soundCalls(kCalcLoop) ? "c" : "") + " ";
  }
  EXPECT_EQ(shown, "0 1 1 2c ");
  EXPECT_EQ(soundCalls("playEffect sound_star_visible.wav"), 2);
  EXPECT_FALSE(result->okMenu()->isVisible());
}

// The earned gold is shown at once, while the total starts at the old 1000 and counts up to 1030.
// The first frame adds the 30; the second finds nothing left, stops the loop and shows OK.
TEST_F(CountChain, ThirtyGoldAtSixtyFramesASecondAddsAllInTheFirstFrame) {
  endPlay({.share = 0.1f, .score = 100, .goldAtStart = 1000, .goldNow = 1030});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->earnedGoldLabel()->string(), "30");
  EXPECT_EQ(result->totalGoldLabel()->string(), "1000");
  EXPECT_EQ(soundCalls(kCalcLoop), 1);
  tp.step();
  EXPECT_EQ(result->totalGoldLabel()->string(), "1030");
  EXPECT_FALSE(result->okMenu()->isVisible());
  tp.step();
  EXPECT_TRUE(result->okMenu()->isVisible());
  EXPECT_FALSE(result->isCountSoundOn());
  EXPECT_TRUE(tp.sound().state().liveEffects.empty());  // the looped count sound was stopped
}

TEST_F(CountChain, AShareOf75CountsOneTenthAFrameFor75Frames) {
  endPlay({.share = 0.75f, .score = 100});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  tp.step();
  // The label moves by 1.0 a frame, so 1 + 74 frames reach 75.0. As with the gold, ending the
  // count takes one further frame, the 76th.
  EXPECT_EQ(result->percentageLabel()->string(), "1.0");
  tp.step(74);
  EXPECT_EQ(result->percentageLabel()->string(), "75.0");
  EXPECT_FALSE(result->okMenu()->isVisible());
  tp.step();
  EXPECT_TRUE(result->okMenu()->isVisible());
}

TEST_F(CountChain, AScoreOf6000CountsAboutThreeSecondsIn33sAndEndsExact) {
  endPlay({.share = 0.2f, .score = 6000});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->scoreLabel()->string(), "0");
  tp.step();
  EXPECT_EQ(result->scoreLabel()->string(), "33");
  tp.step();
  EXPECT_EQ(result->scoreLabel()->string(), "66");
  // Starts at 2 for the two steps already made. The limit of 400 turns a count that never ends
  // into a failed comparison instead of a test that hangs.
  int frames = 2;
  while (!result->okMenu()->isVisible() && frames < 400) {
    tp.step();
    ++frames;
  }
  // 181 steps of 33 leave 27, added in the 182nd frame; the 183rd ends the count.
  EXPECT_EQ(frames, 183);
  EXPECT_EQ(result->scoreLabel()->string(), "6000");
}

// ---- leaving

struct LeaveCase {
  const char* name;
  PlayEnd play;
  // When true, nextScene is not looked at, and the row that asks leaves it 0.
  bool question;
  int nextScene;  // when there is no question
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.name;
}

class LeaveByOk : public FrontTest, public ::testing::WithParamInterface<LeaveCase> {};

// OK first resets the play and then either asks about the gallery or goes to the loading scene.
// The reset is checked before the branch because it must happen both ways.
TEST_P(LeaveByOk, ResetsThePlayAndGoesItsWay) {
  const LeaveCase& c = GetParam();
  endPlay(c.play);
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(pump([&] { return result->okMenu()->isVisible(); }, 600));
  GameData::sharedGameData()->mapState[50][50] = mapHeldArea;  // what the play left
  tp.tap(centreOf(result->okMenu()));
  EXPECT_EQ(soundCalls(kClick), 1);
  EXPECT_EQ(GameData::sharedGameData()->mapState[50][50], mapEmpty);
  // The offer is used up by this press, whether or not it led to a question.
  EXPECT_EQ(state->galleryOfferRank, -1);
  GalleryPopupLayer* question = nullptr;
  for (pf::Node* n : result->children())
    if (auto* q = dynamic_cast<GalleryPopupLayer*>(n)) question = q;
  // While the question is up no scene may be pending, since its answer decides where to go.
  if (c.question) {
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->zOrder(), EndingScene::kPopupZOrder);
    EXPECT_EQ(tp.director().pendingScene(), nullptr);
  } else {
    EXPECT_EQ(question, nullptr);
    EXPECT_NE(pending<Loading>(), nullptr);
    EXPECT_EQ(state->nextScene, c.nextScene);
  }
}

// The question needs three things together: a picture stage, three stars now, and a stored rank
// below three. Each of the last three rows lacks exactly one of them. Without a question,
// returnToChapter chooses chapter select over stage select.
const LeaveCase kLeaves[] = {
    {"StageSelectAfterAFailure", {.chapter = 5, .stage = 5}, false, kSceneCode_stageSelect},
    {"ChapterSelectAfterABetterStageFive",
     {.chapter = 4, .stage = 5, .cleared = true, .stars = 2, .returnToChapter = true},
     false,
     kSceneCode_chapterSelect},
    {"QuestionAfterAFirstThreeStarPicture",
     {.chapter = 11, .stage = 1, .cleared = true, .stars = 3, .storedRank = 2},
     true,
     0},
    {"NoQuestionWhenThePictureWasWonBefore",
     {.chapter = 3, .stage = 5, .cleared = true, .stars = 3, .storedRank = 3, .returnToChapter = false},
     false,
     kSceneCode_stageSelect},
    {"NoQuestionForAPictureStageBelowThreeStars",
     {.chapter = 1, .stage = 1, .cleared = true, .stars = 2},
     false,
     kSceneCode_stageSelect},
    {"NoQuestionForThreeStarsOfAPlainStage",
     {.chapter = 2, .stage = 3, .cleared = true, .stars = 3},
     false,
     kSceneCode_stageSelect},
};

INSTANTIATE_TEST_SUITE_P(Ways, LeaveByOk, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

using LeaveOnce = FrontTest;

TEST_F(LeaveOnce, TwoQuickTapsOnOkResetAndReplaceOnce) {
  endPlay({.chapter = 2, .stage = 4});
  show(EndingScene::scene());
  auto* result = running<EndingScene>();
  ASSERT_NE(result, nullptr);
  // A loss with nothing to count shows OK at once, so no frames are needed here.
  ASSERT_TRUE(result->okMenu()->isVisible());
  tp.tap(centreOf(result->okMenu()));
  pf::Scene* loading = tp.director().pendingScene();
  ASSERT_NE(loading, nullptr);
  GameData::sharedGameData()->mapState[20][20] = mapHeldLine;  // would be reset by a second OK
  tp.tap(centreOf(result->okMenu()));
  // A second replacement would have built a new scene, so the same address shows that the second
  // tap did nothing, although the result still runs until the next frame.
  EXPECT_EQ(tp.director().pendingScene(), loading);
  EXPECT_EQ(soundCalls(kClick), 1);
  EXPECT_EQ(GameData::sharedGameData()->mapState[20][20], mapHeldLine);
}

class GalleryQuestion : public FrontTest {
 protected:
  // A first three-star clear of chapter 7 stage 5; OK pressed, the question up.
  GalleryPopupLayer* ask() {
    endPlay(
        {.chapter = 7, .stage = 5, .cleared = true, .stars = 3, .storedRank = 1, .share = 0.2f, .score = 10});
    show(EndingScene::scene());
    result = running<EndingScene>();
    // ASSERT macros cannot be used in a function that returns a value, so null is returned and the
    // calling test asserts on it.
    if (!result) return nullptr;
    // Three stars at 20 frames each. The share of 20 percent and the score of 10 are shown without
    // counting, so OK is visible by frame 60.
    tp.step(60);  // the three stars
    tp.tap(centreOf(result->okMenu()));
    for (pf::Node* n : result->children())
      if (auto* q = dynamic_cast<GalleryPopupLayer*>(n)) return q;
    return nullptr;
  }
  EndingScene* result = nullptr;
};

TEST_F(GalleryQuestion, OkOpensTheGalleryAtThePictureAndASecondTapDoesNothing) {
  SocialRecord social;
  social.install();
  GalleryPopupLayer* question = ask();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->okMenu()->parent()->position(), (pf::Point{160, 215}));
  tp.tap(centreOf(question->okMenu()));
  // The gallery is built at once and takes the picture to uncover: chapter 7 stage 5, tile 16.
  Gallery* shown = pending<Gallery>();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->revealCover(), nullptr);
  EXPECT_EQ(shown->revealCover()->position(), (pf::Point{60, 119}));
  pf::Scene* gallery = tp.director().pendingScene();
  // Leaving through the gallery withdraws the score's answer too, and exactly once.
  EXPECT_EQ(social.withdrawn, std::vector<pf::Object*>{result});
  // Taps the other button on purpose: the question still receives taps until the gallery takes
  // over, and Cancel must not replace it with the loading scene.
  tp.tap(centreOf(question->cancelMenu()));
  EXPECT_EQ(tp.director().pendingScene(), gallery);
  // The tap on Cancel has to stay silent as well, or this would be 3.
  EXPECT_EQ(soundCalls(kClick), 2);  // the result's OK and the question's OK
}

// Declining gives the same way out as a result without a question: loading, then stage select for
// this play.
TEST_F(GalleryQuestion, CancelGoesThroughLoadingLikeOk) {
  GalleryPopupLayer* question = ask();
  ASSERT_NE(question, nullptr);
  tp.tap(centreOf(question->cancelMenu()));
  EXPECT_NE(pending<Loading>(), nullptr);
  EXPECT_EQ(state->nextScene, kSceneCode_stageSelect);
}

}  // namespace
