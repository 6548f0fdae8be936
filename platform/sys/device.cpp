/*
 * Holds one process-wide language string; a mutex guards each copy out and each replacement across
 * threads.
 */
#include "platform/sys/device.h"

#include <mutex>

namespace pf {
namespace {
std::mutex m;
std::string language = "en";
}  // namespace

std::string deviceLanguage() {
  std::lock_guard<std::mutex> g(m);
  return language;
}

void setDeviceLanguage(const std::string& code) {
  std::lock_guard<std::mutex> g(m);
  language = code;
}

}  // namespace pf
