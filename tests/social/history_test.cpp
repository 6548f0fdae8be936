// Tests social/fb_message_manager.h: the friend-message history on the game server's clock, its
// stored chain of slots across restarts, and the retried "timestamp".
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/save_data.h"
#include "game_server.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/scene/node.h"
#include "social/fb_message_manager.h"
#include "social_fixture.h"

namespace {

constexpr int S = 1800000000;  // the server's time when a manager starts

// The chapter scene's part: what the manager tells it.
struct Owner : pf::Object {
  std::vector<std::string> expired, added;
  int ready = 0;
  void onExpired(const std::string& id) { expired.push_back(id); }
  void onAdded(const std::string& id) { added.push_back(id); }
  void onReady() { ++ready; }
  void forget() {
    expired.clear();
    added.clear();
    ready = 0;
  }
};

// One stored history entry. Slots count from 1, and a next of 0 ends the chain.
struct Slot {
  int slot;
  std::string friendID;
  int sent;
  int next;
};

DataStorageHub* hub() {
  return DataStorageHub::sharedInstance();
}

// Writes straight to the store and not through the manager, so a test can set up chains that
// addHistory would not build, such as loops or old entries in the middle. Slots that are not
// listed keep what they held.
void storeHistory(int head, const std::vector<Slot>& slots) {
  hub()->setIntegerForKey(kDSH_Key_fmHistoryHead, head);
  for (const Slot& s : slots) {
    hub()->setStringForKey(kDSH_Key_fmHistoryFriendId, s.slot, s.friendID);
    hub()->setIntegerForKey(kDSH_Key_fmHistoryTime, s.slot, s.sent);
    hub()->setIntegerForKey(kDSH_Key_fmHistoryNext, s.slot, s.next);
  }
}

// The stored chain from key "fmhen", slot by slot (at most 20 steps).
std::vector<int> storedChain() {
  std::vector<int> out;
  // The limit matters when the stored chain is a loop: the walk then ends with 20 entries, and the
  // comparison fails instead of the test hanging.
  for (int slot = hub()->getIntegerForKey(kDSH_Key_fmHistoryHead); slot > 0 && out.size() < 20;
       slot = hub()->getIntegerForKey(kDSH_Key_fmHistoryNext, slot))
    out.push_back(slot);
  return out;
}

// Tests follow one pattern: store a chain, start a manager against a server time, then compare the
// manager's list with the stored chain. The two are read separately because a change can reach one
// and miss the other.
class History : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    ASSERT_TRUE(server.start());
    server.setTime(S);
    pf::settings::set(pf::settings::kServerBase, server.base());
    pf::settings::set(pf::settings::kServerTimeout, "30");
    ASSERT_TRUE(
        Bramble::get()->setup("corvane", pf::settings::get(pf::settings::kSecretKey), kSocialClass, 5));
    // A known player: one command, one request (no identity renewal first).
    server.addAccount("u7", "1600000000");
    // The id and the time string match the account just added to the server. The request counts in
    // the retry test depend on no other request being sent first.
    Bramble::get()->setAuID("u7");
    Bramble::get()->setCTime("1600000000");
    SaveData::sharedObject()->createJSON();  // this test's own, empty save
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();
  }
  // The manager goes first, so a late answer finds no listener. Held answers are then released and
  // the shared Bramble is drained before the server stops, which leaves no command pending for the
  // next test.
  void TearDown() override {
    if (manager) scene->removeChild(manager);
    server.release();
    tp.stepUntil([] { return Bramble::get()->pendingCount() == 0; }, 20000);
    server.stop();
  }

  // A manager as the chapter scene makes it; true once it is ready.
  bool start() {
    // Removing the former manager lets a test call start() several times in a row, each time
    // loading the store afresh.
    if (manager) scene->removeChild(manager);
    manager = FBMessageManager::create(&owner, static_cast<FBMFriendSelector>(&Owner::onExpired),
                                       static_cast<FBMFriendSelector>(&Owner::onAdded),
                                       static_cast<FBMReadySelector>(&Owner::onReady));
    scene->addChild(manager);
    return tp.stepUntil([&] { return manager->isReady(); }, 20000);
  }
  // The next start of the game: the save is read again from its file.
  void restart(int serverTime) {
    // Only what was written to the save file survives this step. The caller still has to call
    // start(); the pointer is cleared so that start() does not remove the same manager twice.
    if (manager) scene->removeChild(manager);
    manager = nullptr;
    owner.forget();
    SaveData::sharedObject()->createJSON();
    server.setTime(serverTime);
  }
  // The slots in the manager's own order, to set beside storedChain(), which reads the store.
  std::vector<int> listedSlots() const {
    std::vector<int> out;
    for (const auto& h : manager->historyArray()) out.push_back(h->slot);
    return out;
  }
  // Sixty frames make one second, which is one step of the manager's clock.
  void tick() { tp.step(60); }

  // Takes the same secret key that SetUp passes to Bramble, so that both ends work with one key.
  qvtest::GameServer server{pf::settings::get(pf::settings::kSecretKey)};
  pf::Scene* scene = nullptr;
  FBMessageManager* manager = nullptr;  // a child of the scene
  Owner owner;
};

TEST_F(History, AnEmptyHistoryWritesNothingAndTheFirstMessageTakesSlotOne) {
  ASSERT_TRUE(start());
  EXPECT_EQ(owner.ready, 1);
  EXPECT_EQ(manager->getServerTime(), S);
  EXPECT_TRUE(manager->historyArray().empty());
  // SetUp begins with an empty save and no file, so a file here could only come from a needless
  // write during the load.
  EXPECT_FALSE(std::filesystem::exists(SaveData::filePath())) << "a load of nothing stores nothing";
  manager->addHistory("1001");
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 1);
  EXPECT_EQ(hub()->getStringForKey(kDSH_Key_fmHistoryFriendId, 1), "1001");
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryTime, 1), S);
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryNext, 1), 0);
  EXPECT_EQ(owner.added, std::vector<std::string>{"1001"});
}

TEST_F(History, ALoadKeepsAnEntryUpTo86399SecondsOld) {
  struct Row {
    const char* name;
    int age;  // seconds since the message at the load
    bool kept;
  } rows[] = {{"sent this second", 0, true}, {"86399 s ago", 86399, true}, {"86400 s ago", 86400, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row overwrites slot 1 and the head, so nothing carries over from the row before.
    storeHistory(1, {{1, "1001", S - r.age, 0}});
    ASSERT_TRUE(start());
    EXPECT_EQ(listedSlots(), r.kept ? std::vector<int>{1} : std::vector<int>{});
    // An entry dropped at the load must leave the store as well, so the head goes back to 0.
    EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), r.kept ? 1 : 0);
  }
}

// The two limits differ by a second: a load drops an entry that is 86400 s old, while the running
// clock waits until it is older than that. This entry is 86399 s old at the load, 86400 after the
// first tick and 86401 after the second, when it goes.
TEST_F(History, TheClockExpiresAnEntryOnTheFirstTickPast86400Seconds) {
  storeHistory(1, {{1, "1001", S - 86399, 0}});
  ASSERT_TRUE(start());
  tick();
  ASSERT_EQ(manager->getServerTime(), S + 1);
  EXPECT_TRUE(owner.expired.empty()) << "86400 s old: not yet";
  // 59 frames and then 1 pin the tick to the sixtieth frame, so a clock that ran early would show.
  tp.step(59);
  EXPECT_EQ(manager->getServerTime(), S + 1) << "one tick a second";
  tp.step(1);
  EXPECT_EQ(manager->getServerTime(), S + 2);
  EXPECT_EQ(owner.expired, std::vector<std::string>{"1001"});
  EXPECT_TRUE(manager->historyArray().empty());
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 0);
}

// All three are 86401 s old at the second tick, yet each tick takes only the entry at the head.
// They leave on ticks two, three and four in chain order.
TEST_F(History, EntriesOfOneSecondExpireOnSuccessiveTicksOldestFirst) {
  storeHistory(1, {{1, "1001", S - 86399, 2}, {2, "1002", S - 86399, 3}, {3, "1003", S - 86399, 0}});
  ASSERT_TRUE(start());
  tick();
  EXPECT_TRUE(owner.expired.empty());
  std::vector<std::string> expected;
  for (const char* id : {"1001", "1002", "1003"}) {
    tick();
    expected.push_back(id);
    EXPECT_EQ(owner.expired, expected);
  }
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 0);
}

TEST_F(History, AnExpiredSlotIsHandedOutAgainAndLinkedAfterTheNewest) {
  storeHistory(1, {{1, "1001", S - 86399, 2}, {2, "1002", S, 0}});
  ASSERT_TRUE(start());
  tick();
  tick();
  ASSERT_EQ(owner.expired, std::vector<std::string>{"1001"});
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 2);
  manager->addHistory("1003");
  // Slot 1 became free when its entry expired. The new message takes it but belongs at the end, so
  // slot 2 now points to 1: chain order is order of sending, not slot number.
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryNext, 2), 1);
  EXPECT_EQ(hub()->getStringForKey(kDSH_Key_fmHistoryFriendId, 1), "1003");
  // Two ticks have passed since the load, so the message carries the manager's running time and
  // not the time it started with.
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryTime, 1), S + 2);
  EXPECT_EQ(storedChain(), (std::vector<int>{2, 1}));
}

TEST_F(History, DroppedOldEntriesLeaveAChainOfTheKeptOnes) {
  // The ages are 90000, 86400 and 86399 s, so only slot 3 is young enough to stay. Slots 1 and 2
  // become free, and the next message takes 1.
  storeHistory(1, {{1, "1001", S - 90000, 2}, {2, "1002", S - 86400, 3}, {3, "1003", S - 86399, 0}});
  ASSERT_TRUE(start());
  EXPECT_EQ(listedSlots(), std::vector<int>{3});
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 3);
  manager->addHistory("1004");
  EXPECT_EQ(hub()->getStringForKey(kDSH_Key_fmHistoryFriendId, 1), "1004");
  EXPECT_EQ(storedChain(), (std::vector<int>{3, 1}));
}

TEST_F(History, AnOldEntryInTheMiddleIsUnlinkedSoItsSlotCutsNothingLater) {
  // A server clock that stepped back once left an old entry between two recent ones.
  storeHistory(1, {{1, "1001", S - 10, 2}, {2, "1002", S - 90000, 3}, {3, "1003", S - 5, 0}});
  ASSERT_TRUE(start());
  EXPECT_EQ(listedSlots(), (std::vector<int>{1, 3}));
  // Slot 1 has to be stored again with 3 as its next. If it still pointed to 2, the new message in
  // slot 2, whose next is 0, would end the chain there and slot 3 would be lost at the following
  // load.
  EXPECT_EQ(storedChain(), (std::vector<int>{1, 3}));
  manager->addHistory("1004");  // takes the dropped slot 2
  EXPECT_EQ(hub()->getStringForKey(kDSH_Key_fmHistoryFriendId, 2), "1004");
  EXPECT_EQ(storedChain(), (std::vector<int>{1, 3, 2}));
}

// A stored chain that never reaches 0, with the slots that should remain after the load.
struct CycleCase {
  const char* name;
  int head;
  std::vector<Slot> slots;
  std::vector<int> kept;
};
void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << c.name;
}

class CyclicHistory : public History, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CyclicHistory, EachStoredSlotIsVisitedOnceAndTheChainIsRewritten) {
  const CycleCase& c = GetParam();
  storeHistory(c.head, c.slots);
  ASSERT_TRUE(start());
  EXPECT_EQ(listedSlots(), c.kept);
  // The stored chain must end again. With the loop still in place the walk would return 20 slots
  // and not match.
  EXPECT_EQ(storedChain(), c.kept);
  manager->addHistory("2001");
  std::vector<int> after = storedChain();
  // One message adds exactly one slot, at the end. After the case where both slots are dropped,
  // the new message is the whole chain.
  ASSERT_EQ(after.size(), c.kept.size() + 1);
  EXPECT_EQ(hub()->getStringForKey(kDSH_Key_fmHistoryFriendId, after.back()), "2001");
}

// In the loop back to the middle the links run 1, 2, 3, 2. The load stops when it meets slot 2
// again, keeps all three entries, and slot 3 becomes the end.
INSTANTIATE_TEST_SUITE_P(
    History, CyclicHistory,
    ::testing::Values(
        CycleCase{"TwoSlotsPointingAtEachOther", 1, {{1, "1001", S - 10, 2}, {2, "1002", S - 5, 1}}, {1, 2}},
        CycleCase{"ASlotPointingAtItself", 1, {{1, "1001", S - 10, 1}}, {1}},
        CycleCase{"ALoopBackToTheMiddle",
                  1,
                  {{1, "1001", S - 10, 2}, {2, "1002", S - 9, 3}, {3, "1003", S - 8, 2}},
                  {1, 2, 3}},
        CycleCase{"ALoopThroughDroppedSlots", 1, {{1, "1001", S - 90000, 2}, {2, "1002", S - 90000, 1}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, TwentyFourHoursHoldAcrossARestart) {
  ASSERT_TRUE(start());
  manager->addHistory("1001");
  restart(S + 86399);
  ASSERT_TRUE(start());
  ASSERT_EQ(manager->historyArray().size(), 1u);
  EXPECT_EQ(manager->historyArray()[0]->friendID, "1001");
  // The time of sending is stored as it was; a load does not renew it, so the 24 hours count from
  // the message and not from the restart.
  EXPECT_EQ(manager->historyArray()[0]->sentTime, S);
  restart(S + 86400);
  ASSERT_TRUE(start());
  EXPECT_TRUE(manager->historyArray().empty());
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 0);
  // A further restart at the same time reads the save again, so the head of 0 and the free slot 1
  // must come from the file and not from memory.
  restart(S + 86400);
  ASSERT_TRUE(start());
  manager->addHistory("1002");
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 1) << "slot 1 is free again";
}

TEST_F(History, AFailedTimestampIsAskedAgainAfterAGrowingPause) {
  // The first two requests get these answers, an unreadable body and a 502 with an empty one. The
  // third falls through to the server's normal reply.
  server.queue(qvtest::Scripted().raw("garbage"));
  server.queue(qvtest::Scripted().status(502).raw(""));
  // Built by hand because start() would wait until the manager is ready and step past the pauses
  // under test.
  manager = FBMessageManager::create(&owner, static_cast<FBMFriendSelector>(&Owner::onExpired),
                                     static_cast<FBMFriendSelector>(&Owner::onAdded),
                                     static_cast<FBMReadySelector>(&Owner::onReady));
  scene->addChild(manager);
  // The value is the pause after the current one. Reading 4 means that the first failure has been
  // handled and the 2 s pause has begun, so the 120 frames count from here.
  ASSERT_TRUE(tp.stepUntil([&] { return manager->nextRetrySeconds() == 4; }, 20000));
  EXPECT_EQ(server.requestCount(), 1u);
  tp.step(119);
  EXPECT_EQ(server.requestCount(), 1u) << "not before 2 s";
  tp.step(1);
  // The request leaves the game's frames and reaches the server in real time, so the test waits
  // for it there before it steps on.
  ASSERT_TRUE(server.waitForRequests(2));
  ASSERT_TRUE(tp.stepUntil([&] { return manager->nextRetrySeconds() == 8; }, 20000));
  // 239 frames and then 1 make 240, which is the 4 s pause at 60 frames a second.
  tp.step(239);
  EXPECT_EQ(server.requestCount(), 2u) << "not before 4 s";
  tp.step(1);
  ASSERT_TRUE(tp.stepUntil([&] { return manager->isReady(); }, 20000));
  EXPECT_EQ(server.requestCount(), 3u);
  EXPECT_EQ(owner.ready, 1);
  EXPECT_EQ(manager->getServerTime(), S);
}

TEST_F(History, ANoteBeforeTheServerTimeOrForAnIdThatIsNotValidIsNotStored) {
  server.queue(qvtest::Scripted().hold());
  manager = FBMessageManager::create(&owner, static_cast<FBMFriendSelector>(&Owner::onExpired),
                                     static_cast<FBMFriendSelector>(&Owner::onAdded),
                                     static_cast<FBMReadySelector>(&Owner::onReady));
  scene->addChild(manager);
  // The held answer leaves the manager without a server time. The message must be dropped and not
  // kept for later, as the empty lists after the manager is ready show.
  manager->addHistory("1001");
  ASSERT_TRUE(server.waitForRequests(1));
  server.release();
  ASSERT_TRUE(tp.stepUntil([&] { return manager->isReady(); }, 20000));
  // The manager has its time by now, so only the check of the id can turn these away.
  for (const char* id : {"", "../1", "1 2"}) manager->addHistory(id);
  EXPECT_TRUE(owner.added.empty());
  EXPECT_EQ(hub()->getIntegerForKey(kDSH_Key_fmHistoryHead), 0);
  EXPECT_TRUE(manager->historyArray().empty());
}

TEST_F(History, AManagerFreedBeforeTheAnswerHearsNothing) {
  server.queue(qvtest::Scripted().hold());
  manager = FBMessageManager::create(&owner, static_cast<FBMFriendSelector>(&Owner::onExpired),
                                     static_cast<FBMFriendSelector>(&Owner::onAdded),
                                     static_cast<FBMReadySelector>(&Owner::onReady));
  scene->addChild(manager);
  // The removal must come while an answer is outstanding, so the request has to reach the server
  // first.
  ASSERT_TRUE(server.waitForRequests(1));
  scene->removeChild(manager);  // the chapter scene leaves
  manager = nullptr;
  tp.step();
  server.release();
  // Once nothing is pending, the answer has been dealt with. Without this wait the check below
  // could pass only because the answer was late.
  ASSERT_TRUE(tp.stepUntil([] { return Bramble::get()->pendingCount() == 0; }, 20000));
  EXPECT_EQ(owner.ready, 0);
}

}  // namespace
