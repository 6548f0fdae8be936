// social/moreapps_popup_layer.h: the listed apps from "getcpilist", the install registration and
// the install rewards on the loopback server.
#include <string>
#include <vector>

#include "data/save_data.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "promo_fixture.h"
#include "social/cpi_reward_layer.h"
#include "social/moreapps_popup_layer.h"

using json = nlohmann::json;

namespace {

// Runs the panel of listed apps against the loopback server: which apps it lists, how a tap
// registers an install and opens the store page, and how install rewards are credited and
// announced. app() and cpiReward() build the JSON the server hands out, open() adds the panel and
// waits for the list and the slide-in, and confirm() works through one reward popup at a time. The
// server's list and rewards have to be set before open(), because the panel fetches the list on
// its own. Rewards are credited when they arrive, so the popups only announce them.
json app(const std::string& id, const std::string& store, const std::string& reward = "100") {
  return {{"id", id},          {"store", store},  {"iconimg", ""}, {"title", "App " + id},
          {"descript", "Fun"}, {"reward", reward}};
}

// reward is json so that a row can send it as text or as a number. The sender's name comes back as
// the popup's kind(), as in "Tiles 100".
json cpiReward(int rid, const std::string& name, json reward) {
  return {{"rid", rid},
          {"category", "cpievent"},
          {"userdata", {{"reward", reward}}},
          {"sender", {{"name", name}}}};
}

class Moreapps : public PromoTest {
 protected:
  // The panel may close itself while this runs, for instance on an empty list, so callers check
  // inScene() before they use the returned pointer.
  MoreappsPopupLayer* open() {
    MoreappsPopupLayer* l = MoreappsPopupLayer::create();
    EXPECT_NE(l, nullptr);
    scene->addChild(l, 9999);
    settle();
    tp.step(31);
    return l;
  }
  // Compares the address only, which is all that can be done with a panel that has removed itself.
  bool inScene(pf::Node* n) {
    for (pf::Node* c : scene->children())
      if (c == n) return true;
    return false;
  }
  CpiRewardLayer* rewardOf(MoreappsPopupLayer* l) {
    for (pf::Node* c : l->children())
      if (auto* r = dynamic_cast<CpiRewardLayer*>(c)) return r;
    return nullptr;
  }
  std::vector<std::string> listedStores(MoreappsPopupLayer* l) {
    std::vector<std::string> out;
    for (const auto& [tag, a] : l->apps()) out.push_back(a.storeID);
    return out;
  }
  // Confirms the reward popup on screen; its kind and amount.
  std::string confirm(MoreappsPopupLayer* l) {
    CpiRewardLayer* r = rewardOf(l);
    // A missing popup becomes a readable mismatch in the caller's comparison instead of a null
    // access.
    if (!r) return "none";
    // Read before the tap, because the tap closes the popup.
    std::string seen = r->kind() + " " + r->amount();
    tp.step(8);
    tapNode(r->menu()->children().front());
    // Gives the next waiting reward time to take the place of this one.
    tp.step(10);
    return seen;
  }
};

TEST_F(Moreapps, EachListShapeListsItsAppsOrLeavesAtOnce) {
  struct Row {
    const char* name;
    std::vector<json> list;
    // The reply's flag that rewards may be waiting. It decides how an empty list ends: without it
    // the panel leaves and opens the host's page of more apps, with it the panel asks for rewards
    // and, finding none, leaves without that page.
    bool reward;
    std::vector<std::string> stores;  // listed, in order
    bool stays;
    // Expected number of showMoreApps calls. A list with nothing but bad store ids counts as empty
    // and so also gives 1.
    int moreAppsPages;
  } rows[] = {
      {"three apps",
       {app("1", "com.maker.one"), app("2", "com.maker.two"), app("3", "com.maker.three")},
       false,
       {"com.maker.one", "com.maker.two", "com.maker.three"},
       true,
       0},
      {"empty without rewards", {}, false, {}, false, 1},
      {"empty with no reward waiting", {}, true, {}, false, 0},
      {"a bad store id skipped",
       {app("1", "com.maker.one"), app("2", "com.maker.two; rm -rf /"), app("3", "../x"), app("4", "")},
       false,
       {"com.maker.one"},
       true,
       0},
      {"only bad store ids", {app("1", "not a package")}, false, {}, false, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tp.host().clearCalls();
    server->setCpiList(json(r.list), r.reward);
    MoreappsPopupLayer* l = open();
    EXPECT_EQ(inScene(l), r.stays);
    // A panel that did not stay may no longer exist, so it is read only in this branch.
    if (r.stays) {
      EXPECT_TRUE(l->isShown());
      EXPECT_EQ(listedStores(l), r.stores);
      // One menu per listed app: a skipped store id must not leave an empty row behind.
      EXPECT_EQ(l->rowMenus().size(), r.stores.size());
      scene->removeChild(l);
    }
    EXPECT_EQ(hostCallsOf("showMoreApps").size(), static_cast<std::size_t>(r.moreAppsPages));
  }
}

TEST_F(Moreapps, OnlyTheFirstFiveOfALongerListAreListed) {
  std::vector<json> seven;
  for (int i = 1; i <= 7; ++i) seven.push_back(app(std::to_string(i), "com.maker.a" + std::to_string(i)));
  // A reply beyond the limit asked for.
  server->queue(qvtest::Scripted().send(
      {{"0", {{"state", "ok"}, {"list", json(seven)}, {"reward", false}}}, {"state", "ok"}}));
  MoreappsPopupLayer* l = nullptr;
  l = open();
  ASSERT_TRUE(inScene(l));
  // The cut is made in the panel, in the order of the reply: a6 and a7 are dropped.
  EXPECT_EQ(listedStores(l), (std::vector<std::string>{"com.maker.a1", "com.maker.a2", "com.maker.a3",
                                                       "com.maker.a4", "com.maker.a5"}));
}

TEST_F(Moreapps, AGoldButtonRegistersTheInstallThenOpensTheStorePageAndHides) {
  server->setCpiList(json::array({app("11", "com.maker.one"), app("12", "com.maker.two")}), false);
  MoreappsPopupLayer* l = open();
  ASSERT_TRUE(l->isShown());
  // The second row is used so that a mix-up of rows would show as id 11 or com.maker.one.
  pf::Menu* second = l->rowMenus()[1];
  tapNode(second->children().front());
  // The tap itself only asks; the install is registered after the dialog's OK.
  ASSERT_EQ(hostCallsOf("addSingleDialog").size(), 1u);
  EXPECT_EQ(hostCallsOf("addSingleDialog")[0],
            "addSingleDialog|Moreapps|You can receive awards after running the game.|Ok|2");
  // Answers the dialog with tag 2, the last argument of the call above, by its first button.
  AlertEngine::sharedInstance()->doAction(2, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(server->cpiEvents(), std::vector<std::string>{"12"});
  EXPECT_EQ(hostCallsOf("openApp"), std::vector<std::string>{"openApp|com.maker.two"});
  EXPECT_FALSE(second->isVisible());
  // The hidden button is tapped again, and the count of dialogs must stay at 1.
  tapNode(second->children().front());
  EXPECT_EQ(hostCallsOf("addSingleDialog").size(), 1u) << "no second registration";
}

TEST_F(Moreapps, RewardsAreStoredOnArrivalAndAnnouncedOneAfterTheOther) {
  struct Row {
    const char* name;
    json reward;
    // The cap applies to a single reward, not to the balance: 10 plus 1000000 gives 1000010, while
    // a reward of 1000001 adds nothing.
    int gold;  // added
    bool shown;
  } rows[] = {
      {"150", "150", 150, true},
      {"0", "0", 0, false},
      {"1", "1", 1, true},
      {"the cap", "1000000", 1000000, true},
      {"over the cap", "1000001", 0, false},
      {"negative", "-5", 0, false},
      {"text", "lots", 0, false},
      {"a number", 40, 40, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    stored(10, 0, 0);
    server->setCpiList(json::array({app("1", "com.maker.one")}), true);
    server->addPushedRequest(cpiReward(1, "Tiles", r.reward));
    MoreappsPopupLayer* l = open();
    // With apps listed, the rewards are fetched by this button and not on opening.
    tapNode(l->rewardMenu()->children().front());
    ASSERT_TRUE(settle());
    EXPECT_EQ(key(kDSH_Key_savedGold), 10 + r.gold) << "stored before any tap";
    EXPECT_EQ(rewardOf(l) != nullptr, r.shown);
    if (r.shown) confirm(l);
    // Checked again after the confirming tap, which must not credit the reward a second time.
    EXPECT_EQ(key(kDSH_Key_savedGold), 10 + r.gold);
    EXPECT_TRUE(inScene(l)) << "the panel stays after its rewards";
    scene->removeChild(l);
  }
}

TEST_F(Moreapps, AnEmptyListWithRewardsShowsThemAllThenCloses) {
  stored(0, 0, 0);
  // Nothing to list but rewards flagged: the panel stays and fetches them without a tap.
  server->setCpiList(json::array(), true);
  server->addPushedRequest(cpiReward(1, "Tiles", "100"));
  server->addPushedRequest(cpiReward(2, "Gems", "20"));
  server->addPushedRequest(cpiReward(3, "Blocks", "3"));
  MoreappsPopupLayer* l = open();
  ASSERT_TRUE(inScene(l));
  // 100 + 20 + 3, all credited before the first popup is confirmed.
  EXPECT_EQ(key(kDSH_Key_savedGold), 123);
  EXPECT_EQ(confirm(l), "Tiles 100");
  EXPECT_EQ(confirm(l), "Gems 20");
  EXPECT_EQ(confirm(l), "Blocks 3");
  EXPECT_FALSE(inScene(l)) << "no invisible layer left to swallow touches";
  // All three were taken off the server, so the next opening cannot pay them again.
  EXPECT_TRUE(server->pushedRequests().empty());
}

TEST_F(Moreapps, AProcessKilledBeforeTheRewardTapKeepsTheReward) {
  stored(5, 0, 0);
  server->setCpiList(json::array(), true);
  server->addPushedRequest(cpiReward(1, "Tiles", "150"));
  MoreappsPopupLayer* l = open();
  ASSERT_NE(rewardOf(l), nullptr);
  DataStorageHub::sharedInstance()->saveData->createJSON();  // the next start reads the file
  // 5 + 150 comes from the file, with the reward popup still unconfirmed.
  EXPECT_EQ(key(kDSH_Key_savedGold), 155);
}

TEST_F(Moreapps, AFailedListShowsTheConnectionTextAndItsOkLeaves) {
  server->queue(qvtest::Scripted().raw("not a reply"));
  MoreappsPopupLayer* l = open();
  EXPECT_EQ(hostCallsOf("addSingleDialog"),
            std::vector<std::string>{"addSingleDialog|error|Cannot connect to the server.|Ok|1"});
  // Tag 1 is the connection dialog's; its OK falls back to the host's page and removes the panel.
  AlertEngine::sharedInstance()->doAction(1, 0);
  EXPECT_EQ(hostCallsOf("showMoreApps").size(), 1u);
  EXPECT_FALSE(inScene(l));
}

TEST_F(Moreapps, TapsDuringTheSlideInDoNothing) {
  server->setCpiList(json::array({app("1", "com.maker.one")}), false);
  // Created directly, since open() would wait for the slide-in to end.
  MoreappsPopupLayer* l = MoreappsPopupLayer::create();
  scene->addChild(l, 9999);
  // The list has to be in first, because rowMenus()[0] below needs a row.
  ASSERT_TRUE(settle());
  tp.step(5);
  ASSERT_FALSE(l->isShown());
  tapNode(l->closeMenu()->children().front());
  tapNode(l->rowMenus()[0]->children().front());
  tp.step(30);
  EXPECT_TRUE(l->isShown());
  // An early tap on the row would have asked its question, and one on the close button would have
  // removed the panel.
  EXPECT_TRUE(hostCallsOf("addSingleDialog").empty());
  EXPECT_TRUE(inScene(l));
}

}  // namespace
