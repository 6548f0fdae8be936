// front/shop_layer.h: the shop's tabs and rows, its purchases with rubies and gold, the store's
// answers and that nothing behind it takes a touch.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/in_app_delegator.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/shop_layer.h"
#include "front_fixture.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"

namespace {

// Opens the shop on a tab and presses its rows with real taps. Results are then read from four
// places: stored keys, calls to the host, reports at the server and the brushes handed to the
// owner.
class ShopTest : public FrontTest {
 protected:
  ShopLayer* open(int tab) {
    ShopLayer* s = ShopLayer::create(tab, &owner, pf::sel(&Owner::called), nullptr);
    if (!s) return nullptr;
    scene->addChild(s, 10);
    // Bought brushes reach the owner through this receiver and not through the callback given to
    // create.
    s->setBrushReceiver(&owner, static_cast<BuyBrushSelector>(&Owner::buyBrush));
    // Waits out the slide-in, during which the shop ignores its buttons.
    tp.stepSeconds(0.9);
    return s;
  }
  // Presses the buy button of a row as a finger would.
  void buy(ShopLayer* s, std::size_t row) {
    pf::Menu* m = s->rowMenu(row);
    // A failed ASSERT in a void helper leaves the helper but not the test that called it.
    ASSERT_NE(m, nullptr);
    tapNode(m->children().front());
  }
  // Gives the key the shop sent along with its latest buyItem call, or 0 if there was none. An
  // answer must carry the same key to find its purchase.
  int lastPurchaseKey() {
    auto calls = tp.host().callsOf("buyItem");
    return calls.empty() ? 0 : calls.back().args.at(1).i;
  }
  // The purchase reports the server received, sorted: each goes in a batch of its own, so they
  // may arrive in any order.
  std::vector<std::string> reports() {
    settle();
    std::vector<std::string> out;
    for (const auto& l : server->logs())
      if (l.value("category", "") == "buy") out.push_back(l.value("log", ""));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Names the rows by the tags of their buy items, so a test can tell which products are left
  // after the rows have moved.
  std::vector<std::string> rowKinds(ShopLayer* s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s->rows().size(); ++i) {
      auto* item = dynamic_cast<pf::Node*>(s->rowMenu(i)->children().front());
      out.push_back(std::to_string(item->tag()));
    }
    return out;
  }
  Owner owner;
};

// The host's answer and its effect on a purse of 3 rubies: data names the product and value is 1
// when it was paid. Thus "ruby20" with 1 gives 23, while a wrong name, a 0 or empty data leaves 3.
struct AnswerCase {
  const char* name;
  const char* data;
  int value;
  int expectRubies;
  bool expectReport;
};

// The case's name in listings (the default printout shows raw bytes).
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreAnswer : public ShopTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StoreAnswer, CreditsOnlyTheStartedProductOnSuccess) {
  const AnswerCase& c = GetParam();
  setKey(kDSH_Key_savedStar, 3);
  ShopLayer* s = open(kShopCode_ruby);
  buy(s, 1);  // ruby20
  EXPECT_EQ(hostCallsOf("buyItem").size(), 1u);
  // A started purchase shuts the buttons until the store answers. Any of the four answers, paid or
  // not, must open them again.
  EXPECT_TRUE(s->isWaitingForStore());
  EXPECT_FALSE(s->isAccepting());
  InAppDelegator::sharedInstance()->sendInAppData(c.data, c.value, lastPurchaseKey());
  EXPECT_EQ(key(kDSH_Key_savedStar), c.expectRubies);
  EXPECT_FALSE(s->isWaitingForStore());
  EXPECT_TRUE(s->isAccepting());
  EXPECT_EQ(reports(), c.expectReport ? std::vector<std::string>{"ruby20"} : std::vector<std::string>{});
  // A repeated answer of the same purchase finds nothing to call.
  InAppDelegator::sharedInstance()->sendInAppData(c.data, c.value, lastPurchaseKey());
  EXPECT_EQ(key(kDSH_Key_savedStar), c.expectRubies);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreAnswer,
                         ::testing::Values(AnswerCase{"TheStartedProductPaid", "ruby20", 1, 23, true},
                                           AnswerCase{"AnotherProduct", "ruby100", 1, 3, false},
                                           AnswerCase{"TheStartedProductFailed", "ruby20", 0, 3, false},
                                           AnswerCase{"ACancelWithoutData", "", 1, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, AShopThatGoesWithdrawsItsPurchase) {
  setKey(kDSH_Key_savedStar, 3);
  ShopLayer* s = open(kShopCode_ruby);
  buy(s, 0);
  // Counted after the press, so the shop's own request is included and its removal must take away
  // exactly one.
  std::size_t before = InAppDelegator::sharedInstance()->pending();
  s->removeFromParent();
  tp.step();
  EXPECT_EQ(InAppDelegator::sharedInstance()->pending(), before - 1);
  // A late answer carrying the right key and product must credit nothing, because the callback it
  // would have reached belonged to the removed shop.
  InAppDelegator::sharedInstance()->sendInAppData("ruby10", 1, lastPurchaseKey());
  EXPECT_EQ(key(kDSH_Key_savedStar), 3);
}

TEST_F(ShopTest, PricesShowWhatTheHostGivesAndAMissingOneStaysEmpty) {
  // Leaves ruby50 out, the fourth product asked for, so the fourth label must be empty without
  // shifting the $9.99 of ruby100 into its place.
  priceAnswer = R"({"ruby10":"$0.99","ruby20":"$1.99","ruby30":"$2.99","ruby100":"$9.99"})";
  ShopLayer* s = open(kShopCode_ruby);
  std::vector<std::string> shown;
  for (pf::Node* row : s->rows())
    shown.push_back(dynamic_cast<pf::TrueTypeLabel*>(row->childByTag(1))->string());
  EXPECT_EQ(shown, (std::vector<std::string>{"$0.99", "$1.99", "$2.99", "", "$9.99"}));
  EXPECT_EQ(hostCallsOf("getPrice"),
            std::vector<std::string>{"getPrice|ruby10/ruby20/ruby30/ruby50/ruby100"});
}

TEST_F(ShopTest, NoPricesOrPricesThatAreNotTextLeaveTheLabelsEmpty) {
  // A bare number, an array, and an object whose values are a number, a null and another object;
  // the last also lacks ruby50 and ruby100.
  for (const char* answer : {"0", "[\"$1\"]", R"({"ruby10":5,"ruby20":null,"ruby30":{"a":1}})"}) {
    priceAnswer = answer;
    ShopLayer* s = open(kShopCode_ruby);
    for (pf::Node* row : s->rows())
      EXPECT_EQ(dynamic_cast<pf::TrueTypeLabel*>(row->childByTag(1))->string(), "") << answer;
    s->removeFromParent();
  }
}

TEST_F(ShopTest, ExactlyTenRubiesBuyTheFirstGoldAndNineAskForRubies) {
  // The first gold row takes 10 rubies for 15000 gold, so 7 gold becomes 15007 and no ruby is
  // left.
  setKey(kDSH_Key_savedStar, 10);
  setKey(kDSH_Key_savedGold, 7);
  ShopLayer* s = open(kShopCode_gold);
  buy(s, 0);
  EXPECT_EQ(key(kDSH_Key_savedStar), 0);
  EXPECT_EQ(key(kDSH_Key_savedGold), 15007);
  EXPECT_EQ(reports(), std::vector<std::string>{"gold15000"});

  setKey(kDSH_Key_savedStar, 9);
  buy(s, 0);
  EXPECT_EQ(key(kDSH_Key_savedStar), 9);
  EXPECT_EQ(dialogs(), std::vector<std::string>{
                           "addSingleDialog|error|You do not have enough rubies for this purchase.|Ok|2"});
  // In a dialog with a single button, 0 is Ok, unlike the two-button dialogs where it is Cancel.
  // The same layer then turns to the ruby tab instead of opening a second shop.
  s->alertAction(2, 0);
  EXPECT_EQ(s->tab(), kShopCode_ruby);
  EXPECT_EQ(s->rows().size(), 5u);
}

TEST_F(ShopTest, ExactlyAThousandGoldBuyOneBrushAndLessAsksForGold) {
  setKey(kDSH_Key_savedGold, 1000);
  ShopLayer* s = open(kShopCode_brush);
  buy(s, 0);
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
  EXPECT_EQ(owner.brushes, std::vector<int>{1});
  // The purse is empty now, so the owner must get no second brush, and the report checked at the
  // end stays a single one.
  buy(s, 0);
  EXPECT_EQ(owner.brushes, std::vector<int>{1});
  EXPECT_EQ(dialogs(), std::vector<std::string>{
                           "addSingleDialog|error|You do not have enough gold for this purchase.|Ok|1"});
  s->alertAction(1, 0);
  EXPECT_EQ(s->tab(), kShopCode_gold);
  EXPECT_EQ(reports(), std::vector<std::string>{"brush1"});
}

TEST_F(ShopTest, TheSpecialRowsGoOnceBoughtAndBrushesStillSell) {
  // The sum of the three purchases below, so the final balance of 0 checks their prices together.
  setKey(kDSH_Key_savedGold, 300000 + 60000 + 4500);
  ShopLayer* s = open(kShopCode_brush);
  EXPECT_EQ(rowKinds(s), (std::vector<std::string>{"15", "16", "17", "18", "19"}));
  buy(s, 3);
  EXPECT_TRUE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_isBoughtInfinityBrush));
  EXPECT_EQ(rowKinds(s), (std::vector<std::string>{"15", "16", "17", "19"}));
  // The rows close up: the one with tag 19 moves from index 4 to index 3, to y 110.
  EXPECT_FLOAT_EQ(s->rows()[3]->position().y, 305 - 65 * 3);
  // The same index now presses the ad removal, because the infinity brush row has gone.
  buy(s, 3);
  EXPECT_TRUE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_isRemovedAd));
  EXPECT_EQ(hostCallsOf("hideAdmob").size(), 1u);
  EXPECT_EQ(owner.calls, 1);
  EXPECT_EQ(rowKinds(s), (std::vector<std::string>{"15", "16", "17"}));
  buy(s, 1);
  EXPECT_EQ(owner.brushes, std::vector<int>{5});
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
  // Sorted order, not the order of buying: the brushes bought last come first because '5' sorts
  // before 'I'.
  EXPECT_EQ(reports(), (std::vector<std::string>{"brush5", "brushInf", "removeAD"}));
}

// Stands for the stage info panel under the shop: it would take every touch that reached it.
struct PanelBehind : pf::TouchHandler {
  int began = 0;
  bool touchBegan(pf::Touch&) override {
    ++began;
    return true;
  }
};

TEST_F(ShopTest, NothingBehindTheOpenShopTakesATouchAndItsSlidesIgnoreButtons) {
  PanelBehind panel;
  // The handler is a local object, so it has to be taken off again before the test returns, as the
  // last line does.
  tp.director().touches().add(&panel, -160, false);
  setKey(kDSH_Key_savedGold, 5000);
  // Built by hand because open() waits out the slide-in, and the next press has to fall within it.
  ShopLayer* s = ShopLayer::create(kShopCode_brush, &owner, pf::sel(&Owner::called), nullptr);
  scene->addChild(s, 10);
  s->setBrushReceiver(&owner, static_cast<BuyBrushSelector>(&Owner::buyBrush));
  tp.step();
  // Calls menuAction directly, so the layer itself must refuse. The 5000 gold would pay for the
  // brush, which rules out the price as the reason.
  s->menuAction(s->rowMenu(0)->children().front());  // still sliding in
  EXPECT_EQ(owner.brushes, std::vector<int>{});
  tp.stepSeconds(0.9);
  // A drag and a tap in the corner; were either let through, the panel would count it.
  tp.drag({160, 100}, {40, 100}, 5);
  tp.tap({5, 5});
  EXPECT_EQ(panel.began, 0);
  tapNode(s->closeMenu()->children().front());
  EXPECT_FALSE(s->isAccepting());
  s->menuAction(s->rowMenu(0)->children().front());  // sliding out
  EXPECT_EQ(owner.brushes, std::vector<int>{});
  // Closing takes the layer out of the scene, so this reference keeps it alive for the parent()
  // check.
  pf::Ref<ShopLayer> keep = s;
  tp.stepSeconds(0.9);
  EXPECT_EQ(s->parent(), nullptr);
  tp.director().touches().remove(&panel);
}

}  // namespace
