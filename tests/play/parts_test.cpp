// play/play_parts.h: what the play scene asks of the parts the folders above it build.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_makers.h"
#include "data/data_storage_hub.h"
#include "field_fixture.h"
#include "platform/scene/made.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/play_parts.h"
#include "play/play_ui.h"

namespace {

// What a stand-in part saw.
struct Seen {
  int installs = 0, starts = 0, stops = 0;
  pf::Object* callbackTarget = nullptr;
  std::vector<int> petCodes, elements;
};
Seen g_seen;

// Stands its boss far from the start shape, as the game's container does, so the play goes on.
class FakeEnemies : public PlayEnemies {
 public:
  bool myInit() {
    *GameData::sharedGameData()->mainCumberPoint = IntPoint(80, 150);
    return true;
  }
  void startEnemies() override { ++g_seen.starts; }
  void allStop() override { ++g_seen.stops; }
  void setAttackCallbacks(pf::Object* target, pf::SelVoid, pf::SelVoid) override {
    g_seen.callbackTarget = target;
  }
};

class PartsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    g_seen = Seen();
  }
  void TearDown() override {
    installGameMakers();  // the game's own parts again for the next case
    SceneTest::TearDown();
  }
};

TEST_F(PartsTest, APlayWithoutItsPartsStillRunsAndStops) {
  playPartMakers() = PlayPartMakers();
  ASSERT_NO_FATAL_FAILURE(startOnBox());
  EXPECT_EQ(game->enemies(), nullptr);
  EXPECT_TRUE(game->isTouchEnabled());
  data().communication("Main_allStopSchedule");  // nothing to stop: no crash
  EXPECT_FALSE(game->isTouchEnabled());
}

TEST_F(PartsTest, ThePlayBuildsItsPartsFromTheSelectionAndStartsAndStopsTheEnemies) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->setIntegerForKey(kDSH_Key_lastSelectedPet, 2);
  hub->setIntegerForKey(kDSH_Key_slotPetCode, 2, 7);  // pet 7 in slot 2
  hub->setIntegerForKey(kDSH_Key_lastSelectedElement, 3);
  playPartMakers() = {
      [] { ++g_seen.installs; },
      [] {
        return static_cast<PlayEnemies*>(pf::made<FakeEnemies>([](FakeEnemies& e) { return e.myInit(); }));
      },
      [](int code) -> pf::Node* {
        g_seen.petCodes.push_back(code);
        return nullptr;
      },
      [](int element) -> pf::Node* {
        g_seen.elements.push_back(element);
        return nullptr;
      }};
  ASSERT_NO_FATAL_FAILURE(startPlay());
  ASSERT_NE(dynamic_cast<FakeEnemies*>(game->enemies()), nullptr);
  EXPECT_EQ(g_seen.installs, 1);
  EXPECT_EQ(g_seen.petCodes, std::vector<int>{7});
  EXPECT_EQ(g_seen.elements, std::vector<int>{3});
  EXPECT_EQ(g_seen.callbackTarget, game->playUI());
  EXPECT_EQ(g_seen.starts, 1);  // at the end of the count
  EXPECT_EQ(g_seen.stops, 0);
  data().communication("Main_allStopSchedule");
  EXPECT_EQ(g_seen.stops, 1);
  EXPECT_EQ(g_seen.starts, 1);
}

}  // namespace
