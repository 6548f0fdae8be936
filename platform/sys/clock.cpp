/*
 * Reads wall and steady time from the system, with an atomic pointer through which clock() can
 * hand out a replacement.
 */
#include "platform/sys/clock.h"

#include <sys/time.h>

#include <atomic>
#include <chrono>

namespace pf {
namespace {
std::atomic<Clock*> current{nullptr};
}

int64_t SystemClock::seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

uint32_t SystemClock::micros32() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  // Summed in 64 bits, then cut to the low 32, so the value wraps about every 4295 seconds (2^32
  // microseconds).
  return uint32_t(uint64_t(tv.tv_sec) * 1000000u + uint64_t(tv.tv_usec));
}

uint64_t SystemClock::monotonicMicros() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

void setClock(Clock* c) {
  current.store(c);
}

Clock& clock() {
  static SystemClock system;
  Clock* c = current.load();
  return c ? *c : system;
}

}  // namespace pf
