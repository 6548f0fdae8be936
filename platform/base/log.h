// The debug log and the engine's message box. Both are thread-safe.
// Headless, a message box is recorded (and logged) instead of shown; the program continues.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pf {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logText(const std::string& line);  // the line as it is, never as a format

void messageBox(const std::string& text, const std::string& title);

// Where the log goes besides the recorder: stderr by default (off keeps tests quiet).
void setLogToStderr(bool on);

// Recorded lines and boxes, for tests and the headless runner.
std::vector<std::string> logLines();
std::vector<std::pair<std::string, std::string>> messageBoxes();  // (title, text)
bool logContains(const std::string& fragment);
void clearLogRecords();

}  // namespace pf
