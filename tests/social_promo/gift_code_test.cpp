// social/gift_code_layer.h: the typed code, "usegiftcode" on the loopback server, the result
// codes, the stored reward and its popup.
#include <string>
#include <vector>

#include "data/save_data.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "promo_fixture.h"
#include "social/cpi_reward_layer.h"
#include "social/gift_code_layer.h"
#include "ui/touch_suction.h"

using json = nlohmann::json;

namespace {

// Drives the gift code popup with taps and typed text against the loopback server, then compares
// the host's dialogs, the codes the server received and the stored balances. open() puts the popup
// on the running scene and waits out its slide-in, send() types, confirms and pumps until the
// answer is in, and rewardOf() finds the reward popup that hangs below it. Balances are set with
// stored() before the code is sent and read back with key(). Looped cases remove their popup at
// the end of a row, so the next row starts with a new one.
class GiftCode : public PromoTest {
 protected:
  // The popup as the chapter scene opens it, slid in.
  GiftCodeLayer* open() {
    // The && runs myInit() only after init() has succeeded.
    auto* l = pf::made<GiftCodeLayer>([](GiftCodeLayer& g) { return g.init() && g.myInit(); });
    EXPECT_NE(l, nullptr);
    scene->addChild(l);
    // Taps before isShown() are ignored, so the slide-in has to be over before a test touches the
    // popup.
    tp.step(31);
    EXPECT_TRUE(l->isShown());
    return l;
  }
  // Taps the field, types the text and taps OK; true once the answer came.
  bool send(GiftCodeLayer* l, const std::string& typed) {
    tapNode(l->textField());
    tp.type(typed);
    tapNode(l->okMenu()->children().front());
    return settle();
  }
  CpiRewardLayer* rewardOf(GiftCodeLayer* l) {
    // The reward popup is a child of the gift code popup, not of the scene, and is recognised by
    // its type alone.
    for (pf::Node* c : l->children())
      if (auto* r = dynamic_cast<CpiRewardLayer*>(c)) return r;
    return nullptr;
  }
  // Compares addresses without touching n, so it can be asked about a popup that has already left
  // the scene.
  bool inScene(pf::Node* n) {
    for (pf::Node* c : scene->children())
      if (c == n) return true;
    return false;
  }
  // Each entry is the call's name and arguments joined by "|"; the last one is the dialog's tag,
  // such as 2 for the hourly limit.
  std::vector<std::string> dialogs() { return hostCallsOf("addSingleDialog"); }
};

TEST_F(GiftCode, EachRefusalShowsItsTextAndLeavesThePopupOpenWithTheCode) {
  struct Row {
    const char* name;
    int resultcode;
    std::vector<std::string> dialogs;
  } rows[] = {
      {"once an hour", 870, {"addSingleDialog|error|You can only use one GIFTCODE per hour.|Ok|2"}},
      {"incorrect", 880, {"addSingleDialog|error|This is an incorrect GIFTCODE.|Ok|3"}},
      {"already used", 890, {"addSingleDialog|error|This GIFTCODE has already been used.|Ok|4"}},
      {"an unknown result", 555, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Without this, dialogs() would also return the calls of earlier rows.
    tp.host().clearCalls();
    server->addGiftCode("CODE" + std::to_string(r.resultcode), r.resultcode, 50, "gold");
    GiftCodeLayer* l = open();
    ASSERT_TRUE(send(l, "CODE" + std::to_string(r.resultcode)));
    EXPECT_EQ(dialogs(), r.dialogs);
    EXPECT_EQ(rewardOf(l), nullptr);
    EXPECT_EQ(l->overlay(), nullptr) << "the overlay goes with the answer";
    EXPECT_EQ(l->textField()->text(), "CODE" + std::to_string(r.resultcode));
    // Long enough for a popup that was closing to be gone, so finding it afterwards means that it
    // really stayed.
    tp.step(60);
    EXPECT_TRUE(inScene(l));
    // The fixture starts at 0 gold, so the 50 offered with the code must not have been credited.
    EXPECT_EQ(key(kDSH_Key_savedGold), 0);
    scene->removeChild(l);
  }
}

TEST_F(GiftCode, AFailedExchangeShowsTheConnectionText) {
  // The queued text is not JSON, so the exchange itself fails and no result code is read.
  server->queue(qvtest::Scripted().raw("not a reply"));
  GiftCodeLayer* l = open();
  ASSERT_TRUE(send(l, "ANY"));
  EXPECT_EQ(dialogs(), std::vector<std::string>{"addSingleDialog|error|Cannot connect to the server.|Ok|1"});
  EXPECT_EQ(l->overlay(), nullptr);
  EXPECT_TRUE(inScene(l));
}

TEST_F(GiftCode, ARubyCodeIsStoredOnArrivalAndItsPopupClosesTheGiftCodePopup) {
  // Starting from 7 rubies, the code's 30 make 37; the 100 gold must come through unchanged.
  stored(100, 7, 2);
  server->addGiftCode("RUBY30", 100, 30, "ruby");
  GiftCodeLayer* l = open();
  ASSERT_TRUE(send(l, "RUBY30"));
  EXPECT_EQ(server->giftCodesUsed(), std::vector<std::string>{"RUBY30"});
  CpiRewardLayer* r = rewardOf(l);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind(), "ruby");
  EXPECT_EQ(r->amount(), "30");
  EXPECT_EQ(key(kDSH_Key_savedStar), 37) << "stored before the tap";
  EXPECT_EQ(key(kDSH_Key_savedGold), 100);
  tp.step(8);
  tapNode(
      r->menu()->children().front());  // a child layer at the same priority: its button still takes the tap
  EXPECT_EQ(key(kDSH_Key_savedStar), 37) << "the tap adds nothing more";
  // The tap only starts the closing; the popup leaves the scene some frames later.
  tp.step(60);
  EXPECT_FALSE(inScene(l));
}

TEST_F(GiftCode, GoldAndBrushesGoToTheirKeysAndBrushesLeaveTheTimer) {
  struct Row {
    const char* name;
    const char* category;
    int value;
    // Balances expected after the answer, from a start of 1000 gold, 3 rubies and 4 brushes: 500
    // gold gives 1500, 6 brushes give 10, and the unknown kind changes nothing.
    int gold, rubies, brushes;
  } rows[] = {
      {"gold", "gold", 500, 1500, 3, 4},
      {"brushes", "brush", 6, 1000, 3, 10},
      {"an unknown kind", "pearl", 6, 1000, 3, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    stored(1000, 3, 4);
    std::string code = std::string("K") + r.category;
    server->addGiftCode(code, 100, r.value, r.category);
    GiftCodeLayer* l = open();
    ASSERT_TRUE(send(l, code));
    EXPECT_EQ(key(kDSH_Key_savedGold), r.gold);
    EXPECT_EQ(key(kDSH_Key_savedStar), r.rubies);
    EXPECT_EQ(key(kDSH_Key_brushCount), r.brushes);
    // The brush count is held both in the storage hub and in RaziDodeData, and a grant has to
    // update the two together.
    EXPECT_EQ(RaziDodeData::sharedInstance()->brushCount, r.brushes);
    // SetUp stored 120; receiving brushes must not restart or clear the timer.
    EXPECT_EQ(key(kDSH_Key_brushTime), 120);
    scene->removeChild(l);
  }
}

TEST_F(GiftCode, AGrantedValueIsAWholeNumberFromOneToTheKindsCap) {
  struct Row {
    const char* name;
    // Kept as json so that a row can send text, a fraction or null where a string and a whole
    // number are expected.
    json category, value;
    // Every row starts from zero, so these are the granted amounts themselves. A value above the
    // cap is refused, not cut down: 1000001 gold grants 0, not 1000000.
    int gold, rubies, brushes;
    bool popup;
  } rows[] = {
      {"gold 0", "gold", 0, 0, 0, 0, false},
      {"gold 1", "gold", 1, 1, 0, 0, true},
      {"gold at the cap", "gold", 1000000, 1000000, 0, 0, true},
      {"gold over the cap", "gold", 1000001, 0, 0, 0, false},
      {"gold negative", "gold", -50, 0, 0, 0, false},
      {"gold as text", "gold", "50", 50, 0, 0, true},
      {"gold as words", "gold", "fifty", 0, 0, 0, false},
      {"gold fractional", "gold", 2.5, 0, 0, 0, false},
      {"rubies at the cap", "ruby", 1000, 0, 1000, 0, true},
      {"rubies over the cap", "ruby", 1001, 0, 0, 0, false},
      {"brushes at the cap", "brush", 100, 0, 0, 100, true},
      {"brushes over the cap", "brush", 101, 0, 0, 0, false},
      {"no category", nullptr, 10, 0, 0, 0, false},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    stored(0, 0, 0);
    // Gives each row a code of its own: E1, E2 and so on.
    std::string code = "E" + std::to_string(++n);
    server->addGiftCodeReply(code, {{"resultcode", 100}, {"category", r.category}, {"value", r.value}});
    GiftCodeLayer* l = open();
    // True for refused values too, since it reports only that the answer arrived.
    ASSERT_TRUE(send(l, code));
    EXPECT_EQ(key(kDSH_Key_savedGold), r.gold);
    EXPECT_EQ(key(kDSH_Key_savedStar), r.rubies);
    EXPECT_EQ(key(kDSH_Key_brushCount), r.brushes);
    EXPECT_EQ(rewardOf(l) != nullptr, r.popup);
    scene->removeChild(l);
  }
}

// The gift emoji is four bytes in UTF-8 but a surrogate pair, two units, in UTF-16. After 8
// letters it fills units 9 and 10 and is sent; after 9 letters it would need unit 11, so it is
// dropped whole and 9 units go out.
TEST_F(GiftCode, TheCodeSentIsCutToTenUtf16UnitsWithoutSplittingAPair) {
  struct Row {
    const char* name;
    std::vector<std::string> pieces;  // typed one after the other
    // The bytes the server must receive. Malformed UTF-8 arrives as U+FFFD (EF BF BD), one for the
    // stray byte and one for the cut-off sequence. The literals are split before "CD" because C
    // and D are hex digits and would be read as part of the escape.
    std::string sent;
  } rows[] = {
      {"12 characters in one piece", {"ABCDEFGHIJKL"}, "ABCDEFGHIJ"},
      {"10 characters", {"ABCDEFGHIJ"}, "ABCDEFGHIJ"},
      {"typed one by one", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}, "ABCDEFGHIJ"},
      {"a pair as the 9th and 10th", {"ABCDEFGH\xF0\x9F\x8E\x81"}, "ABCDEFGH\xF0\x9F\x8E\x81"},
      {"a pair as the 10th and 11th", {"ABCDEFGHI\xF0\x9F\x8E\x81"}, "ABCDEFGHI"},
      {"a stray continuation byte",
       {"AB\x80"
        "CD"},
       "AB\xEF\xBF\xBD"
       "CD"},
      {"a cut-off sequence", {"AB\xE2\x82"}, "AB\xEF\xBF\xBD"},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GiftCodeLayer* l = open();
    tapNode(l->textField());
    // Separate type() calls show that the limit holds for the whole text, not for each piece.
    for (const std::string& p : r.pieces) tp.type(p);
    tapNode(l->okMenu()->children().front());
    ASSERT_TRUE(settle());
    ++n;
    // The server's list grows over all rows, so its size proves that this row sent exactly one
    // code, and back() is reached only when there is an entry.
    ASSERT_EQ(server->giftCodesUsed().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(server->giftCodesUsed().back(), r.sent);
    scene->removeChild(l);
  }
}

TEST_F(GiftCode, AnEmptyCodeIsNotSent) {
  GiftCodeLayer* l = open();
  tapNode(l->okMenu()->children().front());
  // An overlay here would mean that a request had been started.
  EXPECT_EQ(l->overlay(), nullptr);
  settle();
  EXPECT_TRUE(server->giftCodesUsed().empty());
  EXPECT_TRUE(inScene(l));
}

TEST_F(GiftCode, TapsDuringTheSlideInDoNothing) {
  // open() is not used because it would wait until the slide-in is over.
  auto* l = pf::made<GiftCodeLayer>([](GiftCodeLayer& g) { return g.init() && g.myInit(); });
  ASSERT_NE(l, nullptr);
  scene->addChild(l);
  tp.step(10);
  ASSERT_FALSE(l->isShown());
  // With text in the field, an OK that got through would have something to send.
  l->textField()->setText("CODE");
  tapNode(l->okMenu()->children().front());
  tapNode(l->cancelMenu()->children().front());
  // 35 frames in all, past the slide-in; had either early tap counted, the popup would now show an
  // overlay or be gone.
  tp.step(25);
  EXPECT_TRUE(l->isShown());
  EXPECT_EQ(l->overlay(), nullptr);
  EXPECT_TRUE(inScene(l));
  // The same button works once the popup is shown.
  tapNode(l->cancelMenu()->children().front());
  tp.step(40);
  EXPECT_FALSE(inScene(l));
  EXPECT_TRUE(server->giftCodesUsed().empty());
}

TEST_F(GiftCode, APopupGoneBeforeTheAnswerHearsNothing) {
  server->addGiftCode("LATE", 100, 40, "gold");
  // The server holds back this answer until release().
  server->queue(qvtest::Scripted().hold());
  GiftCodeLayer* l = open();
  tapNode(l->textField());
  tp.type("LATE");
  tapNode(l->okMenu()->children().front());
  // The request must have reached the server before the popup goes, or the test would not cover an
  // answer still under way.
  ASSERT_TRUE(server->waitForRequests(1));
  scene->removeChild(l);
  server->release();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(dialogs().empty());
  // The 40 gold is not stored either, because the popup that would have handled the answer is
  // gone.
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
}

TEST_F(GiftCode, AProcessKilledBeforeTheRewardTapKeepsTheReward) {
  stored(10, 0, 0);
  server->addGiftCode("GOLD90", 100, 90, "gold");
  GiftCodeLayer* l = open();
  ASSERT_TRUE(send(l, "GOLD90"));
  ASSERT_NE(rewardOf(l), nullptr);
  // The next start reads the save file again.
  DataStorageHub::sharedInstance()->saveData->createJSON();
  // The 10 from before plus 90, read from the file although the reward popup was never tapped.
  EXPECT_EQ(key(kDSH_Key_savedGold), 100);
}

}  // namespace
