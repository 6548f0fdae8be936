/*
 * Sends batches of commands to the game server over libcurl and hands each command's reply to its
 * callback. command() files a record in requestTable_ and starts a detached worker; t_function
 * waits for its turn on the one transfer handle, posts the enciphered batch, decodes the answer
 * and either re-sends the batch as a new record or marks the record finished. receivedCommand,
 * scheduled for each frame by setup, moves finished records to delivering_ and calls the
 * callbacks. tableLock_ guards both tables, the device id and the protocol version, settingsLock_
 * guards the settings, and neither is held during a callback. A successful setup must come before
 * the first command.
 */
#include "net/bramble.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "net/bramble_lib.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/host/host_runtime.h"
#include "platform/storage/files.h"
#include "platform/storage/user_defaults.h"
#include "platform/sys/threads.h"

using nlohmann::json;

// The next record number. insertLocked raises it under tableLock_, so two batches cannot share
// one.
int AutoIncrease::cnt = 0;

// A null parameter becomes an empty object, so the batch and the "param" member of the reply hold
// an object in that case too.
CommandParam::CommandParam(std::string a, json p, pf::Object* t, CommandSelector s)
    : action(std::move(a)), param(p.is_null() ? json::object() : std::move(p)), target(t), selector(s) {}

namespace {

constexpr const char* kLangKey = "BRAMBLE_LANG";
constexpr const char* kFlagKey = "BRAMBLE_FLAG";
constexpr const char* kCTimeKey = "BRAMBLE_CTIME";
constexpr const char* kEmailKey = "BRAMBLE_EMAIL";
constexpr const char* kNickKey = "BRAMBLE_NICK";
constexpr const char* kAuIDKey = "BRAMBLE_AUID";
// Stored as the creation time when there is no identity, and also what getCTime reports when
// nothing is stored.
constexpr const char* kNoIdentity = "9999";
constexpr const char* kStringSig = "()Ljava/lang/String;";
// 4,194,304 bytes, used when the setting is zero or negative.
constexpr long kDefaultReplyCap = 4L << 20;
constexpr double kDefaultTimeoutS = 11.0;

// Checked reads of a reply: a missing or wrong-typed member reads as the default.
bool isText(const json& o, const char* key, const char* want) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() && it->get_ref<const std::string&>() == want;
}
std::string textOf(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool isTrue(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_boolean() && it->get<bool>();
}
// A 9999 sent as text or as 9999.0 does not match; only a JSON integer does.
bool isInteger(const json& o, const char* key, long want) {
  auto it = o.find(key);
  return it != o.end() && it->is_number_integer() && it->get<long>() == want;
}

// Parses with exceptions turned off; text that is no JSON reads as an empty object.
json readParam(const std::string& paramStr) {
  json p = json::parse(paramStr, nullptr, false);
  return p.is_discarded() ? json::object() : p;
}

json errorObject(const char* msg, int code) {
  return {{"state", "error"}, {"errorMsg", msg}, {"errorCode", code}};
}
json threadError() {
  return errorObject("don't create thread", 1001);
}
json networkError(const std::string& paramStr) {
  json e = errorObject("check your network state", 1002);
  if (!paramStr.empty()) e["param"] = readParam(paramStr);
  return e;
}
json notSetUpError() {
  return errorObject("client not set up", 1003);
}

bool startsWithHttps(const std::string& url) {
  static const std::string https = "https://";
  if (url.size() < https.size()) return false;
  for (std::size_t i = 0; i < https.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != https[i]) return false;
  return true;
}

// Decodes "Base64#" into the reply object, or nullopt when the reply is unusable.
std::optional<json> decodeReply(const std::string& key, const std::string& body) {
  // The reply is a text: it ends at its first zero byte.
  std::string reply = body.substr(0, body.find('\0'));
  // The end mark shows that the text was not cut short. The empty test has to come first, as
  // back() needs at least one character.
  if (reply.empty() || reply.back() != '#') return std::nullopt;
  reply.pop_back();
  // Undoes the steps of t_function in reverse order: Base64 first, then DES, then the JSON
  // reading.
  std::optional<std::string> bytes = BrambleLib::base64To(reply);
  if (!bytes) return std::nullopt;
  return BrambleLib::StringToJsonObject(BrambleLib::desDecryption(key, *bytes));
}

}  // namespace

// Where libcurl writes one reply. It lives on the worker's stack for a single exchange; overflow
// tells a reply refused for its size from other failed transfers.
struct Bramble::ReplyBuffer {
  std::string data;
  std::size_t cap = 0;
  bool overflow = false;
};

namespace {
std::mutex g_clientLock;  // the first use may come from any thread
Bramble* g_client = nullptr;
}  // namespace

Bramble* Bramble::get() {
  std::lock_guard<std::mutex> g(g_clientLock);
  if (!g_client) g_client = new Bramble();
  return g_client;
}

// Returns false, with the client untouched, when workers are still running after ten seconds.
// Otherwise the next get() makes a new client, and batch numbers start at 0 again.
bool Bramble::resetShared() {
  // A worker holds the client until it returns.
  if (!pf::waitForDetachedThreads(std::chrono::seconds(10))) return false;
  std::lock_guard<std::mutex> g(g_clientLock);
  if (!g_client) return true;
  // Before the release, so that no later frame calls receivedCommand on a client that has been let
  // go.
  if (pf::Director* d = pf::Director::existing()) d->scheduler().unscheduleAll(g_client);
  g_client->release();
  g_client = nullptr;
  AutoIncrease::cnt = 0;
  return true;
}

Bramble::Bramble() {
  curl_global_init(CURL_GLOBAL_ALL);
  CURL* h = curl_easy_init();
  // Without a handle the client still exists, but perform answers CURLE_FAILED_INIT and each batch
  // ends in the network error.
  httpHandle_ = h;
  if (!h) {
    pf::log("Bramble: no transfer handle");
    return;
  }
  // Made on first use, so the host has set the writable folder by now.
  cookieJar_ = pf::Files::shared().writablePath() + "sessid";
  const std::string& jar = cookieJar_;
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Bramble-agent/1.0");
  // libcurl keeps the cookies in memory with the handle, so one exchange passes them to the next,
  // and writes them to this file when the handle is cleaned up in the destructor.
  curl_easy_setopt(h, CURLOPT_COOKIEJAR, jar.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Bramble::WriteMemoryCallback);
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  // Workers run transfers with time-outs; signals would reach an arbitrary thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
}

// The handle goes first, because the global cleanup must come after the last use of libcurl.
Bramble::~Bramble() {
  if (httpHandle_) curl_easy_cleanup(static_cast<CURL*>(httpHandle_));
  curl_global_cleanup();
}

bool Bramble::setup(const std::string& appId, const std::string& secretKey, const std::string& hostClassName,
                    int version) {
  if (!BrambleLib::validKey(secretKey)) {
    pf::log("Bramble: the secret key must be %zu bytes; setup refused", BrambleLib::kKeyBytes);
    std::lock_guard<std::mutex> g(settingsLock_);
    settings_.setUp = false;  // no command goes out under a key the server cannot share
    return false;
  }
  // The host is asked before a lock is taken, so a slow host call holds up no worker. A missing
  // device id counts as empty text.
  std::string udid = BrambleLib::toBase64(hostText(hostClassName, "getUDID").value_or(""));
  {
    std::lock_guard<std::mutex> g(settingsLock_);
    // Replaced as a whole under the lock, so a worker copying the settings gets the old set or the
    // new one, not a mixture.
    settings_ = Settings{appId, secretKey, hostClassName, std::to_string(version), true};
  }
  {
    std::lock_guard<std::mutex> g(tableLock_);
    udid_ = udid;
  }
  // Every frame, for ever, not paused. Again on a later setup: the director may be a new one, and
  // scheduling a member already scheduled only updates it.
  pf::Director::shared()->scheduler().schedule(this, pf::sel(&Bramble::receivedCommand));
  // Each successful setup overwrites the stored language, so a value given to setLanguage lasts
  // only until the next one.
  setLanguage(BrambleLib::getLocalCode());
  return true;
}

bool Bramble::isSetUp() const {
  return settings().setUp;
}

Bramble::Settings Bramble::settings() const {
  std::lock_guard<std::mutex> g(settingsLock_);
  return settings_;
}

bool Bramble::command(const std::string& action, const json* params, pf::Object* target,
                      CommandSelector selector) {
  return command({CommandParam(action, params ? *params : json::object(), target, selector)});
}

// True means the callbacks come later from the completion pass; false means they have already been
// called with an error, on this thread and before the return. Commands are keyed by their
// position: a batch of two goes out as {"0":{"a":..,"p":..},"1":{..}}, and the reply is matched by
// the same keys.
bool Bramble::command(const std::vector<CommandParam>& commands) {
  auto failAll = [&](const json& error) {
    for (const CommandParam& c : commands)
      if (c.target && c.selector) (c.target->*c.selector)(error);
    return false;
  };
  if (!isSetUp()) return failAll(notSetUpError());

  json batch = json::object();
  std::map<std::string, CommandType> table;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const CommandParam& c = commands[i];
    std::string key = std::to_string(i);
    batch[key] = {{"a", c.action}, {"p", c.param}};
    table[key] = CommandType{c.target, c.selector, BrambleLib::JsonObjectToString(c.param), c.action};
  }
  int n;
  {
    // The deadline is fixed here and covers everything after it: the wait for earlier exchanges,
    // the transfer and any re-sends.
    std::lock_guard<std::mutex> g(tableLock_);
    n = insertLocked(table, BrambleLib::JsonObjectToString(batch), Renewals{},
                     std::chrono::steady_clock::now() + transferTimeout());
  }
  // The record has to be in the table before the worker starts, since t_function returns at once
  // when it finds no record for its number.
  if (startWorker(n)) return true;
  {
    std::lock_guard<std::mutex> g(tableLock_);
    requestTable_.erase(n);
  }
  return failAll(threadError());
}

// The caller must hold tableLock_: both the counter and the table change here.
int Bramble::insertLocked(const std::map<std::string, CommandType>& commands, std::string commandStr,
                          Renewals renewals, std::chrono::steady_clock::time_point deadline) {
  int n = AutoIncrease::cnt++;
  CommandsType& r = requestTable_[n];
  r.commands = commands;
  r.commandStr = std::move(commandStr);
  r.caller = this;
  r.renewals = renewals;
  r.deadline = deadline;
  return n;
}

bool Bramble::startWorker(int n) {
  return pf::startDetached([this, n] { t_function(n); });
}

// Blanks the callback instead of erasing the command. The exchange still runs, and deliver can
// still look the key up. Both tables are searched because a callback may withdraw others of the
// batch being delivered.
void Bramble::removeCommand(pf::Object* target) {
  if (!target) return;
  std::lock_guard<std::mutex> g(tableLock_);
  for (auto* table : {&requestTable_, &delivering_})
    for (auto& [n, record] : *table)
      for (auto& [key, c] : record.commands)
        if (c.target == target) {
          c.target = nullptr;
          c.selector = nullptr;
        }
}

// Counts batches under delivery too, so zero means that their callbacks have returned, not merely
// that the replies have arrived.
std::size_t Bramble::pendingCount() const {
  std::lock_guard<std::mutex> g(tableLock_);
  return requestTable_.size() + delivering_.size();
}

// Batches that have their result but still wait for the next completion pass.
std::size_t Bramble::finishedCount() const {
  std::lock_guard<std::mutex> g(tableLock_);
  return static_cast<std::size_t>(std::count_if(requestTable_.begin(), requestTable_.end(),
                                                [](const auto& r) { return !r.second.pending; }));
}

// ---- the exchange (worker thread)

Bramble::ExchangeTurn::ExchangeTurn(Bramble& b, std::chrono::steady_clock::time_point deadline) : owner(b) {
  std::unique_lock<std::mutex> l(owner.exchangeMutex_);
  // Only one thread at a time may use a libcurl handle, so workers queue here. When the deadline
  // passes with the handle still busy, the predicate is false and held stays false.
  held = owner.exchangeFree_.wait_until(l, deadline, [&] { return !owner.exchangeBusy_; });
  if (held) owner.exchangeBusy_ = true;
}

Bramble::ExchangeTurn::~ExchangeTurn() {
  // A worker that gave up waiting must not clear the flag, which belongs to the worker now using
  // the handle.
  if (!held) return;
  {
    std::lock_guard<std::mutex> l(owner.exchangeMutex_);
    owner.exchangeBusy_ = false;
  }
  owner.exchangeFree_.notify_one();
}

// libcurl aborts the transfer when the returned count differs from the one it offered, so
// returning 0 refuses the data.
std::size_t Bramble::WriteMemoryCallback(char* data, std::size_t size, std::size_t count, void* buffer) {
  auto* b = static_cast<ReplyBuffer*>(buffer);
  if (count != 0 && size > SIZE_MAX / count) return 0;
  std::size_t n = size * count;
  // The first test keeps the subtraction in the second from wrapping below zero. With a cap of 100
  // and 90 bytes held, 10 more are taken and 11 are refused.
  if (n > b->cap || b->data.size() > b->cap - n) {
    b->overflow = true;
    return 0;  // the transfer fails; the callers get the network error
  }
  // An exception must not pass through libcurl's C code, so running out of memory is reported like
  // an oversized reply.
  try {
    b->data.append(data, n);
  } catch (const std::bad_alloc&) {
    b->overflow = true;
    return 0;
  }
  return n;
}

// Runs one exchange for record n. It works on copies taken under tableLock_, so the lock is free
// during the transfer and the rendering thread is not held up by the network.
void Bramble::t_function(int n) {
  std::map<std::string, CommandType> commands;
  std::string commandStr, brambleVersion;
  Renewals renewals;
  std::chrono::steady_clock::time_point deadline;
  {
    std::lock_guard<std::mutex> g(tableLock_);
    auto it = requestTable_.find(n);
    if (it == requestTable_.end()) return;
    commands = it->second.commands;
    commandStr = it->second.commandStr;
    renewals = it->second.renewals;
    deadline = it->second.deadline;
    brambleVersion = brambleVersion_;
  }
  // A batch waits for the exchanges before it only as long as its own time allows.
  ExchangeTurn exchange(*this, deadline);
  // Out of time before its turn came: the record is finished as timed out, and deliver gives the
  // callers the network error.
  if (!exchange.held) {
    std::lock_guard<std::mutex> g(tableLock_);
    auto it = requestTable_.find(n);
    if (it == requestTable_.end()) return;
    it->second.result = CURLE_OPERATION_TIMEDOUT;
    it->second.pending = false;
    return;
  }
  // The turn is kept until this function returns, so the next exchange builds its token from the
  // identity this one leaves. One copy of the settings serves the whole exchange, so the reply is
  // deciphered with the key that enciphered the commands even if setup runs meanwhile.
  const Settings set = settings();

  // getToken asks the host for the device info, and this worker thread has to be attached to the
  // host for that call.
  pf::host().attachThread();
  std::string token = getToken();
  pf::host().detachThread();
  std::string body = "&token=" + token + "&command=" +
                     BrambleLib::toBase64(BrambleLib::desEncryption(set.secretKey, commandStr)) +
                     "&appver=" + set.appVersion;
  std::string url =
      pf::settings::get(pf::settings::kServerBase) + "/command/" + brambleVersion + "/" + set.appId;

  ReplyBuffer reply;
  long cap = pf::settings::getInt(pf::settings::kReplyCapBytes);
  reply.cap = static_cast<std::size_t>(cap > 0 ? cap : kDefaultReplyCap);
  int result = perform(url, body, reply, deadline);

  json resultObj = json::object();
  // CURLE_OK says only that a body arrived, whatever the HTTP status was. An error page such as a
  // 502 therefore gets this far and fails in decodeReply.
  if (result == CURLE_OK) {
    if (std::optional<json> decoded = decodeReply(set.secretKey, reply.data))
      resultObj = std::move(*decoded);
    else
      result = kUnusableReply;
  } else if (reply.overflow) {
    pf::log("Bramble: reply over %zu bytes refused", reply.cap);
  }

  // Gives each command an object with its own parameters, even where the server sent none or
  // something else. With parameters {} and {"limit":5}, the reply {"0":5} becomes
  // {"0":{"param":{}},"1":{"param":{"limit":5}}}.
  for (const auto& [key, c] : commands) {
    json& member = resultObj[key];
    if (!member.is_object()) member = json::object();
    member["param"] = readParam(c.paramStr);
  }

  bool again = false;
  Renewals next = renewals;
  // The server has answered with a renewal. State "ok" brings a new identity to store; any other
  // state means that none is left.
  if (isText(resultObj, "tokenUpdate", "ok")) {
    bool identity = isText(resultObj, "state", "ok");
    if (identity) {
      setAuID(textOf(resultObj, "auID"));
      setCTime(textOf(resultObj, "createTime"));
    } else {
      setCTime(kNoIdentity);
    }
    if (isTrue(resultObj, "isFirst")) {
      setNick(textOf(resultObj, "nick"));
      setFlag(textOf(resultObj, "flag"));
    }
    // One renewal that leaves an identity per batch, and a few answers in all: a peer that keeps
    // asking gets its reply delivered. A renewal that left none does not use up the batch's one.
    ++next.answers;
    if (identity) ++next.inForce;
    // Compares the count from before this reply: with a limit of 1, the first renewal re-sends (0
    // < 1) and the second is delivered (1 < 1 fails).
    again = next.answers <= kMaxRenewalAnswers && (!identity || renewals.inForce < kMaxRenewals);
  }
  if (isInteger(resultObj, "errorcode", 9999)) {
    setCTime(kNoIdentity);
    next.inForce = 0;  // the identity is gone: the server's next renewal gives the one in use
    // Counted across batches, not per batch, and set back to 0 by a delivered reply whose state is
    // "ok". It changes only while the exchange turn is held, so two workers cannot touch it
    // together.
    ++resendCount_;
    if (resendCount_ <= kMaxResends) again = true;
  }
  // One re-send at most, even for a reply that asks for both, so no command reaches the server twice.
  if (again && resend(n, next)) return;
  // Reached when the reply is to be delivered, or when resend found the record gone; in the second
  // case the lookup below ends the work.
  if (isText(resultObj, "state", "ok")) resendCount_ = 0;
  std::lock_guard<std::mutex> g(tableLock_);
  auto it = requestTable_.find(n);
  if (it == requestTable_.end()) return;
  it->second.reply = std::move(reply.data);
  it->second.resultObj = std::move(resultObj);
  it->second.result = result;
  // Clearing pending is what lets receivedCommand take the record, so it happens under the same
  // lock as storing the result.
  it->second.pending = false;
}

// "20" gives 20000 ms and "1.5" gives 1500. Text without a number, zero, negative values and
// anything over 3600 fall back to 11 seconds; the negated comparison catches NaN as well.
std::chrono::milliseconds Bramble::transferTimeout() {
  char* end = nullptr;
  std::string t = pf::settings::get(pf::settings::kServerTimeout);
  double seconds = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || !(seconds > 0) || seconds > 3600) seconds = kDefaultTimeoutS;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

int Bramble::perform(const std::string& url, const std::string& body, ReplyBuffer& reply,
                     std::chrono::steady_clock::time_point deadline) {
  CURL* h = static_cast<CURL*>(httpHandle_);
  if (!h) return CURLE_FAILED_INIT;
  // What is left of the batch's time after waiting for the exchanges before it.
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Must not go on with 0, because libcurl takes a time-out of 0 as no limit. Less than a whole
  // millisecond left also rounds down to 0 and ends here.
  if (left.count() <= 0) return CURLE_OPERATION_TIMEDOUT;
  bool tls = startsWithHttps(url);
  // The handle keeps its options between transfers, so everything that belongs to one exchange is
  // set again each time. The write target above all: it points into the stack of the current
  // worker.
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Over https the exchange never steps down to plain http, not even through a redirect.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, tls ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, tls ? "https" : "http,https");
  return curl_easy_perform(h);
}

// Puts the batch back as a new record with a new number but the old deadline, so re-sends cannot
// stretch its time. False means only that record n no longer exists; true means the caller is done
// with it, even when no worker could start. The new worker waits until the current one gives up
// its turn.
bool Bramble::resend(int n, Renewals renewals) {
  int m;
  {
    // Copy, insert and withdraw in one step, so a removeCommand always finds the live copy.
    std::lock_guard<std::mutex> g(tableLock_);
    auto it = requestTable_.find(n);
    if (it == requestTable_.end()) return false;
    m = insertLocked(it->second.commands, it->second.commandStr, renewals, it->second.deadline);
    requestTable_.erase(it);
  }
  if (startWorker(m)) return true;
  // The new record is finished as failed; the completion pass tells the callers on their thread.
  std::lock_guard<std::mutex> g(tableLock_);
  auto it = requestTable_.find(m);
  if (it != requestTable_.end()) {
    it->second.result = kThreadFailed;
    it->second.pending = false;
  }
  return true;
}

// ---- the completion pass (rendering thread)

void Bramble::receivedCommand(float) {
  std::vector<int> taken;
  {
    std::lock_guard<std::mutex> g(tableLock_);
    for (auto it = requestTable_.begin(); it != requestTable_.end();) {
      if (it->second.pending) {
        ++it;
        continue;
      }
      taken.push_back(it->first);
      // Moves the record without copying it. The iterator steps on before the record leaves the
      // table, so the loop can continue.
      delivering_.insert(requestTable_.extract(it++));
    }
  }
  for (int n : taken) deliver(n);
}

// Calls each callback of one finished batch. The record stays in delivering_ until the last has
// returned, since every lookup below relies on finding it there.
void Bramble::deliver(int n) {
  int result;
  json resultObj;
  std::map<std::string, std::string> params;  // key -> paramStr
  {
    std::lock_guard<std::mutex> g(tableLock_);
    CommandsType& r = delivering_.at(n);
    result = r.result;
    resultObj = std::move(r.resultObj);
    for (const auto& [key, c] : r.commands) params[key] = c.paramStr;
  }
  auto call = [&](const std::string& key, const json& object) {
    pf::Object* target;
    CommandSelector selector;
    {
      // Looked up again just before the call: an earlier callback may have withdrawn it.
      std::lock_guard<std::mutex> g(tableLock_);
      // Target and selector are copied out so that the lock is free during the call; a callback
      // that itself uses command or removeCommand needs that lock.
      const CommandType& c = delivering_.at(n).commands.at(key);
      target = c.target;
      selector = c.selector;
    }
    if (target && selector) (target->*selector)(object);
  };
  // A failed exchange reaches all commands of the batch: code 1001 when the worker could not
  // start, otherwise 1002 together with the command's parameters.
  if (result != 0) {
    for (const auto& [key, paramStr] : params)
      call(key, result == kThreadFailed ? threadError() : networkError(paramStr));
  } else {
    // Members that match no command, such as the reply's own "state", are passed over. Keys are
    // sorted as text, so in a batch of eleven "10" is called before "2".
    for (const auto& [key, value] : resultObj.items())
      if (params.count(key)) call(key, value.is_object() ? value : json::object());
  }
  std::lock_guard<std::mutex> g(tableLock_);
  delivering_.erase(n);
}

// ---- identity and device

std::string Bramble::readKey(const char* key, const char* def) {
  std::string v = pf::UserDefaultStore::shared().getString(key, "");
  return v.empty() ? def : v;
}

// Flushed on each write, so a renewed identity does not wait for some later save.
void Bramble::writeKey(const char* key, const std::string& v) {
  pf::UserDefaultStore& store = pf::UserDefaultStore::shared();
  store.setString(key, v);
  store.flush();
}

std::string Bramble::getLanguage() {
  return readKey(kLangKey, "en");
}
void Bramble::setLanguage(const std::string& v) {
  writeKey(kLangKey, v);
}
std::string Bramble::getFlag() {
  return readKey(kFlagKey, "");
}
void Bramble::setFlag(const std::string& v) {
  writeKey(kFlagKey, v);
}
std::string Bramble::getCTime() {
  return readKey(kCTimeKey, kNoIdentity);
}
void Bramble::setCTime(const std::string& v) {
  writeKey(kCTimeKey, v);
}
std::string Bramble::getEmail() {
  return readKey(kEmailKey, "");
}
void Bramble::setEmail(const std::string& v) {
  writeKey(kEmailKey, v);
}
std::string Bramble::getNick() {
  return readKey(kNickKey, "");
}
void Bramble::setNick(const std::string& v) {
  std::string nick = v;
  // "|" separates the fields of the token, so a nick "a|b" is stored as "alb".
  BrambleLib::replaceString(nick, "|", "l");
  writeKey(kNickKey, nick);
}
std::string Bramble::getAuID() {
  return readKey(kAuIDKey, "");
}
void Bramble::setAuID(const std::string& v) {
  writeKey(kAuIDKey, v);
}

// Gathers the identity afresh for each exchange, so a re-send carries what the last reply stored.
// It calls the host, so a worker must attach its thread first.
std::string Bramble::getToken() {
  std::string fields[] = {getAuID(),  getUdid(),     getFlag(),  getLanguage(),  getNick(),
                          getEmail(), getPlatform(), getCTime(), getDeviceInfo()};
  // No field may hold the separator, whatever the host or the server wrote into it.
  for (std::string& f : fields) BrambleLib::replaceString(f, "|", "l");
  return BrambleLib::BRCreateToken(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                                   fields[6], fields[7], settings().secretKey, fields[8]);
}

// Gives nullopt when the host has no activity for the class or answers with something other than
// text, and leaves the fallback to the caller. Empty text is a valid answer: getDeviceInfo says
// "unknown" only for nullopt.
std::optional<std::string> Bramble::hostText(const std::string& hostClassName, const char* method) {
  pf::HostRuntime& host = pf::host();
  pf::HostRef activity = host.activity(hostClassName);
  if (!activity) return std::nullopt;
  pf::HostValue v = host.call(activity, hostClassName, method, kStringSig, {});
  if (v.kind != pf::HostValue::Text) return std::nullopt;
  return v.s;
}

std::string Bramble::getDeviceInfo() {
  return hostText(settings().hostClassName, "getDeviceInfo").value_or("unknown");
}

// Asks the host again on each call, whereas getUdid returns the copy kept by setup or setUdid.
std::string Bramble::getDeviceID() {
  return BrambleLib::toBase64(hostText(settings().hostClassName, "getUDID").value_or(""));
}

// ---- plain accessors

int Bramble::getAppVersion() const {
  return std::atoi(settings().appVersion.c_str());
}
std::string Bramble::getAppVersionString() const {
  return settings().appVersion;
}
std::string Bramble::getBrambleVersion() const {
  std::lock_guard<std::mutex> g(tableLock_);
  return brambleVersion_;
}
// Part of the request URL. Workers read it together with their record, so a change reaches the
// batches whose worker has not yet done so, re-sends included.
void Bramble::setBrambleVersion(int v) {
  std::lock_guard<std::mutex> g(tableLock_);
  brambleVersion_ = std::to_string(v);
}
std::string Bramble::getUdid() const {
  std::lock_guard<std::mutex> g(tableLock_);
  return udid_;
}
// Replaces the id that goes into the token until the next successful setup asks the host again.
void Bramble::setUdid(const std::string& udid) {
  std::lock_guard<std::mutex> g(tableLock_);
  udid_ = udid;
}
