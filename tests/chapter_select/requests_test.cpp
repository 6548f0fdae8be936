// Tests stages/chapter_setting.h: the walk through the requests the game server pushed (install
// rewards, house ads, update notices), one popup at a time, each entry handled once.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "chapter_fixture.h"
#include "data/razi_dode_data.h"
#include "platform/base/log.h"
#include "platform/scene/menu.h"
#include "social/cpi_reward_layer.h"
#include "social/house_ad_layer.h"
#include "social/update_popup_layer.h"
#include "stages/chapter_setting.h"

using nlohmann::json;

namespace {

// The amount is json, not a string, so that a case can send a number, null or odd text where a
// sound entry holds decimal text such as "300".
json reward(int rid, json amount, const char* app = "Bubble Farm") {
  return {{"rid", rid},
          {"category", "cpievent"},
          {"sender", {{"name", app}}},
          {"userdata", {{"reward", amount}}}};
}

// The store id and the picture can be replaced separately, for instance by the number 12 where a
// picture address belongs.
json houseAd(int rid, json store = "com.nuvoka.farm", json image = "http://127.0.0.1:9/farm.png") {
  return {{"rid", rid},
          {"category", "housead"},
          {"sender", json::object()},
          {"userdata", {{"image", image}, {"storeid", store}}}};
}

// In these tests need 1 with version 9 gives a notice that can be passed by, need 7 with version 9
// one that cannot, and need 1 with version 5 counts as up to date.
json update(json rid, json need, json version) {
  return {{"rid", rid}, {"category", "update"}, {"userdata", {{"need", need}, {"version", version}}}};
}

class PushedRequests : public ChapterTest {
 protected:
  template <class T>
  T* popup() {
    // The last one found is returned, so a popup added later wins over an earlier one of its kind.
    // Null means that none is up.
    auto found = childrenOf<T>(scene);
    return found.empty() ? nullptr : found.back();
  }
  // Waits out the pop-in, then taps the menu's button.
  void press(pf::Menu* menu) {
    ASSERT_NE(menu, nullptr);
    tp.step(10);
    tapNode(menu->children().at(0));
  }
  void closeHouseAd() {
    HouseAdLayer* ad = popup<HouseAdLayer>();
    ASSERT_NE(ad, nullptr);
    // The layer exists before its ad is shown, so the tap has to wait for isShown.
    ASSERT_TRUE(pump([&] { return ad->isShown(); }, 300));
    tapNode(ad->closeMenu()->children().at(0));
  }
};

TEST_F(PushedRequests, EveryKindInTurnAndOnTheNextVisitOnlyTheNeededUpdateIsLeft) {
  storeRequests({reward(1, "300"),
                 houseAd(2),
                 update(3, 1, 9),
                 update(4, 1, 5),
                 {{"rid", 5}, {"category", "coupon"}},
                 update(6, 7, 9)});
  ASSERT_NE(openChapterSelect(), nullptr);

  // The install reward: paid as it is shown, and gone from the stored list.
  CpiRewardLayer* rewardPopup = popup<CpiRewardLayer>();
  ASSERT_NE(rewardPopup, nullptr);
  EXPECT_EQ(rewardPopup->kind(), "Bubble Farm");
  EXPECT_EQ(rewardPopup->amount(), "300");
  EXPECT_EQ(rewardPopup->zOrder(), 0);
  // The gold is there before any tap: 0 + 300 = 300.
  EXPECT_EQ(key(kDSH_Key_savedGold), 300);
  // Six entries were stored and the shown reward is already out, which leaves 5. Taking it out
  // now, not at the tap, keeps a later visit from paying it twice.
  EXPECT_EQ(storedList().size(), 5u);
  EXPECT_EQ(popup<HouseAdLayer>(), nullptr);

  // Its button: the house ad, over everything but the sides.
  press(rewardPopup->menu());
  HouseAdLayer* ad = popup<HouseAdLayer>();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->zOrder(), 9999);
  EXPECT_EQ(key(kDSH_Key_savedGold), 300);

  // Closed: the newer version's notice, which may be passed by.
  closeHouseAd();
  ASSERT_TRUE(pump([&] { return popup<UpdatePopupLayer>() != nullptr; }, 300));
  UpdatePopupLayer* notice = popup<UpdatePopupLayer>();
  EXPECT_FALSE(notice->mustUpdate());
  EXPECT_TRUE(received("removerequest").empty());

  // Passed by: the one this version already is, removed on the server; the unknown kind skipped;
  // then the needed update, which stays.
  press(notice->cancelMenu());
  // The walk waits for the server's answer about rid 4, so the needed update cannot be expected in
  // the same step as the press.
  ASSERT_TRUE(pump([&] {
    UpdatePopupLayer* n = popup<UpdatePopupLayer>();
    return n && n->mustUpdate();
  }));
  EXPECT_EQ(received("removerequest"), std::vector<json>{json({{"rid", 4}})});
  EXPECT_TRUE(pf::logContains("pushed request skipped: an unknown category"));
  // Unlike the reward, the needed update stays on the list while it is shown, so the next visit
  // finds it again.
  EXPECT_EQ(storedList(), json::array({update(6, 7, 9)}));

  // The next visit: no reward again, the needed update at once.
  ASSERT_NE(openChapterSelect(), nullptr);
  EXPECT_EQ(popup<CpiRewardLayer>(), nullptr);
  ASSERT_NE(popup<UpdatePopupLayer>(), nullptr);
  EXPECT_TRUE(popup<UpdatePopupLayer>()->mustUpdate());
  EXPECT_EQ(key(kDSH_Key_savedGold), 300);
}

TEST_F(PushedRequests, AVisitLeftDuringTheWalkIsTakenUpWhereItStoodWithoutPayingAgain) {
  storeRequests({reward(1, "250"), houseAd(2), reward(3, "40", "Moon Tiles")});
  ASSERT_NE(openChapterSelect(), nullptr);
  ASSERT_NE(popup<CpiRewardLayer>(), nullptr);
  EXPECT_EQ(key(kDSH_Key_savedGold), 250);

  // Left before the reward's button: the reward stays paid and is not shown again.
  tp.director().replaceScene(pf::Scene::create());
  tp.step();
  ASSERT_NE(openChapterSelect(), nullptr);
  EXPECT_EQ(popup<CpiRewardLayer>(), nullptr);
  ASSERT_NE(popup<HouseAdLayer>(), nullptr);
  EXPECT_EQ(key(kDSH_Key_savedGold), 250);

  closeHouseAd();
  ASSERT_TRUE(pump([&] { return popup<CpiRewardLayer>() != nullptr; }, 300));
  EXPECT_EQ(popup<CpiRewardLayer>()->kind(), "Moon Tiles");
  // 250 + 40 = 290. Paying the first reward again on the second visit would have made it 540.
  EXPECT_EQ(key(kDSH_Key_savedGold), 290);
  press(popup<CpiRewardLayer>()->menu());
  tp.step(10);
  // After the last popup is closed the stored reply itself is cleared, not left as an empty list.
  EXPECT_TRUE(RaziDodeData::sharedInstance()->requestsReply.empty());
}

TEST_F(PushedRequests, AStoredReplyWithAnEmptyListIsEmptiedAtOnce) {
  storeRequests(json::array());
  ASSERT_NE(openChapterSelect(), nullptr);
  // An empty list has no entry whose handling could clear the reply, so opening the scene has to
  // do it.
  EXPECT_TRUE(RaziDodeData::sharedInstance()->requestsReply.empty());
  EXPECT_EQ(popup<CpiRewardLayer>(), nullptr);
}

struct EntryCase {
  const char* name;
  json entry;
  // A sound reward stays up and holds the walk, so the gold is its own amount: "100000" gives
  // 100000. A skipped entry lets the next reward through in the same visit, and the gold is 0 + 7.
  int goldAfterTheFirstPopup;  // the next entry, a reward of 7, shows when this one is skipped
  bool skipped;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the struct's
// bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckedEntries : public PushedRequests, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CheckedEntries, AnEntryWithValuesThatDoNotCheckOutIsSkippedAndTheWalkGoesOn) {
  const EntryCase& c = GetParam();
  storeRequests({c.entry, reward(9, "7")});
  ASSERT_NE(openChapterSelect(), nullptr);
  ASSERT_NE(popup<CpiRewardLayer>(), nullptr);
  EXPECT_EQ(key(kDSH_Key_savedGold), c.goldAfterTheFirstPopup);
  EXPECT_EQ(pf::logContains("pushed request skipped"), c.skipped);
  if (c.skipped) {
    EXPECT_EQ(popup<HouseAdLayer>(), nullptr);
    EXPECT_EQ(popup<UpdatePopupLayer>(), nullptr);
    // The reward behind the skipped entry is off the list as well, though its popup is still open.
    EXPECT_EQ(storedList(), json::array());  // the skipped entry is not tried again
  }
  settle();
  // Settling first gives a stray request time to arrive before its absence is checked.
  // UpToDateWithoutAnId depends on this: version 5 would call for a removal, but "x" is no id to
  // send.
  EXPECT_TRUE(received("removerequest").empty());
}

// The limits are tested from both sides: 1 and 100000 are paid, 0 and 100001 skipped. The names
// become part of the test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Walk, CheckedEntries,
    ::testing::Values(EntryCase{"RewardOfOneIsPaid", reward(1, "1"), 1, false},
                      EntryCase{"RewardAtTheCeilingIsPaid", reward(1, "100000"), 100000, false},
                      EntryCase{"RewardAboveTheCeiling", reward(1, "100001"), 7, true},
                      EntryCase{"RewardOfZero", reward(1, "0"), 7, true},
                      EntryCase{"RewardNegative", reward(1, -50), 7, true},
                      EntryCase{"RewardWithLetters", reward(1, "12a"), 7, true},
                      EntryCase{"RewardWithAFraction", reward(1, "2.5"), 7, true},
                      EntryCase{"RewardMissing", reward(1, nullptr), 7, true},
                      EntryCase{"RewardWithoutTheAppsName",
                                {{"rid", 1}, {"category", "cpievent"}, {"userdata", {{"reward", "30"}}}},
                                7,
                                true},
                      EntryCase{"HouseAdStoreIdOfAScript", houseAd(1, "javascript:alert(1)"), 7, true},
                      EntryCase{"HouseAdStoreIdWithACommand", houseAd(1, "com.app;rm -rf"), 7, true},
                      EntryCase{"HouseAdStoreIdOfOneWord", houseAd(1, "farm"), 7, true},
                      EntryCase{"HouseAdWithoutItsPicture", houseAd(1, "com.nuvoka.farm", 12), 7, true},
                      EntryCase{"UpdateNeedAsText", update(1, "9", 9), 7, true},
                      EntryCase{"UpdateVersionBeyondReason", update(1, 1, 1000000000), 7, true},
                      EntryCase{"UpdateNeedNegative", update(1, -1, 9), 7, true},
                      EntryCase{"UpdateVersionAFraction", update(1, 1, 9.5), 7, true},
                      EntryCase{"UpToDateWithoutAnId", update("x", 1, 5), 7, true},
                      EntryCase{"UnknownCategory", {{"rid", 1}, {"category", "coupon"}}, 7, true},
                      EntryCase{"NotAnObject", 42, 7, true}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace
