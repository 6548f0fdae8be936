/*
 * Nothing is loaded or recorded until a usable server time arrives. That reply sets serverTime,
 * reads the stored chain, starts the one-second timeFlow and then tells the owner; from there
 * serverTime is counted up locally. history_, the slots marked in pointFinder_ and the chain in
 * hub_ describe the same entries, so code that adds or drops an entry has to keep all three in
 * step.
 */
#include "social/fb_message_manager.h"

#include <algorithm>
#include <climits>
#include <set>

#include "net/bramble.h"
#include "platform/base/log.h"
#include "social/social_text.h"

using nlohmann::json;

FBMHistory* FBMHistory::create(int slot, const std::string& friendID, int sentTime, int nextSlot) {
  auto* h = new FBMHistory;
  h->slot = slot;
  h->friendID = friendID;
  h->sentTime = sentTime;
  h->nextSlot = nextSlot;
  h->autorelease();
  return h;
}

SavePointFinder* SavePointFinder::create() {
  auto* f = new SavePointFinder;
  f->autorelease();
  return f;
}

// Taking a slot above lowestFree_ cannot move it. With 1 and 3 used, taking 2 carries it past 3 to
// 4.
void SavePointFinder::markUsed(int slot) {
  usedSlots[slot] = true;
  if (slot != lowestFree_) return;
  while (isUsed(lowestFree_)) ++lowestFree_;
}

// Slot 0 ends the chain, so a freed number of 0 or below is not handed out.
void SavePointFinder::markFree(int slot) {
  usedSlots[slot] = false;
  if (slot > 0 && slot < lowestFree_) lowestFree_ = slot;
}

bool SavePointFinder::isUsed(int slot) const {
  auto it = usedSlots.find(slot);
  return it != usedSlots.end() && it->second;
}

FBMessageManager* FBMessageManager::create(pf::Object* target, FBMFriendSelector expired,
                                           FBMFriendSelector added, FBMReadySelector ready) {
  auto* m = new FBMessageManager;
  if (!m->myInit(target, expired, added, ready)) {
    delete m;
    return nullptr;
  }
  m->autorelease();
  return m;
}

bool FBMessageManager::myInit(pf::Object* target, FBMFriendSelector expired, FBMFriendSelector added,
                              FBMReadySelector ready) {
  target_ = target;
  expiredSelector_ = expired;
  addedSelector_ = added;
  readySelector_ = ready;
  serverTime = -1;
  hub_ = DataStorageHub::sharedInstance();
  history_.clear();
  pointFinder_ = SavePointFinder::create();
  addChild(pointFinder_);
  loadServerTime();
  return true;
}

FBMessageManager::~FBMessageManager() {
  // A late "timestamp" answer must not reach a freed manager.
  Bramble::get()->removeCommand(this);
}

void FBMessageManager::loadServerTime() {
  Bramble::get()->command("timestamp", nullptr, this, commandSel(&FBMessageManager::brambleGetServerTime));
}

void FBMessageManager::brambleGetServerTime(json reply) const {
  const_cast<FBMessageManager*>(this)->takeServerTime(reply);
}

// A second answer is ignored once the time is known, since another finalInit would append the
// stored entries to history_ again.
void FBMessageManager::takeServerTime(const json& reply) {
  if (isReady()) return;
  bool ok = reply.is_object() && reply.value("state", json()) == "ok";
  auto t = reply.is_object() ? reply.find("timestamp") : reply.end();
  // The value is tested as long long before it is narrowed. The largest time accepted is
  // 2147483647 - 86400 = 2147397247, so adding kKeepSeconds to it still fits an int.
  if (ok && t != reply.end() && t->is_number_integer() && t->get<long long>() > 0 &&
      t->get<long long>() <= INT_MAX - kKeepSeconds) {
    serverTime = t->get<int>();
    finalInit();
    return;
  }
  pf::log("FBMessageManager: no server time; asking again in %g s", double(retrySeconds_));
  scheduleOnce(pf::sel(&FBMessageManager::retryServerTime), retrySeconds_);
  // The pauses run 2, 4, 8, 16, 32 and 64 seconds, then stay at 64.
  retrySeconds_ = std::min(retrySeconds_ * 2, kLongestRetrySeconds);
}

void FBMessageManager::retryServerTime(float) {
  loadServerTime();
}

// The history is loaded before the owner hears of it, so its ready member can already read
// historyArray or call addHistory.
void FBMessageManager::finalInit() {
  loadHistory();
  schedule(pf::sel(&FBMessageManager::timeFlow), 1.0f);
  if (target_ && readySelector_) (target_->*readySelector_)();
}

void FBMessageManager::loadHistory() {
  std::set<int> visited;
  for (int slot = hub_->getIntegerForKey(kDSH_Key_fmHistoryHead); slot > 0;) {
    if (!visited.insert(slot).second) {
      pf::log("FBMessageManager: the stored history comes back to slot %d; it ends there", slot);
      break;
    }
    std::string friendID = hub_->getStringForKey(kDSH_Key_fmHistoryFriendId, slot);
    int sent = hub_->getIntegerForKey(kDSH_Key_fmHistoryTime, slot);
    int next = hub_->getIntegerForKey(kDSH_Key_fmHistoryNext, slot);
    // Entries past their time are dropped here without a call to expiredSelector_. One sent at
    // 1000 is kept while serverTime is at most 87399.
    if (static_cast<long long>(sent) + kKeepSeconds - 1 >= serverTime) {
      history_.emplace_back(FBMHistory::create(slot, friendID, sent, next));
      pointFinder_->markUsed(slot);
    }
    slot = next;
  }
  // The stored chain becomes exactly what was kept, so a dropped slot handed out again cuts nothing.
  for (std::size_t i = 0; i < history_.size(); ++i) {
    // If slots 3 and 1 are kept while slot 3 still points to a dropped slot 2, its next becomes 1.
    // Links that already match are not written again.
    int next = i + 1 < history_.size() ? history_[i + 1]->slot : 0;
    if (history_[i]->nextSlot == next) continue;
    history_[i]->nextSlot = next;
    hub_->setIntegerForKey(kDSH_Key_fmHistoryNext, history_[i]->slot, next);
  }
  int head = history_.empty() ? 0 : history_.front()->slot;
  if (head != hub_->getIntegerForKey(kDSH_Key_fmHistoryHead))
    hub_->setIntegerForKey(kDSH_Key_fmHistoryHead, head);
}

// The entry joins the tail, which keeps the list oldest first because serverTime only counts up. A
// second message to the same friend gets an entry of its own.
void FBMessageManager::addHistory(const std::string& friendID) {
  if (!isReady()) {
    pf::log("FBMessageManager: no server time yet; the message to %s is not recorded", friendID.c_str());
    return;
  }
  if (!social::isValidId(friendID)) {
    pf::log("FBMessageManager: not a friend id; nothing recorded");
    return;
  }
  int slot = pointFinder_->lowestFree();
  pointFinder_->markUsed(slot);
  if (!history_.empty()) {
    history_.back()->nextSlot = slot;
    hub_->setIntegerForKey(kDSH_Key_fmHistoryNext, history_.back()->slot, slot);
  }
  hub_->setStringForKey(kDSH_Key_fmHistoryFriendId, slot, friendID);
  hub_->setIntegerForKey(kDSH_Key_fmHistoryTime, slot, serverTime);
  hub_->setIntegerForKey(kDSH_Key_fmHistoryNext, slot, 0);
  history_.emplace_back(FBMHistory::create(slot, friendID, serverTime, 0));
  // With older entries present, the old tail's link already leads to the new slot and the head
  // stays.
  if (history_.size() == 1) hub_->setIntegerForKey(kDSH_Key_fmHistoryHead, slot);
  if (target_ && addedSelector_) (target_->*addedSelector_)(friendID);
}

// Only the front is checked, as it is the oldest, and at most one entry goes per tick. An entry
// sent at 1000 goes when serverTime reaches 87401; two sent in the same second go on successive
// ticks.
void FBMessageManager::timeFlow(float) {
  ++serverTime;
  if (history_.empty() ||
      static_cast<long long>(serverTime) <= static_cast<long long>(history_.front()->sentTime) + kKeepSeconds)
    return;
  // The extra reference keeps the entry alive past the erase, so its friendID can still be passed
  // to the owner.
  pf::Ref<FBMHistory> first = history_.front();
  pointFinder_->markFree(first->slot);
  history_.erase(history_.begin());
  hub_->setIntegerForKey(kDSH_Key_fmHistoryHead, history_.empty() ? 0 : history_.front()->slot);
  if (target_ && expiredSelector_) (target_->*expiredSelector_)(first->friendID);
}
