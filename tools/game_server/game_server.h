// A game server of our own on loopback that speaks the client's protocol: it splits the raw POST
// body (no form decoding), deciphers the token and the command batch, renews identities and
// answers the seven commands from its fixture. Scripted answers take the place of its own for
// the next requests: a given object, a raw body, a delay, a hold until release(), a cut-off
// transfer, a status, a huge body, or a cookie.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace qvtest {

// One request as the server received it.
struct SeenRequest {
  std::string path, body, contentType, userAgent, cookie;  // cookie: the "Cookie" header
  std::map<std::string, std::string> fields;               // "token", "command", "appver", as sent
  std::vector<std::string> token;                          // the nine identity fields
  nlohmann::json batch;  // the deciphered command object (null when unreadable)
};

// An answer for one request in place of the server's own, built like Scripted().hold().
struct Scripted {
  std::optional<nlohmann::json> objectBody;  // enciphered and sent instead of the server's answer
  std::optional<std::string> rawBody;        // sent exactly as it is
  int httpStatus = 200;
  int delayMs = 0;
  bool held = false;          // waits for release() (or stop())
  bool truncated = false;     // announces more bytes than it sends, then closes
  std::size_t hugeBytes = 0;  // streams this many bytes of "A"
  std::string cookie;         // sent as "Set-Cookie" when not empty

  Scripted send(nlohmann::json o) const {
    return with([&](Scripted& s) { s.objectBody = std::move(o); });
  }
  Scripted raw(std::string body) const {
    return with([&](Scripted& s) { s.rawBody = std::move(body); });
  }
  Scripted status(int code) const {
    return with([&](Scripted& s) { s.httpStatus = code; });
  }
  Scripted delay(int ms) const {
    return with([&](Scripted& s) { s.delayMs = ms; });
  }
  Scripted hold() const {
    return with([](Scripted& s) { s.held = true; });
  }
  Scripted truncate() const {
    return with([](Scripted& s) { s.truncated = true; });
  }
  Scripted huge(std::size_t bytes) const {
    return with([&](Scripted& s) { s.hugeBytes = bytes; });
  }
  Scripted setCookie(std::string c) const {
    return with([&](Scripted& s) { s.cookie = std::move(c); });
  }

 private:
  template <class F>
  Scripted with(F f) const {
    Scripted s = *this;
    f(s);
    return s;
  }
};

class GameServer {
 public:
  // Idle kept-alive connections are held up to keepAliveSeconds; stop() waits that long for them,
  // so tests use 0.
  explicit GameServer(std::string key, int keepAliveSeconds = 0);
  // Over TLS, with this certificate and private key (PEM files).
  GameServer(std::string key, const std::string& certFile, const std::string& keyFile);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  bool start(int port = 0);  // 0: any free port
  int port() const { return port_; }
  std::string base() const;  // "http://127.0.0.1:<port>" ("https://..." over TLS)
  void stop();               // lets held answers go first

  // Base64(DES-ECB(key, text)) + "#": a reply body as the protocol wants it.
  std::string seal(const std::string& text) const;

  // Fixture.
  void setTime(long long seconds);
  void setNewAccount(const std::string& nick, const std::string& flag);  // what a renewal hands out
  void addAccount(const std::string& auID, const std::string& createTime);
  void addPushedRequest(nlohmann::json entry);  // {"rid", "category", "userdata", "sender"}
  std::vector<nlohmann::json> pushedRequests() const;
  void setCpiList(nlohmann::json list, bool reward);
  void addGiftCode(const std::string& code, int resultcode, int value, const std::string& category);
  // The members of this answer ("resultcode", "value", "category", of any type) for the code,
  // every time it is used.
  void addGiftCodeReply(const std::string& code, nlohmann::json members);
  std::vector<nlohmann::json> logs() const;        // "writelog" parameters received
  std::vector<std::string> cpiEvents() const;      // "addcpievent" ids received
  std::vector<std::string> giftCodesUsed() const;  // "usegiftcode" codes received, in order

  void queue(Scripted s);
  void release();  // lets every answer held so far go

  std::vector<SeenRequest> requests() const;
  std::size_t requestCount() const;
  void clearRequests();       // forgets the requests received so far (a long fuzz run keeps none)
  int maxConcurrent() const;  // most requests in progress at once
  // Waits (bounded) until at least n requests have arrived.
  bool waitForRequests(std::size_t n, int timeoutMs = 5000) const;

 private:
  struct Account {
    std::string createTime;
  };
  nlohmann::json answer(const SeenRequest& r);
  nlohmann::json run(const std::string& action, const nlohmann::json& p);
  void wait(int ms, bool hold, unsigned releasesSeen);  // delay, then hold; stop() ends both
  bool stopping() const;

  GameServer(std::string key, std::unique_ptr<httplib::Server> http, int keepAliveSeconds, bool tls);

  std::string key_;
  std::unique_ptr<httplib::Server> http_;
  bool tls_ = false;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  bool stopping_ = false;
  unsigned releases_ = 0;
  int inFlight_ = 0, maxInFlight_ = 0;
  long long time_ = 1700000000;
  std::string newNick_ = "player", newFlag_ = "KR";
  int accountsMade_ = 0;
  std::map<std::string, Account> accounts_;
  std::vector<nlohmann::json> pushed_;
  nlohmann::json cpiList_ = nlohmann::json::array();
  bool cpiReward_ = false;
  struct Gift {
    int resultcode, value;
    std::string category;
    bool used = false;
  };
  std::map<std::string, Gift> gifts_;
  std::map<std::string, nlohmann::json> giftReplies_;
  std::vector<nlohmann::json> logs_;
  std::vector<std::string> cpiEvents_, giftCodesUsed_;
  std::deque<Scripted> script_;
  std::vector<SeenRequest> seen_;
};

}  // namespace qvtest
