// Tests stages/chapter_setting.h: the social panel: the login and its first reward, the friends'
// cells with their daily buttons, sending a brush request and accepting a received one.
#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chapter_fixture.h"
#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "social/cpi_reward_layer.h"
#include "social/fb_connector.h"
#include "social/fb_message_manager.h"
#include "stages/chapter_setting.h"
#include "ui/nv_table_view.h"

using nlohmann::json;

namespace {

// A score holds two numbers, split at 100000: 300012 is shown as 3 and 12, and 5 as 0 and 5. The
// tests use -1 for a friend who does not play, shown as 0 and 0.
json friendScore(const char* id, const char* name, int score) {
  return {{"user", {{"id", id}, {"name", name}}}, {"score", score}};
}

json friendRequest(const char* id, const char* fromId, const char* fromName, const char* when) {
  return {{"id", id}, {"from", {{"id", fromId}, {"name", fromName}}}, {"created_time", when}};
}

class SocialPanel : public ChapterTest {
 protected:
  // Cells carry the friend's or the request's id in cellText, so a row is found whatever its
  // place. A null list gives null, as does an id without a cell.
  NVTableViewCell* cellOf(NVTableView* list, const std::string& text) {
    if (list)
      for (NVTableViewCell* c : list->cells())
        if (c->cellText == text) return c;
    return nullptr;
  }
  // The tagged child is the menu, and a tap needs the item in it, so callers go on with
  // children().at(0). Null stands for a cell without a button or for no cell.
  pf::Node* buttonOf(NVTableViewCell* cell) {
    return cell ? cell->childByTag(ChapterSetting::kCellButtonTag) : nullptr;
  }
  // The texts of a cell's labels, in the order they were added.
  static std::vector<std::string> labelsOf(pf::Node* cell) {
    std::vector<std::string> out;
    for (pf::Node* c : cell->children()) {
      // Both label classes go into one list, so a test can compare a cell's whole text at once.
      // Children of other kinds, such as the button, are passed over.
      if (auto* b = dynamic_cast<pf::BitmapLabel*>(c)) out.push_back(b->string());
      if (auto* t = dynamic_cast<pf::TrueTypeLabel*>(c)) out.push_back(t->string());
    }
    return out;
  }
  CpiRewardLayer* rewardPopup() {
    auto found = childrenOf<CpiRewardLayer>(scene);
    return found.empty() ? nullptr : found.back();
  }
  // A message to a friend recorded this long before the server's time now.
  void messagedBefore(int slot, const std::string& friendId, int secondsAgo, int next) {
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    // The history is a chain through slots: the head names the first, each record the next, and 0
    // ends it. Just slot 1 sets the head, so a chain built here has to begin there. For ann and
    // dee it runs 1, 2, 0.
    if (slot == 1) hub->setIntegerForKey(kDSH_Key_fmHistoryHead, 1);
    hub->setStringForKey(kDSH_Key_fmHistoryFriendId, slot, friendId);
    hub->setIntegerForKey(kDSH_Key_fmHistoryTime, slot, static_cast<int>(kServerNow) - secondsAgo);
    hub->setIntegerForKey(kDSH_Key_fmHistoryNext, slot, next);
  }
};

TEST_F(SocialPanel, TheFirstLoginFromTheButtonPaysFiveBrushesOnceAndForAll) {
  // Two brushes with 360 on the timer. The reward makes 2 + 5 = 7, and since that is not below
  // five, the timer goes to -1.
  brushes(2, 360);
  ASSERT_NE(openChapterSelect(), nullptr);
  ASSERT_NE(scene->loginButton(), nullptr);
  tapNode(scene->loginButton()->children().at(0));
  EXPECT_EQ(hostCallsOf("fb_login").size(), 1u);
  EXPECT_TRUE(scene->loadingIndicator()->isVisible());
  answerLogin({{"error", 0}, {"user", {{"id", "me"}, {"name", "Mia"}}}});

  CpiRewardLayer* popup = rewardPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->kind(), "facebook");
  EXPECT_EQ(popup->amount(), "5");
  EXPECT_EQ(key(kDSH_Key_brushCount), 7);
  // The count is kept twice, in the stored key and in RaziDodeData. Both have to move together,
  // and checking one would miss a copy left behind.
  EXPECT_EQ(RaziDodeData::sharedInstance()->brushCount, 7);
  EXPECT_EQ(key(kDSH_Key_brushTime), -1);
  EXPECT_EQ(RaziDodeData::sharedInstance()->brushTime, -1);
  EXPECT_TRUE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_firstLoginDone));
  EXPECT_EQ(scene->loginButton(), nullptr);
  EXPECT_EQ(FBConnector::get()->loginUserID, "me");
  ASSERT_NE(scene->messageManager(), nullptr);
  settle();
  EXPECT_EQ(server->logs(), std::vector<json>{json({{"log", "login"}, {"category", "facebook"}})});

  tp.step(10);
  tapNode(popup->menu()->children().at(0));
  tp.step(10);
  EXPECT_EQ(rewardPopup(), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushCount), 7);

  // Another account's first login, later: nothing more.
  FBConnector::get()->logout();
  ASSERT_NE(openChapterSelect(), nullptr);
  ASSERT_NE(scene->loginButton(), nullptr);
  tapNode(scene->loginButton()->children().at(0));
  answerLogin({{"error", 0}, {"user", {{"id", "other"}, {"name", "Oz"}}}});
  // The flag for the first login is stored without an account's id, so "other" gets nothing and
  // the count stays 7 instead of going to 12.
  EXPECT_EQ(rewardPopup(), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushCount), 7);
}

TEST_F(SocialPanel, TheSilentLoginOfALinkedAccountGivesNoReward) {
  linkAccount("me");
  ASSERT_NE(openChapterSelect(), nullptr);
  EXPECT_EQ(scene->loginButton(), nullptr);
  // With an account linked the scene asks for the login itself on opening, so the call is there
  // without a tap.
  EXPECT_EQ(hostCallsOf("fb_login").size(), 1u);
  answerLogin({{"error", 0}, {"user", {{"id", "me"}, {"name", "Mia"}}}});
  EXPECT_EQ(rewardPopup(), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushCount), 2);
  // The silent login does not set the flag, so it does not use up the reward either.
  EXPECT_FALSE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_firstLoginDone));
  EXPECT_NE(scene->messageManager(), nullptr);

  // Logged in during this run: the next visit logs in no more.
  ASSERT_NE(openChapterSelect(), nullptr);
  // The calls are counted over both visits, so a second login would show as 2.
  EXPECT_EQ(hostCallsOf("fb_login").size(), 1u);
  EXPECT_NE(scene->messageManager(), nullptr);
}

TEST_F(SocialPanel, AFailedLoginShowsTheErrorAndLetsThePlayerTryAgain) {
  ASSERT_NE(openChapterSelect(), nullptr);
  tapNode(scene->loginButton()->children().at(0));
  pf::Node* item = scene->loginButton()->children().at(0);
  // The button is disabled while the host's answer is outstanding, which keeps a second tap from
  // starting another login. The failed answer has to enable it again.
  EXPECT_FALSE(scene->loginButton()->isEnabled());
  answerLogin({{"error", 1}});
  EXPECT_TRUE(scene->errorText()->isVisible());
  EXPECT_TRUE(scene->loginButton()->isEnabled());
  EXPECT_EQ(rewardPopup(), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushCount), 2);
  tapNode(item);
  EXPECT_EQ(hostCallsOf("fb_login").size(), 2u);
}

TEST_F(SocialPanel, FriendCellsShowADailyButtonThatComesBackWhenTheDayIsOver) {
  messagedBefore(1, "ann", 86400 - 2, 2);  // its 24 hours end in 3 seconds
  messagedBefore(2, "dee", 86400 - 2, 0);
  ASSERT_NE(openChapterSelect(), nullptr);
  logInFromTheButton();
  // Ranks follow the order of this answer, not the scores: Bob with -1 comes out as 3 and Cy with
  // 5 as 4.
  answerList("fb_getscores",
             {friendScore("me", "Mia", 300012), friendScore("ann", "Ann", 200100),
              friendScore("bob", "Bob", -1), friendScore("cy", "Cy", 5), friendScore("dee", "Dee", -1)});
  EXPECT_FALSE(scene->loadingIndicator()->isVisible());
  NVTableView* list = scene->friendsList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->position(), (pf::Point{55, 4}));

  struct Cell {
    const char* id;
    // 0 is no button, 1 an invitation to a friend who does not play, 2 a brush request to one who
    // does. Ann plays but has 0, because her message is less than a day old. The player's own cell
    // has 0 too.
    t_ButtonCode code;
    const char* picture;  // "" for none
    std::vector<std::string> labels;
  } cells[] = {
      {"me", 0, "", {"1", "Mia", "3", "12"}},
      {"ann", 0, "", {"2", "Ann", "2", "100"}},
      {"bob", 1, "fb_menu_invite_normal.png", {"3", "Bob", "0", "0"}},
      {"cy", 2, "fb_menu_with_normal.png", {"4", "Cy", "0", "5"}},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.id);
    NVTableViewCell* cell = cellOf(list, c.id);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(fileOf(cell), "facebook_user_data_case.png");
    EXPECT_EQ(cell->buttonCode, c.code);
    EXPECT_EQ(buttonPicture(cell), c.picture);
    if (*c.picture) {
      EXPECT_EQ(buttonOf(cell)->position(), (pf::Point{53, 66}));
    }
    EXPECT_EQ(labelsOf(cell), c.labels);
  }

  // The day of the two messaged friends ends: their buttons come back with the other pictures.
  tp.stepSeconds(5);
  // The five seconds pass the end of the day for both records, and the open list changes without a
  // new visit. The code then follows from the score: Ann's 200100 gives 2, Dee's -1 gives 1.
  NVTableViewCell* ann = cellOf(list, "ann");
  EXPECT_EQ(ann->buttonCode, 2);
  EXPECT_EQ(buttonPicture(ann), "fb_menu_with.png");
  ASSERT_NE(buttonOf(ann), nullptr);
  EXPECT_EQ(buttonOf(ann)->position(), (pf::Point{53, 60}));
  EXPECT_EQ(cellOf(list, "me")->buttonCode, 0);
  NVTableViewCell* dee = cellOf(list, "dee");
  ASSERT_NE(dee, nullptr);
  EXPECT_EQ(dee->buttonCode, 1);
  EXPECT_EQ(buttonPicture(dee), "fb_menu_invite.png");
}

TEST_F(SocialPanel, ASentRequestAndAnAcceptedOneEachGiveABrushTheFifthFillsTheTimer) {
  // The count goes 3, 4, 5 through this test, which shows the timer's boundary: 360 is left alone
  // at 4 and becomes -1 at 5.
  brushes(3, 360);
  // With the flag set the login pays nothing. Otherwise its five brushes would turn the 3 into 8
  // before the first request.
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_firstLoginDone, true);
  ASSERT_NE(openChapterSelect(), nullptr);
  logInFromTheButton();
  answerList("fb_getscores", {friendScore("me", "Mia", 100), friendScore("cy", "Cy", 5)});
  answerList("fb_getrequest", {friendRequest("r1", "ann", "Ann", "2026-12-20T10:00:00+0000")});
  ASSERT_TRUE(scene->requestsButton()->isVisible());

  // A brush request to a friend who plays.
  NVTableViewCell* cy = cellOf(scene->friendsList(), "cy");
  ASSERT_NE(buttonOf(cy), nullptr);
  tapNode(buttonOf(cy)->children().at(0));
  auto sent = hostCallsOf("fb_sendRequest");
  ASSERT_EQ(sent.size(), 1u);
  // Searching backwards from position 0 can match just at the start, so this checks the beginning
  // of the call and leaves the part after the last bar open.
  EXPECT_EQ(sent[0].rfind("fb_sendRequest|cy|Mia has sent you a BRUSH.|with|", 0), 0u);
  answerSingle("fb_sendRequest", {{"error", 0}});
  // The button goes once the host reports success. The record added to the history is what holds
  // back another message to Cy for a day.
  EXPECT_EQ(cy->buttonCode, 0);
  EXPECT_EQ(buttonOf(cy), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushCount), 4);
  EXPECT_EQ(RaziDodeData::sharedInstance()->brushCount, 4);
  EXPECT_EQ(key(kDSH_Key_brushTime), 360);
  EXPECT_EQ(scene->touchBlocker(), nullptr);
  ASSERT_EQ(scene->messageManager()->historyArray().size(), 1u);
  EXPECT_EQ(scene->messageManager()->historyArray()[0]->friendID, "cy");
  settle();
  EXPECT_EQ(server->logs().back(), json({{"log", "with"}, {"category", "facebook"}}));

  // The received request, accepted from the requests list.
  tapNode(scene->requestsButton()->children().at(0));
  EXPECT_TRUE(scene->requestsList()->isVisible());
  EXPECT_FALSE(scene->friendsList()->isVisible());
  NVTableViewCell* r1 = cellOf(scene->requestsList(), "r1");
  ASSERT_NE(r1, nullptr);
  // The time is cut to its date: "2026-12-20T10:00:00+0000" leaves "2026-12-20".
  EXPECT_EQ(labelsOf(r1), (std::vector<std::string>{"1", "Ann", "2026-12-20"}));
  EXPECT_EQ(buttonPicture(r1), "fb_menu_reception_normal.png");
  EXPECT_EQ(buttonOf(r1)->position(), (pf::Point{53, 62}));
  tapNode(buttonOf(r1)->children().at(0));
  ASSERT_EQ(hostCallsOf("fb_removeRequest").size(), 1u);
  EXPECT_EQ(hostCallsOf("fb_removeRequest")[0].rfind("fb_removeRequest|r1|", 0), 0u);
  // Touches are blocked between the tap and the host's answer, so the same request cannot be
  // tapped again while its removal is under way.
  EXPECT_NE(scene->touchBlocker(), nullptr);
  answerSingle("fb_removeRequest", {{"error", 0}});
  EXPECT_EQ(key(kDSH_Key_brushCount), 5);
  EXPECT_EQ(key(kDSH_Key_brushTime), -1);
  EXPECT_EQ(RaziDodeData::sharedInstance()->brushTime, -1);
  EXPECT_EQ(scene->touchBlocker(), nullptr);
  // One fetch came after the login and one after the accept. The list is already empty although
  // the second fetch has not been answered.
  EXPECT_EQ(hostCallsOf("fb_getrequest").size(), 2u);
  EXPECT_TRUE(scene->requestsList()->cells().empty());
}

TEST_F(SocialPanel, AFailedSendOrAcceptChangesNothing) {
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_firstLoginDone, true);
  ASSERT_NE(openChapterSelect(), nullptr);
  logInFromTheButton();
  answerList("fb_getscores", {friendScore("cy", "Cy", 5)});
  answerList("fb_getrequest", {friendRequest("r1", "ann", "Ann", "2026-12-20T10:00:00+0000")});
  NVTableViewCell* cy = cellOf(scene->friendsList(), "cy");
  tapNode(buttonOf(cy)->children().at(0));
  answerSingle("fb_sendRequest", {{"error", 3}});
  EXPECT_EQ(cy->buttonCode, 2);
  tapNode(scene->requestsButton()->children().at(0));
  tapNode(buttonOf(cellOf(scene->requestsList(), "r1"))->children().at(0));
  answerSingle("fb_removeRequest", {{"error", 3}});
  EXPECT_EQ(scene->touchBlocker(), nullptr);
  EXPECT_EQ(key(kDSH_Key_brushCount), 2);
  // No second fetch: a failed accept leaves r1 in the list with touches free again, so the player
  // can retry.
  EXPECT_EQ(hostCallsOf("fb_getrequest").size(), 1u);
  EXPECT_NE(cellOf(scene->requestsList(), "r1"), nullptr);
}

TEST_F(SocialPanel, FriendsWithoutAWholeScoreAreLeftOutOfTheList) {
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_firstLoginDone, true);
  ASSERT_NE(openChapterSelect(), nullptr);
  logInFromTheButton();
  json asText = friendScore("eve", "Eve", 0);
  asText["score"] = "12";
  json tooLarge = friendScore("fay", "Fay", 0);
  // 9000000000 is a whole number but does not fit a 32-bit int, so the friend is left out rather
  // than listed with a cut-down score.
  tooLarge["score"] = 9000000000LL;
  json missing = {{"user", {{"id", "gus"}, {"name", "Gus"}}}};
  answerList("fb_getscores", {asText, friendScore("cy", "Cy", 5), tooLarge, missing});
  ASSERT_NE(scene->friendsList(), nullptr);
  ASSERT_EQ(scene->friendsList()->cells().size(), 1u);
  EXPECT_EQ(scene->friendsList()->cells()[0]->cellText, "cy");
  // Cy is second in the answer but ranked 1, so friends left out do not use up a rank.
  EXPECT_EQ(labelsOf(scene->friendsList()->cells()[0]), (std::vector<std::string>{"1", "Cy", "0", "5"}));
}

// A seed after which the first draw of lrand48 is, or is not, a multiple of ten.
long seedWhoseFirstDrawEndsInZero(bool zero) {
  // A seed fixes the draws that follow it, so a fitting one can be searched for. The search itself
  // uses up the draw, so the caller has to pass the result to srand48 again. 0 would mean that
  // none of the 999 seeds fits.
  for (long seed = 1; seed < 1000; ++seed) {
    srand48(seed);
    if ((lrand48() % 10 == 0) == zero) return seed;
  }
  return 0;
}

TEST_F(SocialPanel, AFriendWhoDoesNotPlayGetsAnInvitationOneTimeInTenElseABrushRequest) {
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_firstLoginDone, true);
  ASSERT_NE(openChapterSelect(), nullptr);
  logInFromTheButton();
  answerList("fb_getscores", {friendScore("bob", "Bob", -1), friendScore("dee", "Dee", -1)});
  NVTableViewCell* bob = cellOf(scene->friendsList(), "bob");
  NVTableViewCell* dee = cellOf(scene->friendsList(), "dee");
  ASSERT_NE(buttonOf(bob), nullptr);
  ASSERT_NE(buttonOf(dee), nullptr);

  // Seeding comes right before the tap, so that the draw made for the tap is the first one. A
  // multiple of ten leads to the invitation, another number to a brush request.
  srand48(seedWhoseFirstDrawEndsInZero(true));
  tapNode(buttonOf(bob)->children().at(0));
  auto invites = hostCallsOf("fb_sendInvite");
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites[0].rfind("fb_sendInvite|bob|Tindrel|Play now!|||", 0), 0u);
  EXPECT_TRUE(hostCallsOf("fb_sendRequest").empty());

  srand48(seedWhoseFirstDrawEndsInZero(false));
  tapNode(buttonOf(dee)->children().at(0));
  // Still the 1 from Bob's tap: Dee's tap sent a brush request instead of an invitation, not both.
  EXPECT_EQ(hostCallsOf("fb_sendInvite").size(), 1u);
  auto requests = hostCallsOf("fb_sendRequest");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("fb_sendRequest|dee|Mia has sent you a BRUSH.|with|", 0), 0u);
  settle();
  // Each tap logs "invite"; the brush request in place of an invitation logs "with" too (the
  // batches may arrive in either order).
  std::vector<std::string> logs;
  for (const json& l : server->logs()) logs.push_back(l.value("category", "") + "/" + l.value("log", ""));
  std::sort(logs.begin(), logs.end());
  EXPECT_EQ(logs, (std::vector<std::string>{"facebook/invite", "facebook/invite", "facebook/with"}));
}

}  // namespace
