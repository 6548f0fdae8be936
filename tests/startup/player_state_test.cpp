// The shared player state: first-run values, the server time, the loading picture and the
// preparation of a play.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"
#include "platform/storage/user_defaults.h"
#include "platform/sys/device.h"
#include "startup_fixture.h"

namespace {

using nlohmann::json;

DataStorageHub* hub() {
  return DataStorageHub::sharedInstance();
}

// Lets a test compare five saved values at once. stored() fills the fields by position, so the
// order here and the order of the reads there must change together; all are int, and a swap would
// still compile.
struct Stored {
  int rubies, gold, brushes, brushTime, mode;
  bool operator==(const Stored&) const = default;
};

Stored stored() {
  return {hub()->getIntegerForKey(kDSH_Key_savedStar), hub()->getIntegerForKey(kDSH_Key_savedGold),
          hub()->getIntegerForKey(kDSH_Key_brushCount), hub()->getIntegerForKey(kDSH_Key_brushTime),
          hub()->getIntegerForKey(kDSH_Key_musicMode)};
}

// Where refreshServerTime reports.
struct Listener : pf::Object {
  std::vector<bool> reports;
  void onTime(bool known) { reports.push_back(known); }
  void listen() {
    RaziDodeData::sharedInstance()->serverTimeTarget = this;
    RaziDodeData::sharedInstance()->serverTimeSelector = static_cast<ServerTimeSelector>(&Listener::onTime);
  }
  ~Listener() override {
    // The state holds a plain pointer to a listener that usually lives on a test's stack. It is
    // cleared here to avoid a dangling target, but only if it is still this one, so a listener
    // registered later keeps its place.
    if (RaziDodeData::sharedInstance()->serverTimeTarget == this)
      RaziDodeData::sharedInstance()->serverTimeTarget = nullptr;
  }
};

using PlayerState = StartupTest;

TEST_F(PlayerState, OfflineFirstLaunchThenASecondLaunchKeepsWhatTheFirstEarned) {
  // Has to come before the first access to the player state, because that access runs the first
  // launch and sends its request.
  goOffline();
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->initMusicOnOff(2);  // whatever the engine held before, a first run plays everything
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // One ruby, 1000 gold, five brushes, no brush timer (-1 goes with a full stock) and music mode
  // 0.
  EXPECT_EQ(stored(), (Stored{1, 1000, 5, -1, 0}));
  EXPECT_EQ(audio->getMusicMode(), 0);
  EXPECT_TRUE(audio->getIsEffectOn());
  EXPECT_EQ(state->brushCount, 5);
  EXPECT_EQ(state->brushTime, -1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(state->serverTime, -1);
  // Without a server time the launch does not count as done, so the flag stays unset although the
  // starting values are already saved.
  EXPECT_FALSE(hub()->getBoolForKey(kDSH_Key_notFirstExecute));
  EXPECT_FALSE(state->isNotFirstExecute);

  // The first run earns gold, buys rubies, spends a brush and silences the music.
  state->setGold(1730);
  state->setStar(31);
  // Written to the save alone, not to the state's own fields. When brushCount and brushTime read 4
  // and 200 after myInit, they must have come from the save.
  hub()->setIntegerForKey(kDSH_Key_brushCount, 4);
  hub()->setIntegerForKey(kDSH_Key_brushTime, 200);
  hub()->setIntegerForKey(kDSH_Key_musicMode, 2);

  state->myInit();  // the next launch, still offline
  // The flag for a finished first launch is still unset here, yet the starting values must not be
  // written again, or the 1730 gold and 31 rubies would fall back to 1000 and 1.
  EXPECT_EQ(stored(), (Stored{31, 1730, 4, 200, 2}));
  EXPECT_EQ(state->brushCount, 4);
  EXPECT_EQ(state->brushTime, 200);
  EXPECT_FALSE(state->isNotFirstExecute);  // no server time yet: the tutorial still comes
  EXPECT_EQ(audio->getMusicMode(), 2);
  EXPECT_FALSE(audio->getIsEffectOn());
  EXPECT_EQ(tp.sound().state().musicVolume, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(state->serverTime, -1);

  // Back online, the brush clock's refresh gets a time; only the first-launch answer marks "nfe".
  pf::settings::set(pf::settings::kServerBase, server->base());
  Listener listener;
  listener.listen();
  state->refreshServerTime();
  // The reply arrives on a later frame, so the test runs frames until the listener has heard
  // something.
  ASSERT_TRUE(pump([&] { return !listener.reports.empty(); }));
  EXPECT_EQ(listener.reports, std::vector<bool>{true});
  EXPECT_EQ(state->serverTime, kServerSeconds);
  EXPECT_FALSE(hub()->getBoolForKey(kDSH_Key_notFirstExecute));
}

TEST_F(PlayerState, OnlineFirstLaunchStoresTheServerTimeAndTheNextLaunchDoesNotAsk) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(settle());
  EXPECT_GE(received("timestamp"), 1);
  EXPECT_TRUE(hub()->getBoolForKey(kDSH_Key_notFirstExecute));
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_serverTime), kServerSeconds);
  EXPECT_EQ(state->serverTime, kServerSeconds);
  EXPECT_TRUE(state->isServerTimeValid);

  // Counted once the first launch has settled, so any timestamp request after myInit shows as a
  // difference.
  int asked = received("timestamp");
  state->setGold(2500);
  hub()->setIntegerForKey(kDSH_Key_musicMode, 1);
  state->myInit();
  EXPECT_EQ(AudioEngine::sharedInstance()->getMusicMode(), 1);
  ASSERT_TRUE(settle());
  // Gives a delayed request ten more frames to show up before the count is compared.
  tp.step(10);
  EXPECT_EQ(received("timestamp"), asked);
  EXPECT_TRUE(state->isNotFirstExecute);
  EXPECT_EQ(state->serverTime, kServerSeconds);
  // The time read back from the save is known but not current: serverTime has its value, while the
  // validity flag waits for a fresh answer.
  EXPECT_FALSE(state->isServerTimeValid);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_savedGold), 2500);
}

TEST_F(PlayerState, ANewSaveGetsThePetBlockAnOldOneKeepsItsPets) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_openSlotCount), 1);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_petCount), 1);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_lastSelectedPet), 1);
  EXPECT_EQ(hub()->getStringForKey(kDSH_Key_slotPetCode, 1), "0");

  // The three values differ from the first-run value of 1, so if myInit wrote the pet block again
  // it would show.
  hub()->setIntegerForKey(kDSH_Key_petCount, 3);
  hub()->setIntegerForKey(kDSH_Key_openSlotCount, 2);
  hub()->setIntegerForKey(kDSH_Key_lastSelectedPet, 3);
  state->myInit();
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_petCount), 3);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_openSlotCount), 2);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_lastSelectedPet), 3);
}

TEST_F(PlayerState, OnlyAnOkReplyWithAPositiveIntegerIsAServerTime) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // Lets the launch's own timestamp reply come in first; otherwise it could overwrite a result
  // below.
  ASSERT_TRUE(settle());
  // A time needs state "ok" and a JSON integer above zero. The text "1700000000" fails, and so
  // does 1.7e9, which JSON parsing reads as a floating-point number although its value is whole.
  struct Case {
    const char* reply;
    long long expected;  // -1: not a time
  } cases[] = {
      {R"({"state":"ok","timestamp":1700000123})", 1700000123},
      {R"({"state":"ok","timestamp":4102444800})", 4102444800},  // past 2038
      {R"({"state":"ok"})", -1},
      {R"({"state":"ok","timestamp":0})", -1},
      {R"({"state":"ok","timestamp":-60})", -1},
      {R"({"state":"ok","timestamp":"1700000000"})", -1},
      {R"({"state":"ok","timestamp":1.7e9})", -1},
      {R"({"state":"ok","timestamp":null})", -1},
      {R"({"state":"error","errorMsg":"check your network state","errorCode":1002})", -1},
      {R"({"timestamp":1700000000})", -1},
  };
  Listener listener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    json reply = json::parse(c.reply);
    // Both reply handlers judge the reply alike, but only the refresh handler reports to the
    // listener, with false for a bad reply; the first-launch handler leaves the list empty.
    for (bool refresh : {false, true}) {
      // Cleared each time, so a true afterwards can come only from this reply.
      state->isServerTimeValid = false;
      listener.reports.clear();
      listener.listen();
      if (refresh)
        state->brambleRefreshServerTime(reply);
      else
        state->brambleGetServerTime(reply);
      // A rejected reply does not keep the earlier time: serverTime becomes -1.
      EXPECT_EQ(state->serverTime, c.expected);
      EXPECT_EQ(state->isServerTimeValid, c.expected != -1);
      EXPECT_EQ(listener.reports, refresh ? std::vector<bool>{c.expected != -1} : std::vector<bool>{});
    }
  }
  // The last case left -1 behind, so a good time is stored again first. 4102444800 is above
  // 2147483647, the largest signed 32-bit value, so saving and reading it must both use a wider
  // type.
  state->brambleGetServerTime(json::parse(R"({"state":"ok","timestamp":4102444800})"));
  state->myInit();  // the next launch reads it back whole
  EXPECT_EQ(state->serverTime, 4102444800);
}

TEST_F(PlayerState, TwoRefreshesInTheForegroundAskTheServerOnce) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(settle());
  state->isServerTimeValid = false;  // as after a return from the background
  Listener listener;
  listener.listen();
  int asked = received("timestamp");

  state->refreshServerTime();
  EXPECT_TRUE(listener.reports.empty());  // the answer comes on a later frame
  // With no valid time the refresh has to ask the server, and the report follows when the answer
  // is in.
  ASSERT_TRUE(pump([&] { return !listener.reports.empty(); }));
  EXPECT_GT(received("timestamp"), asked);
  EXPECT_EQ(listener.reports, std::vector<bool>{true});
  EXPECT_EQ(state->serverTime, kServerSeconds);

  asked = received("timestamp");
  // Moves the device clock on by seven seconds, which the second refresh must add to the known
  // time without asking.
  tp.clock().set(tp.clock().seconds() + 7);
  state->refreshServerTime();
  // Checked with no frame in between: when the time is valid, the report comes inside the
  // refreshServerTime call itself.
  EXPECT_EQ(listener.reports, (std::vector<bool>{true, true}));
  EXPECT_EQ(state->serverTime, kServerSeconds + 7);
  // A few frames more, so that a request sent late would still be counted.
  tp.step(5);
  EXPECT_EQ(received("timestamp"), asked);
}

TEST_F(PlayerState, ADeviceClockSetBackNeverTakesServerTimeAway) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(state->isServerTimeValid);
  Listener listener;
  listener.listen();
  // Elapsed time would now be -3600 seconds. The refresh must neither subtract it nor drop the
  // time, but hold kServerSeconds and take the set-back clock as its new base.
  tp.clock().set(tp.clock().seconds() - 3600);
  state->refreshServerTime();
  EXPECT_EQ(state->serverTime, kServerSeconds);
  // Thirty seconds from the new base give kServerSeconds + 30. Measured from the old base they
  // would be -3570, and the time would stand still for almost an hour.
  tp.clock().set(tp.clock().seconds() + 30);
  state->refreshServerTime();
  EXPECT_EQ(state->serverTime, kServerSeconds + 30);  // time counts again from the set-back clock
  EXPECT_EQ(listener.reports, (std::vector<bool>{true, true}));
}

// Covers both ways a refresh can end with no target set: at once from the device clock, and later
// through a server reply. Each must update the state and skip the report.
TEST_F(PlayerState, ARefreshWithoutACallbackReportsToNoOne) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(state->isServerTimeValid);
  ASSERT_EQ(state->serverTimeTarget, nullptr);
  tp.clock().set(tp.clock().seconds() + 5);
  state->refreshServerTime();
  EXPECT_EQ(state->serverTime, kServerSeconds + 5);

  state->isServerTimeValid = false;
  state->refreshServerTime();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(state->isServerTimeValid);
}

TEST_F(PlayerState, WithdrawingTheRefreshCallbacksLeavesTheFirstTimestampAlone) {
  // Queued before the state is first used, because that use sends the timestamp request meant to
  // be held.
  server->queue(qvtest::Scripted().hold());
  RaziDodeData* state = RaziDodeData::sharedInstance();
  Listener listener;
  listener.listen();
  state->refreshServerTime();               // not valid yet: a second "timestamp", answered to the state
  // Makes sure the first request is already at the server, so the callbacks are withdrawn while
  // its answer is outstanding.
  ASSERT_TRUE(server->waitForRequests(1));  // the first one, held
  Bramble::get()->removeCommand(state);     // the brush clock leaves its scene
  server->release();
  ASSERT_TRUE(settle());
  // The first-launch reply is still handled after removeCommand(state): it sets the flag and saves
  // the time. Only the refresh, and with it the listener's report, is dropped.
  EXPECT_TRUE(hub()->getBoolForKey(kDSH_Key_notFirstExecute));
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_serverTime), kServerSeconds);
  EXPECT_TRUE(listener.reports.empty());
}

TEST_F(PlayerState, LoadingPicture15NeverComesWithALinkedAccount) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // The second row expects picture 15 in about one draw of five: 400 of 2000, give or take 80. An
  // even choice among fifteen would give about 133 and fail.
  struct Case {
    const char* userId;
    int minFifteen, maxFifteen;  // of 2000 draws
  } cases[] = {{"1000234", 0, 0}, {"", 320, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userId);
    pf::UserDefaultStore::shared().setString("FBuserID", c.userId);
    // The fixed seed makes the counts the same on each run, so the ranges cannot fail by chance.
    srand48(20240511);
    int fifteen = 0;
    // Sixteen slots let types 1 to 15 index directly, with slot 0 unused. The range asserts in the
    // loop must come before the increment.
    std::vector<int> seen(16, 0);
    for (int i = 0; i < 2000; ++i) {
      int t = state->getRandomImgType();
      ASSERT_GE(t, 1);
      ASSERT_LE(t, 15);
      ++seen[t];
      fifteen += t == 15;
    }
    EXPECT_GE(fifteen, c.minFifteen);
    EXPECT_LE(fifteen, c.maxFifteen);
    // The other fourteen types share what is left, about 143 draws each in the first row and 114
    // in the second, so more than 60 leaves wide room.
    for (int t = 1; t <= 14; ++t) EXPECT_GT(seen[t], 60) << "type " << t;
  }
}

TEST_F(PlayerState, AStoredLoadingPictureIsShownOnceThenRandomAgain) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->loadingImgType = 1;
  pf::Sprite* picture = state->getLoadingImg();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture()->key(), "loadingimg_specialMap.png");
  // Zero means no picture is stored. Using a stored type clears it, so the next call draws at
  // random.
  EXPECT_EQ(state->loadingImgType, 0);
  ASSERT_EQ(picture->childCount(), 1u);
  auto* hint = dynamic_cast<pf::TrueTypeLabel*>(picture->children()[0]);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->string(), "A special image appears in every chapter.");
  EXPECT_EQ(hint->fontName(), "");
  EXPECT_EQ(hint->fontSize(), 14);
  EXPECT_EQ(hint->box(), (pf::Size{260, 300}));
  EXPECT_EQ(hint->horizontalAlignment(), pf::HAlign::Left);
  EXPECT_EQ(hint->verticalAlignment(), pf::VAlign::Top);
  // With the anchor at the top left, the text hangs down from y = 117 and its box spans x = 30 to
  // 290.
  EXPECT_EQ(hint->anchor(), (pf::Point{0, 1}));
  EXPECT_EQ(hint->position(), (pf::Point{30, 117}));

  // Looks ahead at the draw getLoadingImg is about to make, then seeds again so it gets the same
  // one. A multiple of five selects picture 15, any other value one of the rest.
  srand48(7);
  long first = lrand48() % 5;
  srand48(7);
  pf::Sprite* next = state->getLoadingImg();
  ASSERT_NE(next, nullptr);
  if (first == 0)
    EXPECT_EQ(next->texture()->key(), "loadingimg_facebookLoginReward.png");
  else
    EXPECT_NE(next->texture()->key(), "loadingimg_facebookLoginReward.png");
}

TEST_F(PlayerState, SetGameStartClearsTheLastPlayAndMarksPictureStages) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // The value 42 shows whether the offer was touched. Where it was, a stored rank below 3 gives 3
  // and rank 3 gives -1. In these rows that happens for stage 1 of chapters 1 and 11 and stage 5
  // of chapters 3 and 20, but not for stage 1 of chapter 12. Chapters 11, 12 and 20 are hard; 1
  // and 3 are not.
  struct Case {
    int chapter, stage, rank;
    bool hard;
    int offer;  // galleryOfferRank afterwards, starting from 42
  } cases[] = {
      {11, 1, 2, true, 3},  {11, 1, 3, true, -1}, {3, 2, 1, false, 42}, {3, 5, 0, false, 3},
      {1, 1, 3, false, -1}, {20, 5, 2, true, 3},  {12, 1, 0, true, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "c" << c.chapter << "s" << c.stage << " rank " << c.rank);
    SelectedMapData::sharedInstance()->selectedChapter = c.chapter;
    SelectedMapData::sharedInstance()->selectedStage = c.stage;
    hub()->setIntegerForKey(kDSH_Key_stageRank, c.chapter, c.stage, c.rank);
    state->setGold(777);
    // Each field starts away from its cleared value, so one that setGameStart misses fails below.
    state->isClear = true, state->subCumberToggle = true, state->score = 9, state->percentage = 0.8f;
    state->grade = 2, state->playTime = 88, state->galleryOfferRank = 42;
    state->setGameStart();
    EXPECT_EQ(state->isHardMode, c.hard);
    EXPECT_EQ(state->galleryOfferRank, c.offer);
    EXPECT_FALSE(state->isClear);
    EXPECT_FALSE(state->subCumberToggle);
    EXPECT_EQ(state->score, 0);
    EXPECT_EQ(state->percentage, 0);
    EXPECT_EQ(state->grade, 0);
    EXPECT_EQ(state->playTime, 0);
    // The gold held on entry is noted as the play's starting amount, not cleared with the rest.
    EXPECT_EQ(state->startGold, 777);
  }
}

TEST_F(PlayerState, GoldAndRubiesReachTheirLabels) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  pf::BitmapLabel* gold = pf::BitmapLabel::create("0", "etc_font.fnt");
  pf::BitmapLabel* rubies = pf::BitmapLabel::create("0", "etc_font.fnt");
  // The label pointer is null at this point, and the setter has to cope with that.
  state->setGold(1500);  // no label yet
  state->goldLabel = gold;
  state->starLabel = rubies;
  state->setGold(1234);
  state->setStar(12);
  EXPECT_EQ(gold->string(), "1234");
  EXPECT_EQ(rubies->string(), "12");
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_savedGold), 1234);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_savedStar), 12);
  // Detaches the labels from the shared state, which would otherwise keep pointers to them after
  // this test.
  state->goldLabel = state->starLabel = nullptr;
}

}  // namespace

// Every loading picture with its hint, as the player sees them in English.
TEST_F(PlayerState, EachLoadingPictureWithItsHint) {
  // Set before any picture is made, since the hint text depends on the device language.
  pf::setDeviceLanguage("en");
  struct Row {
    int type;
    const char* picture;
    const char* hint;
  } rows[] = {
      {1, "loadingimg_specialMap.png", "A special image appears in every chapter."},
      {2, "loadingimg_control1.png",
       "If you want to draw a thin line, gesture inthe opposite direction as you’re moving."},
      {3, "loadingimg_control2.png",
       "If you want to draw from the corner, gesture again inthe relevant direction onceyou are close "
       "to the corner."},
      {4, "loadingimg_facebook1.png", "If you log in to Facebook, you can see your friends’ scores."},
      {5, "loadingimg_facebook2.png",
       "If you invite your friends, you can earn brushes. You can send one invite per person per day."},
      {6, "loadingimg_facebook3.png", "You can check the brushes your friends sent you here."},
      {7, "loadingimg_item1.png", "Easy Attack Property: When you acquire an area, you attack more."},
      {8, "loadingimg_item2.png", "Starting Area Increase: You start the game from a wider area."},
      {9, "loadingimg_item3.png",
       "Block Status Defects: You block attacksby the boss. Attacks that can be blocked: fainting, "
       "sleeping, freezing, confusion"},
      {10, "loadingimg_item4.png",
       "Increase speed: When you get this item, your speed doubles for 5 seconds."},
      {11, "loadingimg_item5.png", "Silence: When you get this item, the boss cannot attack for 20 seconds."},
      {12, "loadingimg_item6.png",
       "Decreasing speed: When you get this item, the enemies’ movement speed is cut in halffor 20 "
       "seconds."},
      {13, "loadingimg_elementalPresentation1.png",
       "If you select a property, an attack skill that matches the relevant property will come out "
       "during the game."},
      {14, "loadingimg_elemental.png", "property"},
      {15, "loadingimg_facebookLoginReward.png",
       "If you log into your Facebook account now, you will receive 5 more BRUSH."},
  };
  RaziDodeData* state = RaziDodeData::sharedInstance();
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << row.type);
    // Must be set for each row, because showing a picture clears the stored type.
    state->loadingImgType = row.type;
    pf::Sprite* picture = state->getLoadingImg();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture()->key(), row.picture);
    ASSERT_EQ(picture->childCount(), 1u);
    auto* hint = dynamic_cast<pf::TrueTypeLabel*>(picture->children()[0]);
    ASSERT_NE(hint, nullptr);
    // An exact comparison, curly apostrophes included, so a change to a hint's wording or
    // punctuation has to be made in this table too.
    EXPECT_EQ(hint->string(), row.hint);
  }
}
