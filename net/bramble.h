// The game-server client. Callers hand it commands (name, parameters, optional callback); one call
// becomes one batch, sent as one POST by a detached worker, and each command's reply reaches its
// callback on the rendering thread from the per-frame completion pass. The client also keeps the
// player's server identity in the user-default store and sends an identity token with each batch.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"

// A command's callback: a const member of the target taking the reply object.
using CommandSelector = void (pf::Object::*)(nlohmann::json) const;

// commandSel(&Title::onRequests) turns a member of a class derived from pf::Object into a selector.
template <class T>
CommandSelector commandSel(void (T::*m)(nlohmann::json) const) {
  return static_cast<CommandSelector>(m);
}

struct CommandParam {
  std::string action;
  nlohmann::json param = nlohmann::json::object();
  pf::Object* target = nullptr;
  CommandSelector selector = nullptr;

  CommandParam(std::string action, nlohmann::json param = nlohmann::json::object(),
               pf::Object* target = nullptr, CommandSelector selector = nullptr);
};

// The next request number.
struct AutoIncrease {
  static int cnt;
};

class Bramble : public pf::Object {
 public:
  struct CommandType {
    pf::Object* target = nullptr;
    CommandSelector selector = nullptr;
    std::string paramStr;
    std::string action;
  };
  // Identity renewals asked for by the answers to one batch of commands, re-sends included.
  struct Renewals {
    int inForce = 0;  // renewals whose identity is still the one in use
    int answers = 0;  // renewal answers of any kind
  };
  // One request record (one POST).
  struct CommandsType {
    std::map<std::string, CommandType> commands;
    std::string commandStr;
    Bramble* caller = nullptr;
    std::string reply;
    bool pending = true;  // apart from the result, which may be any transfer code
    int result = 0;       // transfer code (0 success), kUnusableReply or kThreadFailed
    nlohmann::json resultObj = nlohmann::json::object();
    Renewals renewals;
    // The batch's answer is due by then, the wait for another exchange and any re-send included.
    std::chrono::steady_clock::time_point deadline;
  };

  static constexpr int kUnusableReply = 88;
  static constexpr int kThreadFailed = -1;
  static constexpr int kMaxRenewals = 1;
  static constexpr int kMaxRenewalAnswers = 3;
  static constexpr int kMaxResends = 4;

  // Made on the first call (which starts the HTTP library), never at program load.
  static Bramble* get();
  // Drops the client, its identity and its request numbers once no worker runs (false, and
  // nothing changes, when one still does after a few seconds); the next get() makes it again, as
  // at a launch (tests, each case a fresh launch).
  static bool resetShared();

  // Refused (false) when the key is not 8 bytes; commands are then refused until a good setup.
  [[nodiscard]] bool setup(const std::string& appId, const std::string& secretKey,
                           const std::string& hostClassName, int version);
  bool isSetUp() const;

  // Both return whether the batch's worker was started. When it was not, every callback has
  // already been called with an error object.
  bool command(const std::string& action, const nlohmann::json* params, pf::Object* target,
               CommandSelector selector);
  bool command(const std::vector<CommandParam>& commands);
  void removeCommand(pf::Object* target);
  void receivedCommand(float dt);

  int getAppVersion() const;
  std::string getAppVersionString() const;
  std::string getBrambleVersion() const;
  void setBrambleVersion(int v);
  std::string getUdid() const;
  void setUdid(const std::string& udid);
  void* getCURL() const { return httpHandle_; }
  // The connection's cookie file, in the writable folder as it was at the client's first use.
  const std::string& cookieJarPath() const { return cookieJar_; }

  std::string getDeviceInfo();
  std::string getDeviceID();
  std::string getPlatform() const { return "android"; }

  std::string getLanguage();
  void setLanguage(const std::string& v);
  std::string getFlag();
  void setFlag(const std::string& v);
  std::string getCTime();
  void setCTime(const std::string& v);
  std::string getEmail();
  void setEmail(const std::string& v);
  std::string getNick();
  void setNick(const std::string& v);
  std::string getAuID();
  void setAuID(const std::string& v);

  std::string getToken();

  // Records still in the table or being delivered, and those of them finished but not yet
  // delivered (tests).
  std::size_t pendingCount() const;
  std::size_t finishedCount() const;

  static std::size_t WriteMemoryCallback(char* data, std::size_t size, std::size_t count, void* buffer);

 private:
  Bramble();
  ~Bramble() override;

  void t_function(int n);
  // Inserts a new record for commands and returns its number; the caller holds tableLock_.
  int insertLocked(const std::map<std::string, CommandType>& commands, std::string commandStr,
                   Renewals renewals, std::chrono::steady_clock::time_point deadline);
  bool startWorker(int n);
  // The "server_timeout" setting, or 11 s when it is unusable.
  static std::chrono::milliseconds transferTimeout();
  struct ReplyBuffer;
  int perform(const std::string& url, const std::string& body, ReplyBuffer& reply,
              std::chrono::steady_clock::time_point deadline);
  // Replaces record n by a new batch of the same commands, in one critical section, and starts it.
  // False when record n is gone.
  bool resend(int n, Renewals renewals);
  void deliver(int n);
  std::optional<std::string> hostText(const std::string& hostClassName, const char* method);

  // What setup stores. Workers read it while a later setup may replace it, so it is copied out
  // under its own lock, which is never held while another is taken.
  struct Settings {
    std::string appId, secretKey, hostClassName, appVersion;
    bool setUp = false;
  };
  Settings settings() const;

  std::string readKey(const char* key, const char* def);
  void writeKey(const char* key, const std::string& v);

  mutable std::mutex settingsLock_;
  Settings settings_;                        // settingsLock_
  std::string udid_, brambleVersion_ = "4";  // tableLock_
  int resendCount_ = 0;                      // consecutive replies with "errorcode" 9999; exchange turn
  std::map<int, CommandsType> requestTable_;
  std::map<int, CommandsType> delivering_;  // taken out by the completion pass, still withdrawable
  // The exchange is held by one worker at a time, for its whole exchange; a waiting worker gives
  // up at its batch's deadline.
  struct ExchangeTurn {
    ExchangeTurn(Bramble& b, std::chrono::steady_clock::time_point deadline);
    ~ExchangeTurn();
    Bramble& owner;
    bool held = false;
  };
  std::mutex exchangeMutex_;  // guards exchangeBusy_ only
  std::condition_variable exchangeFree_;
  bool exchangeBusy_ = false;
  mutable std::mutex tableLock_;
  void* httpHandle_ = nullptr;
  std::string cookieJar_;
};
