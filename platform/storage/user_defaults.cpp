#include "platform/storage/user_defaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/base/log.h"
#include "platform/storage/files.h"

namespace pf {
namespace {

using Value = std::variant<std::string, bool>;

// Writes all of text to fd; false on any short or failed write.
bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Replaces path with text so that a reader sees either the old or the new file, never a part:
// a temporary file beside it is written and synced, then renamed over it.
bool replaceFileAtomically(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) {
    // Sync the directory too, so the rename itself survives a crash.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return true;
  }
  ::unlink(tmp.c_str());
  return false;
}

struct StoreState {
  std::mutex m;
  std::map<std::string, Value> values;
  bool memory = false;
  bool loaded = false;
  bool dirty = false;
  std::string path;  // empty: the default file in the writable directory
};

StoreState& st() {
  static auto* s = new StoreState;  // never freed: workers may use it during exit
  return *s;
}

std::string pathOf(const StoreState& s) {
  return s.path.empty() ? Files::shared().writablePath() + "UserDefault.json" : s.path;
}

// Reads the file once. A missing file is an empty store; a damaged one is logged and ignored,
// and the next write replaces it.
void ensureLoaded(StoreState& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  if (s.memory) return;
  const std::string path = pathOf(s);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream buf;
  buf << in.rdbuf();
  auto doc = nlohmann::json::parse(buf.str(), nullptr, false);
  if (!doc.is_object()) {
    log("user-default store: %s is damaged, starting empty", path.c_str());
    return;
  }
  for (const auto& [key, v] : doc.items()) {
    if (v.is_string())
      s.values[key] = v.get<std::string>();
    else if (v.is_boolean())
      s.values[key] = v.get<bool>();
  }
}

void writeOut(StoreState& s) {
  if (s.memory) {
    s.dirty = false;
    return;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, v] : s.values) {
    if (const auto* text = std::get_if<std::string>(&v))
      doc[key] = *text;
    else
      doc[key] = std::get<bool>(v);
  }
  // Replacement of invalid UTF-8 keeps dump() from throwing on arbitrary bytes.
  const std::string path = pathOf(s);
  if (replaceFileAtomically(path, doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace))) {
    s.dirty = false;
  } else {
    s.dirty = true;  // flush() tries again
    log("user-default store: cannot write %s (%s)", path.c_str(), std::strerror(errno));
  }
}

template <class T>
T getValue(const std::string& key, const T& def) {
  auto& s = st();
  std::lock_guard<std::mutex> g(s.m);
  ensureLoaded(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

template <class T>
void setValue(const std::string& key, T value) {
  auto& s = st();
  std::lock_guard<std::mutex> g(s.m);
  ensureLoaded(s);
  s.values[key] = std::move(value);
  writeOut(s);
}

}  // namespace

UserDefaultStore& UserDefaultStore::shared() {
  static UserDefaultStore store;
  return store;
}

std::string UserDefaultStore::getString(const std::string& key, const std::string& def) {
  return getValue<std::string>(key, def);
}

void UserDefaultStore::setString(const std::string& key, const std::string& value) {
  setValue<std::string>(key, value);
}

bool UserDefaultStore::getBool(const std::string& key, bool def) {
  return getValue<bool>(key, def);
}

void UserDefaultStore::setBool(const std::string& key, bool value) {
  setValue<bool>(key, value);
}

void UserDefaultStore::flush() {
  auto& s = st();
  std::lock_guard<std::mutex> g(s.m);
  if (s.dirty) writeOut(s);
}

// Switches the backing; the values are read again at the next access.
static void reopen(bool memory, const std::string* path) {
  auto& s = st();
  std::lock_guard<std::mutex> g(s.m);
  s.memory = memory;
  if (path) s.path = *path;
  s.loaded = false;
  s.dirty = false;
}

void UserDefaultStore::useFile(const std::string& path) {
  reopen(false, &path);
}

void UserDefaultStore::useMemory() {
  reopen(true, nullptr);
}

void UserDefaultStore::clear() {
  auto& s = st();
  std::lock_guard<std::mutex> g(s.m);
  s.values.clear();
  s.loaded = true;
  if (!s.memory) writeOut(s);
}

std::string UserDefaultStore::filePath() {
  auto& s = st();
  std::lock_guard<std::mutex> g(s.m);
  return s.memory ? std::string() : pathOf(s);
}

}  // namespace pf
