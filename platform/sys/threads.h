// Detached worker threads. A start can fail (reported, never fatal); tests force that failure.
#pragma once

#include <functional>

namespace pf {

bool startDetached(std::function<void()> work);  // false when no thread could be started
void forceThreadStartFailure(bool on);
void sleepMs(int ms);

}  // namespace pf
