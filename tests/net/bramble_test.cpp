/*
 * Runs the Bramble client end to end against a loopback game server, with a fake host and a
 * platform whose frames the test steps by hand. Commands go out in batches on worker threads and
 * their replies reach a Sink during a frame step, so a typical test queues scripted answers,
 * sends, pumps frames until the sink holds enough replies, and then compares the sink with the
 * requests the server recorded. Scripted answers must be queued before the command that should
 * meet them. The client comes from Bramble::get() and is not made by the tests, so the fixture
 * sets it up again for each test and drains it afterwards.
 */
#include "net/bramble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "game_server.h"
#include "net/bramble_lib.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/host/fake_host.h"
#include "platform/storage/user_defaults.h"
#include "platform/sys/device.h"
#include "platform/sys/threads.h"
#include "platform/testing/test_platform.h"

namespace {

using nlohmann::json;
using qvtest::Scripted;

// Must be exactly 8 bytes, or setup refuses it. The server is built with the same key, so each
// side can read what the other enciphers.
constexpr const char* kKey = "abcdefgh";
// The fake host's answers are registered under this name and setup is given the same one; the two
// have to match for the client to find them.
constexpr const char* kHostClass = "com.nuvoka.lib.FBConnectorBase";
constexpr const char* kStringSig = "()Ljava/lang/String;";

// Records every reply it is handed, and the thread it came on.
struct Sink : pf::Object {
  // The recorders are mutable because onReply is const. got and threads grow together, so
  // threads[i] is the thread that delivered got[i].
  mutable std::vector<json> got;
  mutable std::vector<std::thread::id> threads;
  // Runs after the reply is stored, which lets a test act on the client from inside a delivery.
  mutable std::function<void()> onCall;
  void onReply(json j) const {
    got.push_back(std::move(j));
    threads.push_back(std::this_thread::get_id());
    if (onCall) onCall();
  }
  CommandSelector sel() const { return commandSel(&Sink::onReply); }
};

// Holds the complete object, so comparing with it also proves that the command's own param comes
// back and that nothing else was added.
json networkError(json param) {
  return {
      {"state", "error"}, {"errorMsg", "check your network state"}, {"errorCode", 1002}, {"param", param}};
}
// Unlike the network error this one carries no param, even when the command had one.
json threadError() {
  return {{"state", "error"}, {"errorMsg", "don't create thread"}, {"errorCode", 1001}};
}

pf::TestPlatform::Options quiet() {
  pf::TestPlatform::Options o;
  o.draw = false;
  return o;
}

// Steps frames until pred holds, resting between them so workers get on; bounded, so a lost
// reply fails instead of hanging.
bool pumpUntil(pf::TestPlatform& tp, const std::function<bool()>& pred) {
  // 20000 rounds with a rest of 2 ms each give a lost reply at least 40 seconds before the wait
  // gives up.
  for (int i = 0; i < 20000; ++i) {
    // The frame is stepped before the check, so at least one frame runs even when pred already
    // holds.
    tp.step();
    if (pred()) return true;
    pf::sleepMs(2);
  }
  return false;
}

// The client's surroundings for most tests: a running server, host answers for the device, and one
// sink for replies. The server starts without accounts, so the first request of a test that skips
// knownIdentity() is answered with a renewal and the batch is sent twice.
class BrambleServer : public ::testing::Test {
 protected:
  pf::TestPlatform tp{quiet()};
  // Refers into tp, so tp has to stay declared above it.
  pf::FakeHost& host = tp.host();
  qvtest::GameServer server{kKey};
  Bramble* client = Bramble::get();
  Sink sink;

  void SetUp() override {
    ASSERT_TRUE(server.start());
    pf::settings::set(pf::settings::kServerBase, server.base());
    // Long enough for a sanitizer build on a loaded machine; tests of the time-out set their own.
    pf::settings::set(pf::settings::kServerTimeout, "30");
    host.provide(kHostClass, "getUDID", kStringSig, [](auto&) { return pf::HostValue::text("device-1"); });
    // Reads deviceInfo through this at the time of the call, so a test can still change the member
    // after SetUp.
    host.provide(kHostClass, "getDeviceInfo", kStringSig,
                 [this](auto&) { return pf::HostValue::text(deviceInfo); });
    pf::setHost(&host);
    pf::setDeviceLanguage("ko");
    ASSERT_TRUE(client->setup("corvane", kKey, kHostClass, 5));
  }
  // The order matters: releasing lets held exchanges end, draining then delivers what they left
  // while the server still answers, and only then does the server stop. The fixture's sink
  // outlives this, but sinks local to a test body are already destroyed, so such a test has to
  // collect their replies itself.
  void TearDown() override {
    server.release();
    drain();
    server.stop();
  }

  void frame() { tp.step(); }
  // The leading :: is needed because this member hides the free function of the same name inside
  // the class.
  bool pumpUntil(const std::function<bool()>& pred) { return ::pumpUntil(tp, pred); }
  // Gives false when batches are still pending after the last round. It is the wait to use when no
  // callback will come, or when a surplus request or reply has to be given the time to show up.
  bool drain() {
    return pumpUntil([&] { return client->pendingCount() == 0; });
  }
  // Waits for at least n replies, so a test that must rule out surplus ones checks the exact size
  // as well.
  bool replies(const Sink& s, std::size_t n) {
    return pumpUntil([&] { return s.got.size() >= n; });
  }
  // Registers an account and gives the client the same id and creation time. The server then
  // accepts the token at once, so one command costs one request and not the two that a renewal
  // takes.
  void knownIdentity() {
    server.addAccount("u7", "1600000000");
    client->setAuID("u7");
    client->setCTime("1600000000");
  }
  // Sends a batch of one command aimed at the fixture's sink and passes on whether it could be
  // started.
  bool send(const std::string& action, json p = json::object()) {
    return client->command({CommandParam(action, std::move(p), &sink, sink.sel())});
  }

  // Ends up in the last field of the token.
  std::string deviceInfo = "Pixel 4 / 13";
};

// A null param reaches the callback as an empty object, and the server's members for the command
// are merged in beside it.
TEST_F(BrambleServer, TimestampReplyCarriesParamAndTheServerMembers) {
  knownIdentity();
  server.setTime(1712345678);
  EXPECT_TRUE(client->command("timestamp", nullptr, &sink, sink.sel()));
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0], json({{"param", json::object()}, {"state", "ok"}, {"timestamp", 1712345678}}));
  // The callback runs on the thread that steps the frames, not on the worker that made the
  // exchange.
  EXPECT_EQ(sink.threads[0], std::this_thread::get_id());
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/command/4/corvane");
  EXPECT_EQ(seen[0].userAgent, "Bramble-agent/1.0");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  // The number 5 given to setup, sent as text.
  EXPECT_EQ(seen[0].fields["appver"], "5");
}

// Each identity value that enters the token is fixed here or in SetUp, including the language and
// the device info. Changing one of them changes the expected bytes.
TEST_F(BrambleServer, BodyIsByteExactForAFixedIdentity) {
  knownIdentity();
  client->setNick("nick");
  client->setFlag("KR");
  // Enciphered with an independent DES-ECB over the zero-filled texts.
  const std::string token =
      "JUglrQcRS/VrfD6hSFaSC9rnPL6HzTpyceuu0EWW3xBNqudrdUZn3tP9L5H9JxO7hxDK02yWVOF0Yk3ZW0r0fPAyhnRCFvHM";
  const std::string command =
      "OrZ+Z0kCyuQ6HEBmzXKpHLH0jg4VbWe/v4f5nEwyfEwgTy1mRLiTukqyXCXm774Y/"
      "qlUO0Aeivgeo03fMdcbqQZZAek5o3c0zb0KzlMHdUqyUj2nRP3t7bKeA+Z3ZJo2";
  // The second command has no target, so the batch of two yields one reply.
  EXPECT_TRUE(client->command({CommandParam("timestamp", json::object(), &sink, sink.sel()),
                               CommandParam("writelog", {{"log", "ruby10"}, {"category", "buy"}})}));
  ASSERT_TRUE(replies(sink, 1));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  // The raw body is compared: '+' and '/' in the two texts go out as they stand, without
  // percent-encoding, and the body begins with '&'.
  EXPECT_EQ(seen[0].body, "&token=" + token + "&command=" + command + "&appver=5");
  EXPECT_EQ(client->getUdid(), "ZGV2aWNlLTE=");
}

// When the reply as a whole cannot be read, both callbacks of the batch get the error, each with
// the param of its own command.
TEST_F(BrambleServer, UnusableRepliesGiveEveryCallbackTheNetworkError) {
  knownIdentity();
  // A sealed reply that would be accepted as it is. The rows built from it spoil it in one way
  // each: one drops the closing '#', the other puts a zero byte in front, which leaves an empty
  // text because reading ends at the first zero byte.
  std::string good = server.seal(R"({"0":{"state":"ok"},"1":{"state":"ok"},"state":"ok"})");
  struct Row {
    const char* name;
    Scripted reply;
  } rows[] = {
      {"empty", Scripted().raw("")},
      {"no #", Scripted().raw(good.substr(0, good.size() - 1))},
      {"bad base64", Scripted().raw("not*base64#")},
      {"garbage", Scripted().raw("<html>502 Bad Gateway</html>")},
      {"cut off", Scripted().truncate()},
      {"500 with garbage", Scripted().raw("oops").status(500)},
      {"zero byte first", Scripted().raw(std::string(1, '\0') + good)},
  };
  Sink other;
  for (const Row& r : rows) {
    sink.got.clear();
    other.got.clear();
    server.queue(r.reply);
    ASSERT_TRUE(client->command({CommandParam("timestamp", json::object(), &sink, sink.sel()),
                                 CommandParam("getrequests", {{"limit", 5}}, &other, other.sel())}));
    // Draining and not waiting for one reply makes the exact counts below meaningful for both
    // sinks.
    ASSERT_TRUE(drain()) << r.name;
    ASSERT_EQ(sink.got.size(), 1u) << r.name;
    ASSERT_EQ(other.got.size(), 1u) << r.name;
    EXPECT_EQ(sink.got[0], networkError(json::object())) << r.name;
    EXPECT_EQ(other.got[0], networkError({{"limit", 5}})) << r.name;
  }
}

TEST_F(BrambleServer, ReplyTextEndsAtItsFirstZeroByte) {
  knownIdentity();
  // The length 5 is the zero byte plus the four letters of "tail"; without it the string would be
  // built only up to the zero byte and come out empty.
  server.queue(
      Scripted().raw(server.seal(R"({"0":{"state":"ok","n":1},"state":"ok"})") + std::string("\0tail", 5)));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0], json({{"n", 1}, {"param", json::object()}, {"state", "ok"}}));
}

// The session lives in the server's cookies, kept in memory by the one transfer handle.
TEST_F(BrambleServer, CookiesTheServerSetsAreSentBack) {
  knownIdentity();
  // No body is scripted, so the server's own answer is sent with the cookie added to it.
  server.queue(Scripted().setCookie("sid=s1; Path=/"));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 2));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].cookie, "");
  EXPECT_EQ(seen[1].cookie, "sid=s1");
}

// The body decides: the server's own answer is decoded although it arrives with status 500.
TEST_F(BrambleServer, HttpStatusIsNotLookedAt) {
  knownIdentity();
  server.queue(Scripted().status(500));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0]["state"], "ok");
}

// These replies can be deciphered, so they do not count as network errors. What is missing is a
// usable member "1" for the second command, whose callback therefore gets its param and nothing
// else, not even a state.
TEST_F(BrambleServer, MissingOrOddMembersHoldOnlyParam) {
  knownIdentity();
  struct Row {
    const char* name;
    Scripted reply;
  } rows[] = {
      {"member 1 missing", Scripted().send(json{{"0", {{"state", "ok"}}}, {"state", "ok"}})},
      {"member 1 not an object", Scripted().send(json{{"0", {{"state", "ok"}}}, {"1", 5}, {"state", "ok"}})},
      {"not json", Scripted().raw(server.seal("this is no json"))},
      {"json array", Scripted().raw(server.seal("[1,2,3]"))},
      // Every copy of a value recurses through its nesting, and each reply is copied to its callback.
      {"member nested a million deep",
       Scripted().raw(
           server.seal(R"({"0":{"a":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}}"))},
  };
  Sink other;
  for (const Row& r : rows) {
    // Only the second command's sink is cleared and checked; the first one simply gathers replies
    // over the rows.
    other.got.clear();
    server.queue(r.reply);
    ASSERT_TRUE(client->command({CommandParam("timestamp", json::object(), &sink, sink.sel()),
                                 CommandParam("removerequest", {{"rid", 12}}, &other, other.sel())}));
    ASSERT_TRUE(drain()) << r.name;
    ASSERT_EQ(other.got.size(), 1u) << r.name;
    EXPECT_EQ(other.got[0], json({{"param", {{"rid", 12}}}})) << r.name;
  }
}

TEST_F(BrambleServer, RemoveCommandBeforeTheReplyStillSendsButCallsNothing) {
  knownIdentity();
  server.queue(Scripted().hold());
  send("usegiftcode", {{"giftcode", "ABC"}});
  // Waits until the request has reached the server, so the withdrawal comes after the sending and
  // before the reply.
  ASSERT_TRUE(server.waitForRequests(1));
  client->removeCommand(&sink);
  server.release();
  ASSERT_TRUE(drain());
  EXPECT_TRUE(sink.got.empty());
  // Withdrawing stops the callback only; the command itself has taken effect on the server.
  EXPECT_EQ(server.giftCodesUsed(), std::vector<std::string>{"ABC"});
}

TEST_F(BrambleServer, RemoveCommandReachesTheRenewedBatch) {
  server.queue(Scripted().hold());  // a fresh identity: this reply renews it
  send("timestamp");
  ASSERT_TRUE(server.waitForRequests(1));
  client->removeCommand(&sink);
  server.release();
  ASSERT_TRUE(drain());
  EXPECT_TRUE(sink.got.empty());
  // The batch is sent again after the renewal although its only target is gone.
  EXPECT_EQ(server.requestCount(), 2u);
}

// '|' separates the token's fields, so the nick the server hands out is stored with 'l' in its
// place: "a|b" becomes "alb".
TEST_F(BrambleServer, RenewalStoresTheCleanedNickAndResendsOnce) {
  server.setNewAccount("a|b", "F1");
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  ASSERT_TRUE(drain());
  EXPECT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0]["timestamp"], 1700000000);
  EXPECT_EQ(client->getNick(), "alb");
  EXPECT_EQ(client->getFlag(), "F1");
  EXPECT_EQ(client->getAuID(), "u1");
  EXPECT_EQ(client->getCTime(), "1700000001");
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  // The nine fields in their fixed order. Between the two requests, field 0 goes from empty to
  // "u1", field 2 to "F1", field 4 to "alb" and field 7 from the default "9999" to the new
  // creation time; the others stay the same.
  EXPECT_EQ(seen[0].token, (std::vector<std::string>{"", "ZGV2aWNlLTE=", "", "ko", "", "", "android", "9999",
                                                     "Pixel 4 / 13"}));
  EXPECT_EQ(seen[1].token, (std::vector<std::string>{"u1", "ZGV2aWNlLTE=", "F1", "ko", "alb", "", "android",
                                                     "1700000001", "Pixel 4 / 13"}));
  // Only the token is made anew; the commands are re-sent unchanged.
  EXPECT_EQ(seen[0].batch, seen[1].batch);
}

TEST_F(BrambleServer, RenewalIsMadeOncePerBatchThenTheReplyIsDelivered) {
  // The answer with n=1 renews and is not delivered, and the one with n=2 is delivered although it
  // asks for a renewal too. The third is there so that a further re-send would be seen as n=3.
  for (int k = 1; k <= 3; ++k)
    server.queue(Scripted().send(json{{"tokenUpdate", "ok"},
                                      {"state", "ok"},
                                      {"auID", "u9"},
                                      {"createTime", "5"},
                                      {"0", {{"state", "ok"}, {"n", k}}}}));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  ASSERT_TRUE(drain());
  EXPECT_EQ(server.requestCount(), 2u);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0]["n"], 2);
}

// A renewal whose state is not "ok" clears the creation time and keeps the account id; without
// "isFirst" the nick and the flag stay.
TEST_F(BrambleServer, RenewalThatIsNotOkClearsTheCreationTime) {
  knownIdentity();
  client->setNick("old");
  // The failed renewal offers an id and a nick, and neither may be taken over.
  server.queue(
      Scripted().send(json{{"tokenUpdate", "ok"}, {"state", "error"}, {"auID", "x"}, {"nick", "new"}}));
  server.queue(Scripted().send(json{{"0", {{"state", "ok"}}}, {"state", "ok"}}));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  ASSERT_TRUE(drain());
  // "9999" is what getCTime() gives when no creation time is stored.
  EXPECT_EQ(client->getCTime(), "9999");
  EXPECT_EQ(client->getAuID(), "u7");
  EXPECT_EQ(client->getNick(), "old");
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  // Guards the index below; field 7 of the token is the creation time.
  ASSERT_EQ(seen[1].token.size(), 9u);
  EXPECT_EQ(seen[1].token[7], "9999");
  EXPECT_EQ(sink.got[0]["state"], "ok");
}

// Only a renewal that leaves an identity counts against the one renewal of a batch: after one
// that did not, or one that a 9999 then undid, the server's next renewal is followed by a re-send
// and every command gets its own reply. The loopback server renews a token without an identity.
struct RenewalCase {
  // Also serves as the gtest instance name, so it may hold no spaces or punctuation.
  const char* name;
  std::vector<Scripted> before;  // answers in place of the server's own, in order
  // The total the server should see, counting the first sending and each re-send.
  std::size_t requests;
  // Lets gtest print a failing case by its name rather than as raw bytes.
  friend void PrintTo(const RenewalCase& c, std::ostream* os) { *os << c.name; }
};

class BrambleRenewal : public BrambleServer, public ::testing::WithParamInterface<RenewalCase> {};

// The exact list of logs at the end shows that writelog ran once, although the batch carrying it
// was sent three or four times.
TEST_P(BrambleRenewal, EveryCommandGetsItsOwnReply) {
  server.setTime(1712345678);
  for (const Scripted& s : GetParam().before) server.queue(s);
  json log = {{"log", "stage 1"}, {"category", "game_result"}};
  ASSERT_TRUE(client->command(
      {CommandParam("timestamp", json::object(), &sink, sink.sel()), CommandParam("writelog", log)}));
  ASSERT_TRUE(replies(sink, 1));
  ASSERT_TRUE(drain());
  EXPECT_EQ(server.requestCount(), GetParam().requests);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0], json({{"param", json::object()}, {"state", "ok"}, {"timestamp", 1712345678}}));
  EXPECT_EQ(server.logs(), std::vector<json>{log});
}

INSTANTIATE_TEST_SUITE_P(BrambleServer, BrambleRenewal,
                         ::testing::Values(
                             // not ok, the server's renewal, the reply
                             RenewalCase{"RenewalNotOkThenAGoodOne",
                                         {Scripted().send(json{{"tokenUpdate", "ok"}, {"state", "error"}})},
                                         3},
                             // the server's renewal, 9999, the server's renewal again, the reply
                             RenewalCase{
                                 "RenewalThenErrorcode9999",
                                 {Scripted(), Scripted().send(json{{"state", "error"}, {"errorcode", 9999}})},
                                 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that answers every token with a renewal that leaves no identity is not asked for ever:
// three renewal answers are followed by a re-send, the fourth is delivered.
TEST_F(BrambleServer, RenewalsThatAreNeverOkEnd) {
  // Six answers are queued but four are used: the first sending and three re-sends. The spare ones
  // show that the client stops by its own limit and not because the renewals ran out.
  for (int i = 0; i < 6; ++i) server.queue(Scripted().send(json{{"tokenUpdate", "ok"}, {"state", "error"}}));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  ASSERT_TRUE(drain());
  EXPECT_EQ(server.requestCount(), 4u);
  // The delivered answer has no member "0", so only the param is left.
  EXPECT_EQ(sink.got[0], json({{"param", json::object()}}));
}

// The re-send of a reply that asks for both a renewal and a re-send is the only one: a second
// batch would reach the server as a third request.
TEST_F(BrambleServer, RenewalWithErrorcode9999ResendsOnlyOnce) {
  knownIdentity();
  server.queue(Scripted().send(json{{"tokenUpdate", "ok"},
                                    {"state", "ok"},
                                    {"auID", "u7"},
                                    {"createTime", "1600000000"},
                                    {"errorcode", 9999}}));
  server.queue(Scripted().send(json{{"0", {{"state", "ok"}, {"resultcode", 100}}}, {"state", "ok"}}));
  send("usegiftcode", {{"giftcode", "GIFT"}});
  ASSERT_TRUE(replies(sink, 1));
  // Gives a surplus re-send time to reach the server before the requests are counted.
  ASSERT_TRUE(drain());
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].batch, seen[0].batch);
  EXPECT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0]["resultcode"], 100);
}

TEST_F(BrambleServer, Errorcode9999IsResentFourTimesInARow) {
  knownIdentity();
  json stale = {{"state", "error"}, {"errorcode", 9999}};
  // One sending and four re-sends use five of the six answers; the sixth meets the next command
  // below.
  for (int i = 0; i < 6; ++i) server.queue(Scripted().send(stale));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  ASSERT_TRUE(drain());
  EXPECT_EQ(server.requestCount(), 5u);
  EXPECT_EQ(sink.got[0], json({{"param", json::object()}}));
  // The 9999 replies also clear the creation time that knownIdentity() had set.
  EXPECT_EQ(client->getCTime(), "9999");

  // Still in a row: the next 9999 is delivered at once.
  send("timestamp");
  // This is request 6: the count of 9999 replies in a row carries over from one command to the
  // next.
  ASSERT_TRUE(replies(sink, 2));
  EXPECT_EQ(server.requestCount(), 6u);

  // A delivered "ok" ends the row, so a later 9999 is re-sent again.
  server.queue(Scripted().send(json{{"0", {{"state", "ok"}}}, {"state", "ok"}}));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 3));
  server.queue(Scripted().send(stale));
  server.queue(Scripted().send(json{{"0", {{"state", "ok"}, {"n", 1}}}, {"state", "ok"}}));
  send("timestamp");
  ASSERT_TRUE(replies(sink, 4));
  // Six so far, one for the "ok" that ends the row, then two for the 9999 and its re-send.
  EXPECT_EQ(server.requestCount(), 9u);
  EXPECT_EQ(sink.got[3]["n"], 1);
}

TEST_F(BrambleServer, TwoBatchesOfOneFrameRunOneAfterTheOther) {
  knownIdentity();
  Sink other;
  server.queue(Scripted().hold());
  EXPECT_TRUE(send("timestamp"));
  EXPECT_TRUE(client->command("timestamp", nullptr, &other, other.sel()));
  // Both batches are already under way when this single frame runs, and neither may have been
  // delivered by it.
  frame();
  EXPECT_TRUE(sink.got.empty());
  EXPECT_TRUE(other.got.empty());
  ASSERT_TRUE(server.waitForRequests(1));
  // While the first exchange is held, the second worker waits for it instead of sending.
  EXPECT_FALSE(server.waitForRequests(2, 200));
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return sink.got.size() == 1 && other.got.size() == 1; }));
  EXPECT_EQ(server.maxConcurrent(), 1);
  EXPECT_EQ(sink.got[0]["state"], "ok");
  EXPECT_EQ(other.got[0]["state"], "ok");
  EXPECT_EQ(sink.threads[0], std::this_thread::get_id());
  EXPECT_EQ(other.threads[0], std::this_thread::get_id());
}

// A second setup while a worker is in its exchange (the shared state is made again) must not
// write the settings the worker reads; under ThreadSanitizer a race fails this test.
TEST_F(BrambleServer, SetupAgainWhileAnExchangeIsUnderWay) {
  knownIdentity();
  EXPECT_TRUE(send("timestamp"));
  // There is no wait after the send, so the first worker can still be running when the state is
  // made again. Its reply must arrive all the same.
  ASSERT_TRUE(client->setup("corvane", kKey, kHostClass, 5));
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0]["state"], "ok");
  EXPECT_EQ(client->getAppVersion(), 5);
}

// A batch's time-out runs from its sending: one that waits behind an exchange the server never
// answers fails when its own time is up, without being sent, while the first is still waiting.
TEST_F(BrambleServer, BatchWaitingBehindASilentExchangeEndsOnItsOwnTime) {
  knownIdentity();
  Sink behind;
  server.queue(Scripted().hold());
  EXPECT_TRUE(send("timestamp"));
  ASSERT_TRUE(server.waitForRequests(1));
  // Shortened only once the first exchange is under way. That one keeps the long limit it started
  // with, while the next batch takes the new value.
  pf::settings::set(pf::settings::kServerTimeout, "0.3");
  EXPECT_TRUE(client->command("getrequests", nullptr, &behind, behind.sel()));
  ASSERT_TRUE(replies(behind, 1));
  EXPECT_EQ(behind.got[0], networkError(json::object()));
  EXPECT_TRUE(sink.got.empty()) << "the first exchange is still held";
  EXPECT_EQ(server.requestCount(), 1u);
  server.release();
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0]["state"], "ok");
  // Releasing the first exchange must not let the batch that has already failed go out after all.
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(BrambleServer, WritelogWithoutTargetReachesTheServer) {
  knownIdentity();
  json log = {{"log", "ruby10"}, {"category", "buy"}};
  EXPECT_TRUE(client->command("writelog", &log, nullptr, nullptr));
  // Without a target there is no reply to wait for, so the pending count is the only sign that the
  // exchange is over.
  ASSERT_TRUE(drain());
  EXPECT_EQ(server.logs(), std::vector<json>{log});
}

TEST_F(BrambleServer, ThreadStartFailureCallsBackAtOnce) {
  knownIdentity();
  pf::forceThreadStartFailure(true);
  EXPECT_FALSE(send("timestamp", {{"x", 1}}));
  // Switched back before the first ASSERT, which would leave the function on failure and keep the
  // switch on for later tests.
  pf::forceThreadStartFailure(false);
  // No frame has been stepped, so the callback must have run inside command() itself.
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0], threadError());
  EXPECT_EQ(client->pendingCount(), 0u);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(BrambleServer, ResendThatCannotStartIsDeliveredByTheCompletionPass) {
  server.queue(Scripted().hold());  // a fresh identity: this reply renews it
  send("timestamp");
  ASSERT_TRUE(server.waitForRequests(1));
  // Set between the first worker's start and the release of its reply, so that only the re-send
  // meets the failure.
  pf::forceThreadStartFailure(true);
  server.release();
  // The result is kept and asserted only after the switch is back, because a failing ASSERT
  // returns at once.
  bool got = replies(sink, 1);
  pf::forceThreadStartFailure(false);
  ASSERT_TRUE(got);
  EXPECT_EQ(sink.got[0], threadError());
  // The failure arises while a reply is being handled, yet the callback still comes on the thread
  // that steps the frames.
  EXPECT_EQ(sink.threads[0], std::this_thread::get_id());
  EXPECT_EQ(server.requestCount(), 1u);
}

// Commands are keyed by their index as text, and text order puts "10" between "1" and "2". Eleven
// is the smallest batch that shows this, since up to ten commands text order and number order
// agree.
TEST_F(BrambleServer, ElevenCommandsAreDeliveredInKeyOrder) {
  knownIdentity();
  std::vector<CommandParam> batch;
  for (int i = 0; i < 11; ++i) batch.emplace_back("timestamp", json{{"i", i}}, &sink, sink.sel());
  ASSERT_TRUE(client->command(batch));
  ASSERT_TRUE(replies(sink, 11));
  std::vector<int> order;
  for (const json& j : sink.got) order.push_back(j["param"]["i"].get<int>());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(BrambleServer, TransportFailuresGiveTheNetworkError) {
  knownIdentity();
  // The oversized row sends 1 << 20 = 1048576 bytes, sixteen times this cap.
  pf::settings::set(pf::settings::kReplyCapBytes, "65536");
  pf::settings::set(pf::settings::kServerTimeout, "0.3");
  struct Row {
    const char* name;
    Scripted reply;
  } rows[] = {{"oversized", Scripted().huge(1 << 20)}, {"never answers", Scripted().hold()}};
  for (const Row& r : rows) {
    sink.got.clear();
    server.queue(r.reply);
    send("getcpilist", {{"limit", 5}});
    ASSERT_TRUE(replies(sink, 1)) << r.name;
    EXPECT_EQ(sink.got[0], networkError({{"limit", 5}})) << r.name;
  }
  EXPECT_TRUE(pf::logContains("refused"));
}

TEST_F(BrambleServer, ServerThatIsDownGivesTheNetworkError) {
  knownIdentity();
  // TearDown calls stop() again, so stopping twice has to be harmless.
  server.stop();
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0], networkError(json::object()));
}

// The sink's command is sent first and delivered first, and its callback withdraws the victim
// while the same pass still has the victim's reply to hand out.
TEST_F(BrambleServer, WithdrawalFromAnotherCallbackOfTheSameFrame) {
  knownIdentity();
  Sink victim;
  sink.onCall = [&] { client->removeCommand(&victim); };
  send("timestamp");
  client->command("timestamp", nullptr, &victim, victim.sel());
  ASSERT_TRUE(server.waitForRequests(2));
  // Both records finish before one completion pass delivers them.
  for (int i = 0; i < 5000 && client->finishedCount() < 2; ++i) pf::sleepMs(2);
  ASSERT_EQ(client->finishedCount(), 2u);
  frame();
  EXPECT_EQ(sink.got.size(), 1u);
  EXPECT_TRUE(victim.got.empty());
  EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(BrambleServer, ReplyOfAFailedTransferIsNotDecoded) {
  // A fresh identity, and a renewal that arrives whole but on a transfer that then fails.
  server.queue(Scripted()
                   .send(json{{"tokenUpdate", "ok"},
                              {"state", "ok"},
                              {"auID", "evil"},
                              {"createTime", "1"},
                              {"isFirst", true},
                              {"nick", "x"}})
                   .truncate());
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0], networkError(json::object()));
  // Had the renewal been read, the id and nick would be set here and a second request would have
  // followed.
  EXPECT_EQ(client->getAuID(), "");
  EXPECT_EQ(client->getNick(), "");
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(BrambleServer, NoTokenFieldCanHoldTheSeparator) {
  // Registered under the cleaned id, so the "ok" below shows that "u|7" goes out as "ul7".
  server.addAccount("ul7", "1600000000");
  client->setAuID("u|7");
  client->setCTime("1600000000");
  client->setFlag("f||g");
  deviceInfo = "Pix||el|";
  send("timestamp");
  ASSERT_TRUE(replies(sink, 1));
  EXPECT_EQ(sink.got[0]["state"], "ok");
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  // Each '|' turns into one 'l', so "f||g" becomes "fllg" and "Pix||el|" becomes "Pixllell". The
  // token still splits into nine fields; one separator let through would shift those after it.
  EXPECT_EQ(seen[0].token, (std::vector<std::string>{"ul7", "ZGV2aWNlLTE=", "fllg", "ko", "", "", "android",
                                                     "1600000000", "Pixllell"}));
}

TEST_F(BrambleServer, TheSevenCommandsAgainstTheServerFixture) {
  knownIdentity();
  // The three pushed requests meet different ends: 1 is listed and kept, 2 is listed and removed
  // by autoremove, and 3 is left out by the category filter and removed by its rid.
  server.addPushedRequest(
      {{"rid", 1}, {"category", "update"}, {"userdata", {{"version", 6}}}, {"sender", {{"name", "a"}}}});
  server.addPushedRequest(
      {{"rid", 2}, {"category", "cpievent"}, {"userdata", json::object()}, {"sender", {{"name", "b"}}}});
  server.addPushedRequest(
      {{"rid", 3}, {"category", "housead"}, {"userdata", json::object()}, {"sender", {{"name", "c"}}}});
  server.setCpiList(json::array({{{"id", "app1"}, {"title", "App"}, {"reward", "true"}}}), true);
  server.addGiftCode("WELCOME", 100, 30, "ruby");
  // Sized once up front, because the batch keeps pointers to the elements and growing the vector
  // would move them.
  std::vector<Sink> sinks(7);
  std::vector<CommandParam> batch = {
      {"timestamp", json::object()},
      {"getrequests", {{"limit", 5}, {"category", {"update", "cpievent"}}, {"autoremove", {"cpievent"}}}},
      {"getcpilist", {{"limit", 5}}},
      {"addcpievent", {{"aid", "app1"}}},
      {"usegiftcode", {{"giftcode", "WELCOME"}}},
      {"removerequest", {{"rid", 3}}},
      {"writelog", {{"log", "stage 1"}, {"category", "game_result"}}},
  };
  for (std::size_t i = 0; i < batch.size(); ++i) {
    batch[i].target = &sinks[i];
    batch[i].selector = sinks[i].sel();
  }
  ASSERT_TRUE(client->command(batch));
  // Waiting for the last sink is enough: the batch is delivered in key order, so the other six
  // have had their replies by then.
  ASSERT_TRUE(pumpUntil([&] { return sinks[6].got.size() == 1; }));
  for (const Sink& s : sinks) ASSERT_EQ(s.got.size(), 1u);
  EXPECT_EQ(sinks[0].got[0]["timestamp"], 1700000000);
  // A reference into the sink's first reply, valid as long as that sink receives nothing more.
  const json& list = sinks[1].got[0]["list"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["rid"], 1);
  EXPECT_EQ(list[1]["rid"], 2);
  EXPECT_EQ(sinks[2].got[0]["reward"], true);
  EXPECT_EQ(sinks[2].got[0]["list"][0]["id"], "app1");
  EXPECT_EQ(server.cpiEvents(), std::vector<std::string>{"app1"});
  EXPECT_EQ(sinks[4].got[0]["resultcode"], 100);
  EXPECT_EQ(sinks[4].got[0]["value"], 30);
  EXPECT_EQ(sinks[4].got[0]["category"], "ruby");
  for (const Sink& s : sinks) EXPECT_EQ(s.got[0]["state"], "ok");
  // The cpievent was removed on delivery and rid 3 on request; the update stays.
  auto left = server.pushedRequests();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["rid"], 1);
  EXPECT_EQ(server.logs(), std::vector<json>{batch[6].param});

  // A used code is refused the second time.
  client->command("usegiftcode", &batch[4].param, &sinks[4], sinks[4].sel());
  ASSERT_TRUE(replies(sinks[4], 2));
  EXPECT_EQ(sinks[4].got[1]["resultcode"], 880);
}

// After a setup with a key that is not 8 bytes (as before any setup) commands are refused with an
// error object, whatever an earlier setup held.
TEST(BrambleSetup, CommandsWithoutAGoodSetupAreRefused) {
  pf::UserDefaultStore::shared().useMemory();
  Bramble* client = Bramble::get();
  Sink sink;
  json refused = {{"state", "error"}, {"errorMsg", "client not set up"}, {"errorCode", 1003}};
  // Lengths of 0, 7 and 9 bytes. Each round begins with a good setup, so the refused one has to
  // undo it and not merely return false.
  for (const char* key : {"", "seven77", "ninechars"}) {
    ASSERT_TRUE(client->setup("corvane", kKey, kHostClass, 5));
    EXPECT_FALSE(client->setup("corvane", key, kHostClass, 5)) << key;
    EXPECT_FALSE(client->isSetUp());
  }
  EXPECT_FALSE(client->command("timestamp", nullptr, &sink, sink.sel()));
  EXPECT_FALSE(client->command({CommandParam("timestamp", json::object(), &sink, sink.sel())}));
  // Both forms of command() call back at once, with no frame stepped and no server running.
  ASSERT_EQ(sink.got.size(), 2u);
  EXPECT_EQ(sink.got[0], refused);
  EXPECT_EQ(sink.got[1], refused);
  EXPECT_EQ(client->pendingCount(), 0u);
  // A refused key must not show up in the log either.
  for (const std::string& line : pf::logLines()) {
    EXPECT_EQ(line.find("seven77"), std::string::npos);
    EXPECT_EQ(line.find("ninechars"), std::string::npos);
  }
}

// The first half reads the values the client gives with no identity stored and a host that offers
// nothing; the second half shows that setup still succeeds with such a host and leaves the UDID
// empty.
TEST(BrambleSetup, IdentityDefaultsAndAMissingHost) {
  pf::UserDefaultStore::shared().useMemory();
  pf::FakeHost host;
  pf::setHost(&host);
  Bramble* client = Bramble::get();
  EXPECT_EQ(client->getCTime(), "9999");
  EXPECT_EQ(client->getLanguage(), "en");
  EXPECT_EQ(client->getAuID(), "");
  EXPECT_EQ(client->getDeviceInfo(), "unknown");
  EXPECT_EQ(client->getDeviceID(), "");
  EXPECT_EQ(client->getPlatform(), "android");
  EXPECT_EQ(client->getBrambleVersion(), "4");
  // Set before the setup that follows, after which the language is "ja" in place of the default
  // "en".
  pf::setDeviceLanguage("ja");
  ASSERT_TRUE(client->setup("corvane", kKey, kHostClass, 5));
  EXPECT_EQ(client->getLanguage(), "ja");
  EXPECT_EQ(client->getAppVersion(), 5);
  EXPECT_EQ(client->getUdid(), "");
}

}  // namespace

// Over https the peer must prove itself: a self-signed server is refused before any request.
TEST(BrambleTls, UnverifiedPeerIsRefused) {
  pf::TestPlatform tp{quiet()};
  std::string dir = tp.writablePath();
  // Makes a key and a self-signed certificate in the platform's writable directory. The openssl
  // command has to be on the PATH; its output is discarded, so a failure shows only in the exit
  // status.
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + dir +
                    "key.pem -out " + dir + "cert.pem >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  qvtest::GameServer server(kKey, dir + "cert.pem", dir + "key.pem");
  ASSERT_TRUE(server.start());
  pf::settings::set(pf::settings::kServerBase, server.base());
  Bramble* client = Bramble::get();
  ASSERT_TRUE(client->setup("corvane", kKey, kHostClass, 5));
  Sink sink;
  client->command("timestamp", nullptr, &sink, sink.sel());
  // The free function is used here because this test has no fixture.
  ASSERT_TRUE(pumpUntil(tp, [&] { return !sink.got.empty(); }));
  EXPECT_EQ(sink.got[0], networkError(json::object()));
  // The refusal happens in the handshake, so not even the token has left the client.
  EXPECT_EQ(server.requestCount(), 0u);
  server.stop();
}
