#include "platform/sys/threads.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace pf {
namespace {
std::atomic<bool> failStarts{false};
}

bool startDetached(std::function<void()> work) {
  if (failStarts.load()) return false;
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void forceThreadStartFailure(bool on) {
  failStarts.store(on);
}

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace pf
