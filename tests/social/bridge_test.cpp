// Tests social/fb_connector.h and social/fb_delegator.h: the host requests, their keyed answers,
// the login's identity and the streamed lists, against a scripted host.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "data/my_local.h"
#include "platform/base/log.h"
#include "platform/storage/user_defaults.h"
#include "social/social_text.h"
#include "social_fixture.h"

namespace {

using nlohmann::json;
using pf::HostValue;

FBConnector* fb() {
  return FBConnector::get();
}
FBDelegator* dele() {
  return FBDelegator::getInstance();
}
std::string storedUser() {
  return pf::UserDefaultStore::shared().getString("FBuserID", "absent");
}

using Bridge = SocialTest;

TEST_F(Bridge, EachRequestReachesTheHostWithItsArgumentsAndANewKeyLast) {
  pf::UserDefaultStore::shared().setString("FBuserID", "1000234");
  fb()->setup("205948516174823");
  Answers a;
  struct Row {
    const char* method;
    std::function<int()> send;
    std::vector<HostValue> before;  // the arguments before the key
  } rows[] = {
      {"fb_login", [&] { return fb()->login(&a, a.sel()); }, {}},
      {"fb_getscores",
       [&] { return fb()->getScores(&a, a.sel()); },
       {HostValue::text("205948516174823"), HostValue::text("1000234")}},
      {"fb_getrequest", [&] { return fb()->getRequests(&a, a.sel()); }, {HostValue::text("1000234")}},
      {"fb_removeRequest",
       [&] { return fb()->removeRequests("88_1000234", &a, a.sel()); },
       {HostValue::text("88_1000234")}},
      {"fb_sendRequest",
       [&] { return fb()->sendRequest("1001", "Ann has sent you a BRUSH.", "with", &a, a.sel()); },
       {HostValue::text("1001"), HostValue::text("Ann has sent you a BRUSH."), HostValue::text("with")}},
      {"fb_sendInvite",
       [&] { return fb()->sendInvite("1002", "Tindrel", "Play now!", "", "", &a, a.sel()); },
       {HostValue::text("1002"), HostValue::text("Tindrel"), HostValue::text("Play now!"),
        HostValue::text(""), HostValue::text("")}},
      {"fb_sendScore",
       [&] { return fb()->sendScore(300012, &a, a.sel()); },
       {HostValue::text("1000234"), HostValue::integer(300012)}},
  };
  int last = dele()->lastKey();
  for (Row& r : rows) {
    SCOPED_TRACE(r.method);
    int key = r.send();
    EXPECT_EQ(key, last + 1) << "a key is the last one plus one";
    last = key;
    auto calls = tp.host().callsOf(r.method);
    ASSERT_EQ(calls.size(), 1u);
    std::vector<HostValue> expected = r.before;
    expected.push_back(HostValue::integer(key));
    EXPECT_EQ(calls[0].args, expected);
    EXPECT_TRUE(dele()->getDeleSel(key));
  }
  EXPECT_EQ(dele()->pending(), 7u);
}

TEST_F(Bridge, AMethodTheHostLacksIsNotCalledAndRegistersNothing) {
  Answers a;
  tp.host().withdraw(kSocialClass, "fb_sendRequest");
  tp.host().provide(kSocialClass, "fb_sendScore", "(Ljava/lang/String;I)V");  // another signature
  int last = dele()->lastKey();
  EXPECT_EQ(fb()->sendRequest("1001", "m", "with", &a, a.sel()), 0);
  EXPECT_EQ(fb()->sendScore(5, &a, a.sel()), 0);
  EXPECT_EQ(dele()->lastKey(), last);
  EXPECT_EQ(dele()->pending(), 0u);
  EXPECT_TRUE(tp.host().callsOf("fb_sendScore").empty());
}

TEST_F(Bridge, LogoutForgetsTheAccountAndTellsTheHost) {
  fb()->setUser("1000234");
  fb()->setUserName("Ann");
  fb()->setSendPermission(true);
  fb()->logout();
  EXPECT_EQ(storedUser(), "");
  EXPECT_FALSE(fb()->isLogin());
  EXPECT_FALSE(fb()->isUsed());
  EXPECT_FALSE(pf::UserDefaultStore::shared().getBool("FBsendPermission", true));
  EXPECT_EQ(tp.host().callsOf("fb_logout").size(), 1u);
}

// What a caller is handed for each kind of single answer.
struct SingleCase {
  const char* name;
  const char* answer;
  json handed;
};
void PrintTo(const SingleCase& c, std::ostream* os) {
  *os << c.name;
}

class SingleAnswers : public SocialTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleAnswers, RemoveRequestAnswer) {
  Answers a;
  int key = fb()->removeRequests("88_1000234", &a, a.sel());
  dele()->sendFBSingleData(GetParam().answer, key);
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0], GetParam().handed);
  EXPECT_EQ(dele()->pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, SingleAnswers,
    ::testing::Values(SingleCase{"Removed", R"({"error":0})", {{"error", 0}}},
                      SingleCase{"RefusedByTheNetwork", R"({"error":1})", {{"error", 1}}},
                      SingleCase{"EmptyText", "", {{"error", -1}}},
                      SingleCase{"CutObject", R"({"error":0,"id":"10)", {{"error", -1}}},
                      SingleCase{"AnArray", "[0]", {{"error", -1}}},
                      SingleCase{"NoErrorMember", R"({"id":"1001"})", {{"error", -1}, {"id", "1001"}}},
                      SingleCase{"ErrorAsText", R"({"error":"0"})", {{"error", -1}}},
                      SingleCase{"ErrorAsFraction", R"({"error":0.5})", {{"error", -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, ARequestAnswerNamesTheFriendTheRequestWentTo) {
  Answers a;
  struct Row {
    const char* name;
    const char* answer;
    json handed;
  } rows[] = {
      {"sent", R"({"error":0,"id":"1001"})", {{"error", 0}, {"id", "1001"}}},
      {"sent, answered for another", R"({"error":0,"id":"2002"})", {{"error", 0}, {"id", "1001"}}},
      {"sent, no id", R"({"error":0})", {{"error", 0}, {"id", "1001"}}},
      {"cancelled", R"({"error":4201})", {{"error", 4201}, {"id", "1001"}}},
      {"garbled", "{\"err", {{"error", -1}, {"id", "1001"}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    a.got.clear();
    int request = fb()->sendRequest("1001", "m", "with", &a, a.sel());
    dele()->sendFBSingleData(r.answer, request);
    int invite = fb()->sendInvite("1001", "Tindrel", "Play now!", "", "", &a, a.sel());
    dele()->sendFBSingleData(r.answer, invite);
    ASSERT_EQ(a.got.size(), 2u);
    EXPECT_EQ(a.got[0], r.handed);
    EXPECT_EQ(a.got[1], r.handed);
  }
}

TEST_F(Bridge, AnAnswerCallsOnceAndNeverAfterItsTargetWithdrew) {
  Answers scene, other;
  int first = fb()->removeRequests("1", &scene, scene.sel());
  int second = fb()->removeRequests("2", &scene, scene.sel());
  int kept = fb()->removeRequests("3", &other, other.sel());
  dele()->sendFBSingleData(R"({"error":0})", first);
  dele()->sendFBSingleData(R"({"error":0})", first);
  EXPECT_EQ(scene.got.size(), 1u);
  dele()->removeTarget(&scene);
  dele()->sendFBSingleData(R"({"error":0})", second);
  EXPECT_EQ(scene.got.size(), 1u);
  EXPECT_FALSE(dele()->getDeleSel(second));
  EXPECT_TRUE(dele()->getDeleSel(kept)) << "another target's registration stays";
  for (int unknown : {0, -3, kept + 100}) dele()->sendFBSingleData(R"({"error":0})", unknown);
  EXPECT_TRUE(other.got.empty());
}

// A login answer and what it leaves of an account linked before ("1000234").
struct LoginCase {
  const char* name;
  const char* answer;
  std::string storedAfter;
  std::string nameAfter;
  int errorHanded;
};
void PrintTo(const LoginCase& c, std::ostream* os) {
  *os << c.name;
}

class LoginAnswers : public SocialTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginAnswers, OnlyASuccessWithAValidIdChangesTheIdentity) {
  const LoginCase& c = GetParam();
  fb()->setUser("1000234");
  Answers a;
  int key = fb()->login(&a, a.sel());
  dele()->sendFBLoginInfo(c.answer, key);
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0].value("error", 99), c.errorHanded);
  EXPECT_EQ(storedUser(), c.storedAfter);
  EXPECT_EQ(fb()->userName(), c.nameAfter);
  EXPECT_EQ(fb()->isLogin(), !c.nameAfter.empty());
  EXPECT_TRUE(fb()->isUsed());
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, LoginAnswers,
    ::testing::Values(
        LoginCase{"Success", R"({"error":0,"user":{"id":"1000777","name":"Ann Lee"}})", "1000777", "Ann Lee",
                  0},
        LoginCase{"FailedWithoutUser", R"({"error":1})", "1000234", "", 1},
        LoginCase{"Cancelled", R"({"error":4201,"user":{"id":"1000777","name":"Ann"}})", "1000234", "", 4201},
        LoginCase{"Empty", "", "1000234", "", -1},
        LoginCase{"Cut", R"({"error":0,"user":{"id":"1000)", "1000234", "", -1},
        LoginCase{"SuccessWithoutUser", R"({"error":0})", "1000234", "", -1},
        LoginCase{"IdLeavingThePath", R"({"error":0,"user":{"id":"../1","name":"Ann"}})", "1000234", "", -1},
        LoginCase{"IdAsNumber", R"({"error":0,"user":{"id":1000777,"name":"Ann"}})", "1000234", "", -1},
        LoginCase{
            "IdTooLong",
            R"({"error":0,"user":{"id":"12345678901234567890123456789012345678901234567890123456789012345"}})",
            "1000234", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, TheLoginNameIsMadeSafeToShow) {
  std::string han34;  // 34 three-byte characters: 102 bytes
  for (int i = 0; i < 34; ++i) han34 += "\xED\x95\x9C";
  struct Row {
    const char* name;
    std::string sent;  // as it stands in the answer's text
    std::string kept;
  } rows[] = {
      {"plain", "Ann Lee", "Ann Lee"},
      {"a format", "%s%n%d", "%s%n%d"},
      {"101 bytes", std::string(101, 'a'), std::string(100, 'a')},
      {"cut before the character that passes 100 bytes", han34, han34.substr(0, 99)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Answers a;
    int key = fb()->login(&a, a.sel());
    dele()->sendFBLoginInfo(R"({"error":0,"user":{"id":"1000777","name":")" + r.sent + "\"}}", key);
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(fb()->userName(), r.kept);
    EXPECT_EQ(a.got[0]["user"]["name"], r.kept);
  }
  // A byte that is not UTF-8 makes the whole answer unreadable: a failed login.
  fb()->setUserName("");
  Answers a;
  dele()->sendFBLoginInfo("{\"error\":0,\"user\":{\"id\":\"1000888\",\"name\":\"An\xFFn\"}}",
                          fb()->login(&a, a.sel()));
  EXPECT_EQ(a.got.at(0)["error"], -1);
  EXPECT_EQ(storedUser(), "1000777");
  EXPECT_EQ(social::safeName("An\xFFn"), "An\xEF\xBF\xBDn");
}

TEST_F(Bridge, ALoginAnswerNobodyWaitsForChangesNoIdentity) {
  fb()->setUser("1000234");
  Answers scene;
  int key = fb()->login(&scene, scene.sel());
  dele()->removeTarget(&scene);
  dele()->sendFBLoginInfo(R"({"error":0,"user":{"id":"1000777","name":"Ann"}})", key);
  dele()->sendFBLoginInfo(R"({"error":1})", key + 50);
  EXPECT_TRUE(scene.got.empty());
  EXPECT_EQ(storedUser(), "1000234");
  EXPECT_FALSE(fb()->isLogin());
}

TEST_F(Bridge, ALinkedAccountOutlivesTheRunButTheLoginDoesNot) {
  Answers a;
  dele()->sendFBLoginInfo(R"({"error":0,"user":{"id":"1000777","name":"Ann"}})", fb()->login(&a, a.sel()));
  fb()->setSendPermission(true);
  ASSERT_TRUE(fb()->isLogin());
  fb()->myInit();  // the next start
  EXPECT_TRUE(fb()->isUsed());
  EXPECT_EQ(fb()->userID(), "1000777");
  EXPECT_FALSE(fb()->isLogin());
  EXPECT_TRUE(fb()->sendPermission());
  fb()->setUser("");
  fb()->myInit();
  EXPECT_FALSE(fb()->sendPermission()) << "no permission without a linked account";
}

// ---- streamed lists

json scorePiece(const std::string& id, const std::string& name, int score) {
  return {{"user", {{"id", id}, {"name", name}}}, {"score", score}};
}

TEST_F(Bridge, AListArrivesWholeAtItsEndInArrivalOrder) {
  Answers a;
  int key = fb()->getScores(&a, a.sel());
  dele()->sendFBArrayData("start", key);
  for (const json& p : {scorePiece("3", "C", 30), scorePiece("1", "A", 10), scorePiece("2", "B", -1)})
    dele()->sendFBArrayData(p.dump(), key);
  EXPECT_TRUE(a.got.empty()) << "nothing before the end";
  dele()->sendFBArrayData("end", key);
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0],
            json::array({scorePiece("3", "C", 30), scorePiece("1", "A", 10), scorePiece("2", "B", -1)}));
  EXPECT_EQ(dele()->bufferedLists(), 0u);
  EXPECT_EQ(dele()->pending(), 0u);

  Answers empty;
  int k2 = fb()->getRequests(&empty, empty.sel());
  dele()->sendFBArrayData("start", k2);
  dele()->sendFBArrayData("end", k2);
  ASSERT_EQ(empty.got.size(), 1u);
  EXPECT_EQ(empty.got[0], json::array());
}

TEST_F(Bridge, TwoListsInterleavedUnknownKeysAndPiecesOutOfPlace) {
  Answers scores, requests;
  int s = fb()->getScores(&scores, scores.sel());
  int r = fb()->getRequests(&requests, requests.sel());
  json req = {
      {"id", "88_1001"}, {"from", {{"id", "1001"}, {"name", "A"}}}, {"created_time", "2026-12-27T10:00"}};
  dele()->sendFBArrayData(scorePiece("9", "early", 1).dump(), s);  // before its start
  dele()->sendFBArrayData("start", r);
  dele()->sendFBArrayData("start", s);
  dele()->sendFBArrayData(scorePiece("1", "A", 10).dump(), s);
  dele()->sendFBArrayData(req.dump(), r);
  dele()->sendFBArrayData(scorePiece("5", "stray", 5).dump(), s + r + 40);  // nobody's key
  dele()->sendFBArrayData("start", s + r + 41);                             // nobody's key
  dele()->sendFBArrayData(scorePiece("2", "B", 20).dump(), s);
  EXPECT_EQ(dele()->bufferedLists(), 2u) << "no list for a key nobody waits for";
  dele()->sendFBArrayData("end", s);
  dele()->sendFBArrayData(scorePiece("3", "late", 3).dump(), s);  // after its end
  dele()->sendFBArrayData("end", r);
  ASSERT_EQ(scores.got.size(), 1u);
  EXPECT_EQ(scores.got[0], json::array({scorePiece("1", "A", 10), scorePiece("2", "B", 20)}));
  ASSERT_EQ(requests.got.size(), 1u);
  EXPECT_EQ(requests.got[0], json::array({req}));
  EXPECT_EQ(dele()->bufferedLists(), 0u);
}

TEST_F(Bridge, AListKeepsAtMost500Pieces) {
  Answers a;
  int key = fb()->getScores(&a, a.sel());
  dele()->sendFBArrayData("start", key);
  for (int i = 1; i <= 620; ++i) dele()->sendFBArrayData(scorePiece(std::to_string(i), "F", i).dump(), key);
  dele()->sendFBArrayData("end", key);
  ASSERT_EQ(a.got.size(), 1u);
  ASSERT_EQ(a.got[0].size(), 500u);
  EXPECT_EQ(a.got[0][0]["score"], 1);
  EXPECT_EQ(a.got[0][499]["score"], 500) << "the first 500 in arrival order";
}

TEST_F(Bridge, AWithdrawnListIsFreedAndItsEndCallsNothing) {
  Answers scene;
  int key = fb()->getScores(&scene, scene.sel());
  dele()->sendFBArrayData("start", key);
  dele()->sendFBArrayData(scorePiece("1", "A", 10).dump(), key);
  dele()->removeTarget(&scene);
  dele()->sendFBArrayData(scorePiece("2", "B", 20).dump(), key);
  EXPECT_EQ(dele()->bufferedLists(), 0u);
  dele()->sendFBArrayData("end", key);
  EXPECT_TRUE(scene.got.empty());
  EXPECT_EQ(dele()->bufferedLists(), 0u);

  // A second end of a list finds nothing more to hand over.
  Answers late;
  int k2 = fb()->getRequests(&late, late.sel());
  dele()->sendFBArrayData("start", k2);
  dele()->sendFBArrayData("end", k2);
  dele()->sendFBArrayData("end", k2);  // a second end finds nothing
  EXPECT_EQ(late.got.size(), 1u);
  EXPECT_EQ(dele()->bufferedLists(), 0u);
}

// A list's key answered by a single or a login answer has nobody left to hand the list to: its
// buffer goes with the registration, whatever pieces still come.
TEST_F(Bridge, AListWhoseKeyIsAnsweredOnceLeavesNoBufferBehind) {
  for (bool login : {false, true}) {
    Answers a;
    int key = fb()->getScores(&a, a.sel());
    dele()->sendFBArrayData("start", key);
    dele()->sendFBArrayData(scorePiece("1", "A", 10).dump(), key);
    if (login)
      dele()->sendFBLoginInfo(R"({"error":1})", key);
    else
      dele()->sendFBSingleData(R"({"error":0})", key);
    ASSERT_EQ(a.got.size(), 1u) << login;
    dele()->sendFBArrayData(scorePiece("2", "B", 20).dump(), key);
    EXPECT_EQ(dele()->bufferedLists(), 0u) << login;
    dele()->sendFBArrayData("end", key);
    EXPECT_EQ(a.got.size(), 1u) << login;
  }
}

TEST_F(Bridge, PiecesWithIdsThatAreNotValidAreLeftOut) {
  Answers a;
  int key = fb()->getRequests(&a, a.sel());
  dele()->sendFBArrayData("start", key);
  const char* pieces[] = {
      R"({"id":"88_1001","from":{"id":"1001","name":"A"},"created_time":"2026-12-27T10:00:00"})",
      R"({"id":"../x","from":{"id":"1002","name":"B"}})",          // request id leaves the path
      R"({"id":"89_1003","from":{"id":"10 03","name":"C"}})",      // friend id with a space
      R"({"id":"90_1004","from":"1004"})",                         // from is not an object
      R"({"user":{"name":"no id"},"score":5})",                    // user without id
      R"("just a text")",                                          // not an object
      R"({"id":"91_1005","from":{"id":"1005","name":"E\u0000"}})"  // a name with a NUL is still a name
  };
  for (const char* p : pieces) dele()->sendFBArrayData(p, key);
  dele()->sendFBArrayData("{\"id\":\"92_1006\",\"from\":{\"id\":\"1006\",\"name\":\"F\xFF\"}}", key);
  dele()->sendFBArrayData(R"({"id":"93_1007","from":{"id":"1007","name":")" + std::string(120, 'b') + "\"}}",
                          key);
  dele()->sendFBArrayData("end", key);
  ASSERT_EQ(a.got.size(), 1u);
  ASSERT_EQ(a.got[0].size(), 3u) << "the piece with a byte that is not UTF-8 does not read";
  EXPECT_EQ(a.got[0][0]["id"], "88_1001");
  EXPECT_EQ(a.got[0][1]["id"], "91_1005");
  EXPECT_EQ(a.got[0][2]["from"]["name"], std::string(100, 'b'));
}

TEST_F(Bridge, AnswersFromAnyThreadArriveOnTheRenderingThreadInTheNextFrame) {
  Answers a;
  int login = fb()->login(&a, a.sel());
  int list = fb()->getScores(&a, a.sel());
  int single = fb()->removeRequests("1", &a, a.sel());
  std::thread host([&] {
    FBDelegator::postLoginInfo(R"({"error":0,"user":{"id":"1000777","name":"Ann"}})", login);
    FBDelegator::postArrayData("start", list);
    FBDelegator::postArrayData(scorePiece("1", "A", 10).dump(), list);
    FBDelegator::postArrayData("end", list);
    FBDelegator::postSingleData(R"({"error":0})", single);
  });
  host.join();
  EXPECT_TRUE(a.got.empty());
  EXPECT_FALSE(fb()->isLogin());
  tp.step();
  ASSERT_EQ(a.got.size(), 3u);
  EXPECT_TRUE(a.onMainThread);
  EXPECT_EQ(a.got[0]["user"]["id"], "1000777");
  EXPECT_EQ(a.got[1], json::array({scorePiece("1", "A", 10)}));
  EXPECT_EQ(a.got[2], json({{"error", 0}}));
  EXPECT_TRUE(fb()->isLogin());
}

TEST(SocialText, IdsThatMayGoIntoAnAddressOrTheSave) {
  struct Row {
    std::string id;
    bool ok;
  } rows[] = {{"1000234", true},
              {"88_1000234", true},
              {"a.b-C_9", true},
              {std::string(64, '7'), true},
              {std::string(65, '7'), false},
              {"", false},
              {"../1", false},
              {"1?type=large", false},
              {"1%2F2", false},
              {"1 2", false},
              {"\xED\x95\x9C", false}};
  for (const Row& r : rows) EXPECT_EQ(social::isValidId(r.id), r.ok) << r.id;
}

TEST(SocialText, TheBrushMessageTakesTheNameByReplacement) {
  pf::TestPlatform tp;
  std::string message = MyLocal::sharedInstance()->getLocalForKey(MyLocalKey_(75));
  ASSERT_EQ(message, "%s has sent you a BRUSH.");
  EXPECT_EQ(social::fillName(message, "Ann"), "Ann has sent you a BRUSH.");
  EXPECT_EQ(social::fillName(message, "%s%n%x"), "%s%n%x has sent you a BRUSH.");
  EXPECT_EQ(social::fillName("no place", "Ann"), "no place");
}

}  // namespace
