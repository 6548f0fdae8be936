// Wall clocks, injectable. Game time runs in frames; these serve the few things that read the
// device clock (the random seed, server-time advances, flick speeds).
#pragma once

#include <cstdint>

namespace pf {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t seconds() = 0;    // since the epoch
  virtual uint32_t micros32() = 0;  // seconds * 1000000 + microseconds, kept in 32 bits (wraps)
  virtual uint64_t monotonicMicros() = 0;
};

class SystemClock : public Clock {
 public:
  int64_t seconds() override;
  uint32_t micros32() override;
  uint64_t monotonicMicros() override;
};

// A clock that moves only when told, or by the frame interval on every frame step.
class FakeClock : public Clock {
 public:
  explicit FakeClock(int64_t startSeconds = 1767225600) : micros_(uint64_t(startSeconds) * 1000000u) {}
  int64_t seconds() override { return int64_t(micros_ / 1000000u); }
  uint32_t micros32() override { return uint32_t(micros_); }
  uint64_t monotonicMicros() override { return micros_; }
  void set(int64_t seconds) { micros_ = uint64_t(seconds) * 1000000u; }
  void advance(double seconds) { micros_ += uint64_t(seconds * 1e6 + 0.5); }
  void setFollowFrames(bool on) { followFrames_ = on; }
  bool followsFrames() const { return followFrames_; }

 private:
  uint64_t micros_;
  bool followFrames_ = false;
};

// The clock in use: the system clock unless one was set. setClock(nullptr) restores it.
void setClock(Clock* c);
Clock& clock();

}  // namespace pf
