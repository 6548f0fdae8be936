/*
 * Records log lines and message boxes in one process-wide state and optionally echoes lines to
 * stderr. Formatted messages and boxes both end up in the plain-text function, which alone appends
 * lines. One mutex guards the flag and both lists, and readers get copies taken under it.
 */
#include "platform/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace pf {
namespace {

struct LogState {
  std::mutex m;
  bool toStderr = true;
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::string>> boxes;
};

LogState& state() {
  static LogState* s = new LogState;  // never freed: workers may log during exit
  return *s;
}

// The recorder keeps the newest lines only, so a long headless run cannot grow without bound.
constexpr std::size_t kMaxLines = 20000;

}  // namespace

void logText(const std::string& line) {
  LogState& s = state();
  std::lock_guard<std::mutex> g(s.m);
  // At 20000 lines the oldest 10000 go at once, so the costly shift at the front happens once per
  // 10000 lines instead of on each one.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back(line);
  if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  // Longer messages are cut to 1023 characters plus the terminator.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  logText(buf);
}

void messageBox(const std::string& text, const std::string& title) {
  {
    LogState& s = state();
    std::lock_guard<std::mutex> g(s.m);
    s.boxes.emplace_back(title, text);
  }
  // Called after the inner block has released the lock: this function takes the same non-recursive
  // mutex and would otherwise deadlock.
  logText("[" + title + "] " + text);
}

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> g(state().m);
  state().toStderr = on;
}

std::vector<std::string> logLines() {
  std::lock_guard<std::mutex> g(state().m);
  return state().lines;
}

std::vector<std::pair<std::string, std::string>> messageBoxes() {
  std::lock_guard<std::mutex> g(state().m);
  return state().boxes;
}

bool logContains(const std::string& fragment) {
  std::lock_guard<std::mutex> g(state().m);
  for (const auto& l : state().lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void clearLogRecords() {
  std::lock_guard<std::mutex> g(state().m);
  state().lines.clear();
  state().boxes.clear();
}

}  // namespace pf
