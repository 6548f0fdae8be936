// The game-server client. Callers hand it commands (name, parameters, optional callback); one call
// becomes one batch, sent as one POST by a detached worker, and each command's reply reaches its
// callback on the rendering thread from the per-frame completion pass. The client also keeps the
// player's server identity in the user-default store and sends an identity token with each batch.
#pragma once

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
  // One request record (one POST).
  struct CommandsType {
    std::map<std::string, CommandType> commands;
    std::string commandStr;
    Bramble* caller = nullptr;
    std::string reply;
    bool pending = true;  // apart from the result, which may be any transfer code
    int result = 0;       // transfer code (0 success), kUnusableReply or kThreadFailed
    nlohmann::json resultObj = nlohmann::json::object();
    int renewals = 0;  // identity renewals already made for this batch's commands
  };

  static constexpr int kUnusableReply = 88;
  static constexpr int kThreadFailed = -1;
  static constexpr int kMaxRenewals = 1;
  static constexpr int kMaxResends = 4;

  static Bramble* get();

  // Refused (false, nothing stored) when the key is not 8 bytes.
  bool setup(const std::string& appId, const std::string& secretKey, const std::string& hostClassName,
             int version);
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
  int insertLocked(const std::map<std::string, CommandType>& commands, std::string commandStr, int renewals);
  bool startWorker(int n);
  struct ReplyBuffer;
  int perform(const std::string& url, const std::string& body, ReplyBuffer& reply);
  // Replaces record n by a new batch of the same commands, in one critical section, and starts it.
  // False when record n is gone.
  bool resend(int n, int renewals);
  void deliver(int n);
  std::optional<std::string> hostText(const char* method);

  std::string readKey(const char* key, const char* def);
  void writeKey(const char* key, const std::string& v);

  std::string appId_, secretKey_, hostClassName_, appVersion_;
  std::string udid_, brambleVersion_ = "4";  // tableLock_
  bool setUp_ = false;
  int resendCount_ = 0;  // consecutive replies with "errorcode" 9999; exchange mutex
  std::map<int, CommandsType> requestTable_;
  std::map<int, CommandsType> delivering_;  // taken out by the completion pass, still withdrawable
  std::mutex exchangeMutex_;
  mutable std::mutex tableLock_;
  void* httpHandle_ = nullptr;
};

extern Bramble* bramble;
