// The 24-hour rule of friend messages: a brush request or invitation to a friend is remembered for
// 86400 seconds of the game server's clock. The history is kept in the save store as a chain of
// numbered slots, oldest first (keys "fmhen", "fmhi%d", "fmht%d", "fmhal%d"), and reloaded at the
// next start. The manager asks the server for "timestamp" (again, with a growing pause, while the
// answer fails), then counts seconds on its own clock and tells its owner when an entry expires.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "platform/scene/node.h"

// One history entry.
class FBMHistory : public pf::Node {
 public:
  static FBMHistory* create(int slot, const std::string& friendID, int sentTime, int nextSlot);
  int slot = 0;
  std::string friendID;
  int sentTime = 0;  // server seconds
  int nextSlot = 0;  // 0: the last entry
};

// Which slot numbers are taken; hands out the lowest free one.
class SavePointFinder : public pf::Node {
 public:
  static SavePointFinder* create();
  void markUsed(int slot);  // moves lowestFree on when it took that slot
  void markFree(int slot);  // lowestFree comes back down to a freed lower slot
  bool isUsed(int slot) const;
  int lowestFree() const { return lowestFree_; }

 private:
  std::map<int, bool> usedSlots;
  int lowestFree_ = 1;
};

using FBMFriendSelector = void (pf::Object::*)(const std::string& friendID);
using FBMReadySelector = void (pf::Object::*)();

class FBMessageManager : public pf::Node {
 public:
  static constexpr int kKeepSeconds = 86400;
  static constexpr float kFirstRetrySeconds = 2;
  static constexpr float kLongestRetrySeconds = 64;

  // Autoreleased. The owner's members are held without a reference; the owner adds the manager
  // as its child, so it goes with the owner.
  static FBMessageManager* create(pf::Object* target, FBMFriendSelector expired, FBMFriendSelector added,
                                  FBMReadySelector ready);
  bool myInit(pf::Object* target, FBMFriendSelector expired, FBMFriendSelector added, FBMReadySelector ready);
  ~FBMessageManager() override;

  void loadServerTime();
  void brambleGetServerTime(nlohmann::json reply) const;
  // Records a message sent now to a friend (a valid id, once the server time is known).
  void addHistory(const std::string& friendID);
  void timeFlow(float dt);

  bool isReady() const { return serverTime != -1; }
  int getServerTime() const { return serverTime; }
  const std::vector<pf::Ref<FBMHistory>>& historyArray() const { return history_; }
  FBMHistory* firstHistory() const { return history_.empty() ? nullptr : history_.front().get(); }
  SavePointFinder* pointFinder() const { return pointFinder_; }
  float nextRetrySeconds() const { return retrySeconds_; }

 private:
  void takeServerTime(const nlohmann::json& reply);
  void retryServerTime(float dt);
  void finalInit();
  void loadHistory();

  DataStorageHub* hub_ = nullptr;
  SavePointFinder* pointFinder_ = nullptr;  // a child
  std::vector<pf::Ref<FBMHistory>> history_;
  int serverTime = -1;
  float retrySeconds_ = kFirstRetrySeconds;
  pf::Object* target_ = nullptr;
  FBMFriendSelector expiredSelector_ = nullptr;
  FBMFriendSelector addedSelector_ = nullptr;
  FBMReadySelector readySelector_ = nullptr;
};
