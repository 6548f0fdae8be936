/*
 * Resolves a setting through layers: a value given to set(), then the environment, then the
 * built-in table, and at last an empty string. One mutex guards the map of overrides, and get()
 * returns a copy, so a later set() or reset() cannot change a string a caller already holds.
 */
#include "platform/base/settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace pf::settings {
namespace {

struct Row {
  const char* name;
  const char* value;
  bool secret;
};

// name, default, secret
constexpr Row kDefaults[] = {
    {kServerBase, "http://127.0.0.1:18480", false},
    {kSecretKey, "qV5#kR2m", true},
    {kSaveKey, "5156444154414B31", true},
    {kSocialAppId, "205948516174823", false},
    {kPictureHost, "https://graph.facebook.com", false},
    {kReplyCapBytes, "4194304", false},
    {kServerTimeout, "11", false},
    {kPictureTime, "30", false},
};

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string>& overrides() {
  static std::map<std::string, std::string> o;
  return o;
}

}  // namespace

std::string get(const std::string& name) {
  {
    std::lock_guard<std::mutex> g(lock());
    auto it = overrides().find(name);
    if (it != overrides().end()) return it->second;
  }
  std::string env = "QV_";
  for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // server_timeout_s is looked up as QV_SERVER_TIMEOUT_S. A variable that exists but is empty
  // still wins over the default.
  if (const char* v = std::getenv(env.c_str())) return v;
  for (const Row& r : kDefaults)
    if (name == r.name) return r.value;
  return "";
}

long getInt(const std::string& name) {
  std::string v = get(name);
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // strtol leaves end at the start when it read no digits. "12abc" gives 12, "abc" gives 0.
  return (end && end != v.c_str()) ? n : 0;
}

void set(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> g(lock());
  overrides()[name] = value;
}

void reset() {
  std::lock_guard<std::mutex> g(lock());
  overrides().clear();
}

bool isSecret(const std::string& name) {
  for (const Row& r : kDefaults)
    if (name == r.name) return r.secret;
  return false;
}

}  // namespace pf::settings
