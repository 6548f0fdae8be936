/*
 * Runs work on detached threads and counts them in one shared, mutex-guarded record. A start
 * raises the count, the thread lowers it when its work returns, and the wait sleeps until it is
 * zero.
 */
#include "platform/sys/threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace pf {
namespace {
std::atomic<bool> failStarts{false};

// The detached threads still running. Never destroyed: a thread may end while the process exits.
struct Running {
  std::mutex lock;
  std::condition_variable ended;
  int count = 0;
};
Running& running() {
  static Running* r = new Running;
  return *r;
}
}  // namespace

bool startDetached(std::function<void()> work) {
  if (failStarts.load()) return false;
  Running& r = running();
  {
    std::lock_guard<std::mutex> g(r.lock);
    // Counted before the thread exists, so a wait that begins right after a successful start
    // cannot find zero too early; a failed start takes the count back.
    ++r.count;
  }
  try {
    std::thread([work = std::move(work), &r] {
      work();
      std::lock_guard<std::mutex> g(r.lock);
      --r.count;
      r.ended.notify_all();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> g(r.lock);
    --r.count;
    return false;
  }
}

bool waitForDetachedThreads(std::chrono::milliseconds limit) {
  Running& r = running();
  std::unique_lock<std::mutex> g(r.lock);
  return r.ended.wait_for(g, limit, [&] { return r.count == 0; });
}

void forceThreadStartFailure(bool on) {
  failStarts.store(on);
}

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace pf
