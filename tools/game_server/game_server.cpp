#include "game_server.h"

#include <httplib.h>

#include <chrono>

#include "net/bramble_lib.h"

using nlohmann::json;

namespace qvtest {
namespace {

// Splits the body exactly as sent: pairs at "&", each at its first "=". No form decoding, so the
// "+", "/" and "=" of Base64 stay as they are.
std::map<std::string, std::string> splitBody(const std::string& body) {
  std::map<std::string, std::string> out;
  std::size_t at = 0;
  // The "<=" ends the loop cleanly: the last pair sets end to size(), so at becomes size() + 1.
  // For "a=1&b=2" at goes 0, 4, 8.
  while (at <= body.size()) {
    std::size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(at, end - at);
    if (!pair.empty()) {
      std::size_t eq = pair.find('=');
      // Without "=" the whole pair is the key and its value is empty. A repeated key keeps its
      // last value.
      out[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    at = end + 1;
  }
  return out;
}

// "||" ends a field rather than separating two, so text after the last one is dropped: "a||b||"
// gives two fields, "a||b" only one. Empty fields are kept, which holds later positions in place.
std::vector<std::string> splitFields(const std::string& plain) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = plain.find("||", at)) != std::string::npos; at = end + 2)
    out.push_back(plain.substr(at, end - at));
  return out;
}

// A missing key, a value that is no string, or an o that is no object all give an empty string.
std::string text(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool listed(const json& kinds, const std::string& kind) {
  if (!kinds.is_array()) return false;
  for (const json& k : kinds)
    if (k.is_string() && k.get<std::string>() == kind) return true;
  return false;
}

}  // namespace

GameServer::GameServer(std::string key, int keepAliveSeconds)
    : GameServer(std::move(key), std::make_unique<httplib::Server>(), keepAliveSeconds, false) {}

GameServer::GameServer(std::string key, const std::string& certFile, const std::string& keyFile)
    : GameServer(std::move(key), std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()), 0,
                 true) {}

GameServer::GameServer(std::string key, std::unique_ptr<httplib::Server> http, int keepAliveSeconds, bool tls)
    : key_(std::move(key)), http_(std::move(http)), tls_(tls) {
  http_->set_keep_alive_timeout(keepAliveSeconds);
  http_->set_tcp_nodelay(true);  // headers and body go in separate writes
  http_->Post(R"(/command/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    SeenRequest seen;
    seen.path = req.path;
    seen.body = req.body;
    seen.contentType = req.get_header_value("Content-Type");
    seen.userAgent = req.get_header_value("User-Agent");
    seen.cookie = req.get_header_value("Cookie");
    seen.fields = splitBody(req.body);
    // When the Base64 cannot be read the token stays empty, and answer() refuses the request for
    // lacking nine fields.
    if (auto token = BrambleLib::base64To(seen.fields["token"]))
      seen.token = splitFields(BrambleLib::desDecryption(key_, *token));
    if (auto cmd = BrambleLib::base64To(seen.fields["command"])) {
      // With exceptions off, bad JSON gives a discarded value, which is no object, so batch stays
      // null.
      json batch = json::parse(BrambleLib::desDecryption(key_, *cmd), nullptr, false);
      if (batch.is_object()) seen.batch = batch;
    }
    Scripted s;
    json reply;
    unsigned releasesSeen;
    {
      std::lock_guard<std::mutex> g(m_);
      seen_.push_back(seen);
      maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
      // Read under the same lock that records the request: whoever sees the request arrive and
      // then calls release() is sure to free it, even before wait() begins.
      releasesSeen = releases_;
      if (!script_.empty()) {
        s = script_.front();
        script_.pop_front();
      }
      // A script with only a delay, hold or status still gets the server's own answer. One with a
      // body skips answer(), so the fixture stays unchanged and no gift code is used up.
      if (!s.objectBody && !s.rawBody) reply = answer(seen);
    }
    cv_.notify_all();
    // m_ must be free here, since wait() locks it itself and other requests have to get in
    // meanwhile.
    wait(s.delayMs, s.held, releasesSeen);
    // A raw body wins over an object body and goes out unsealed.
    std::string body =
        s.rawBody ? *s.rawBody : seal(BrambleLib::JsonObjectToString(s.objectBody ? *s.objectBody : reply));
    res.status = s.httpStatus;
    if (!s.cookie.empty()) res.set_header("Set-Cookie", s.cookie);
    if (s.hugeBytes > 0) {
      // The library calls this until done(), after the handler has returned. left counts down
      // between calls: 150000 bytes go out as 65536, 65536 and 18928. Checking stopping() lets
      // stop() cut a long stream short.
      res.set_chunked_content_provider(
          "text/plain", [this, left = s.hugeBytes](std::size_t, httplib::DataSink& sink) mutable {
            static const std::string chunk(64 * 1024, 'A');
            std::size_t n = std::min(left, chunk.size());
            if (n == 0 || stopping()) {
              sink.done();
              return true;
            }
            left -= n;
            return sink.write(chunk.data(), n);
          });
    } else if (s.truncated) {
      // The whole body goes out, then the connection closes short of the announced length.
      res.set_content_provider(body.size() + 64, "text/plain",
                               [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // Once the body is out the next call comes with a later offset;
                                 // returning false then makes the library drop the connection.
                                 return offset == 0 && sink.write(body.data(), body.size());
                               });
    } else {
      res.set_content(body, "text/plain");
    }
    std::lock_guard<std::mutex> g(m_);
    --inFlight_;
  });
}

GameServer::~GameServer() {
  stop();
}

bool GameServer::start(int port) {
  if (thread_.joinable() || !http_->is_valid()) return false;
  // Binding comes before the thread starts, so port_ is already known when start() returns.
  if (port == 0)
    port_ = http_->bind_to_any_port("127.0.0.1");
  else
    port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // A stop() before the accept loop runs would be lost and leave it blocked for good.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return http_->is_running();
}

std::string GameServer::base() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void GameServer::stop() {
  {
    std::lock_guard<std::mutex> g(m_);
    // Set and signalled before the join, because the join waits for running handlers and a held
    // one would otherwise never finish. The flag stays set, so later delays and holds end at once.
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) {
    http_->stop();
    thread_.join();
  }
}

bool GameServer::stopping() const {
  std::lock_guard<std::mutex> g(m_);
  return stopping_;
}

void GameServer::wait(int ms, bool hold, unsigned releasesSeen) {
  std::unique_lock<std::mutex> l(m_);
  if (ms > 0) cv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return stopping_; });
  // Comparing counts instead of a flag frees just the requests already seen. One that read 3
  // leaves when releases_ becomes 4, even if that happened during its delay; one arriving
  // afterwards reads 4 and waits for the next release().
  if (hold) cv_.wait(l, [&] { return stopping_ || releases_ != releasesSeen; });
}

void GameServer::release() {
  {
    std::lock_guard<std::mutex> g(m_);
    ++releases_;
  }
  cv_.notify_all();
}

std::string GameServer::seal(const std::string& text) const {
  return BrambleLib::toBase64(BrambleLib::desEncryption(key_, text)) + "#";
}

// The caller holds m_; neither this nor run() may lock it again.
json GameServer::answer(const SeenRequest& r) {
  if (r.token.size() != 9 || !r.batch.is_object()) return {{"state", "error"}, {"error", "bad request"}};
  const std::string& auID = r.token[0];
  const std::string& ctime = r.token[7];
  auto account = accounts_.find(auID);
  // A renewal is the whole reply: the commands in the batch are not run. The first one at the
  // default time hands out "u1" with createTime "1700000001".
  if (ctime == "9999" || account == accounts_.end()) {
    std::string id = "u" + std::to_string(++accountsMade_);
    std::string created = std::to_string(time_ + accountsMade_);
    accounts_[id] = {created};
    return {{"tokenUpdate", "ok"}, {"state", "ok"},    {"auID", id},      {"createTime", created},
            {"isFirst", true},     {"nick", newNick_}, {"flag", newFlag_}};
  }
  if (account->second.createTime != ctime) return {{"state", "error"}, {"errorcode", 9999}};
  json out = {{"state", "ok"}};
  // Each result goes back under its command's own key. The JSON object is sorted, so commands run
  // in key order, "10" before "2", not in the order sent.
  for (const auto& [key, cmd] : r.batch.items()) {
    json p = cmd.contains("p") ? cmd["p"] : json::object();
    out[key] = run(text(cmd, "a"), p.is_object() ? p : json::object());
  }
  return out;
}

json GameServer::run(const std::string& action, const json& p) {
  json ok = {{"state", "ok"}};
  if (action == "timestamp") {
    ok["timestamp"] = time_;
  } else if (action == "getrequests") {
    long limit = p.value("limit", 0L);
    json list = json::array();
    std::vector<json> kept;
    for (const json& e : pushed_) {
      // Without a limit nothing is taken, and so nothing is removed.
      bool take =
          static_cast<long>(list.size()) < limit && listed(p.value("category", json()), text(e, "category"));
      if (take) list.push_back(e);
      // An entry leaves the store only if it was returned now and its category is in "autoremove".
      // With limit 1 and two matching entries, the second stays for the next call.
      if (!(take && listed(p.value("autoremove", json()), text(e, "category")))) kept.push_back(e);
    }
    pushed_ = kept;
    ok["list"] = list;
  } else if (action == "getcpilist") {
    json list = json::array();
    long limit = p.value("limit", 0L);
    for (const json& e : cpiList_)
      if (static_cast<long>(list.size()) < limit) list.push_back(e);
    ok["list"] = list;
    ok["reward"] = cpiReward_;
  } else if (action == "addcpievent") {
    cpiEvents_.push_back(text(p, "aid"));
  } else if (action == "usegiftcode") {
    std::string code = text(p, "giftcode");
    // Recorded before the lookup, so unknown and used codes are listed too.
    giftCodesUsed_.push_back(code);
    auto it = gifts_.find(code);
    // A fixed reply comes before the gift table and neither checks nor sets used.
    if (auto r = giftReplies_.find(code); r != giftReplies_.end()) {
      ok.update(r->second);
    } else if (it == gifts_.end()) {
      ok["resultcode"] = 870;
    } else if (it->second.used) {
      ok["resultcode"] = 880;
    } else {
      ok["resultcode"] = it->second.resultcode;
      ok["value"] = it->second.value;
      ok["category"] = it->second.category;
      // Only result 100 uses up a code: the next try gets 880. Other results repeat unchanged.
      it->second.used = it->second.resultcode == 100;
    }
  } else if (action == "removerequest") {
    // The two defaults differ, so a command without "rid" does not remove entries that lack one.
    long rid = p.value("rid", -1L);
    std::erase_if(pushed_, [&](const json& e) { return e.value("rid", -2L) == rid; });
  } else if (action == "writelog") {
    logs_.push_back(p);
  } else {
    return {{"state", "error"}, {"error", "unknown command"}};
  }
  return ok;
}

void GameServer::setTime(long long seconds) {
  std::lock_guard<std::mutex> g(m_);
  time_ = seconds;
}
void GameServer::setNewAccount(const std::string& nick, const std::string& flag) {
  std::lock_guard<std::mutex> g(m_);
  newNick_ = nick;
  newFlag_ = flag;
}
void GameServer::addAccount(const std::string& auID, const std::string& createTime) {
  std::lock_guard<std::mutex> g(m_);
  accounts_[auID] = {createTime};
}
void GameServer::addPushedRequest(json entry) {
  std::lock_guard<std::mutex> g(m_);
  pushed_.push_back(std::move(entry));
}
std::vector<json> GameServer::pushedRequests() const {
  std::lock_guard<std::mutex> g(m_);
  return pushed_;
}
void GameServer::setCpiList(json list, bool reward) {
  std::lock_guard<std::mutex> g(m_);
  cpiList_ = std::move(list);
  cpiReward_ = reward;
}
void GameServer::addGiftCode(const std::string& code, int resultcode, int value,
                             const std::string& category) {
  std::lock_guard<std::mutex> g(m_);
  // Adding a code again replaces it and makes it unused.
  gifts_[code] = {resultcode, value, category};
}
void GameServer::addGiftCodeReply(const std::string& code, json members) {
  std::lock_guard<std::mutex> g(m_);
  giftReplies_[code] = std::move(members);
}
std::vector<json> GameServer::logs() const {
  std::lock_guard<std::mutex> g(m_);
  return logs_;
}
std::vector<std::string> GameServer::cpiEvents() const {
  std::lock_guard<std::mutex> g(m_);
  return cpiEvents_;
}
std::vector<std::string> GameServer::giftCodesUsed() const {
  std::lock_guard<std::mutex> g(m_);
  return giftCodesUsed_;
}
void GameServer::queue(Scripted s) {
  std::lock_guard<std::mutex> g(m_);
  script_.push_back(std::move(s));
}
std::vector<SeenRequest> GameServer::requests() const {
  std::lock_guard<std::mutex> g(m_);
  return seen_;
}
std::size_t GameServer::requestCount() const {
  std::lock_guard<std::mutex> g(m_);
  return seen_.size();
}
// This also restarts the count that waitForRequests() compares with; maxConcurrent() keeps its
// peak.
void GameServer::clearRequests() {
  std::lock_guard<std::mutex> g(m_);
  seen_.clear();
  seen_.shrink_to_fit();
}
int GameServer::maxConcurrent() const {
  std::lock_guard<std::mutex> g(m_);
  return maxInFlight_;
}
// Requests count on arrival, so a held one is included. False means the time ran out first.
bool GameServer::waitForRequests(std::size_t n, int timeoutMs) const {
  std::unique_lock<std::mutex> l(m_);
  return cv_.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return seen_.size() >= n; });
}

}  // namespace qvtest
