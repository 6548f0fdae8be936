// Detached worker threads. A start can fail (reported, never fatal); tests force that failure.
#pragma once

#include <chrono>
#include <functional>

namespace pf {

bool startDetached(std::function<void()> work);  // false when no thread could be started
// Waits until every detached thread has returned, or the time is up; true when none runs. What
// the threads did happens before the return (a test platform waits before its host goes).
bool waitForDetachedThreads(std::chrono::milliseconds limit);
void forceThreadStartFailure(bool on);
void sleepMs(int ms);

}  // namespace pf
