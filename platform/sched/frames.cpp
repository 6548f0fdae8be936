/*
 * Keeps the one frame interval and turns seconds into whole frames.
 */
#include "platform/sched/frames.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {
double g_interval = kDefaultFrameInterval;  // rendering thread only
}

double frameInterval() {
  return g_interval;
}

void setFrameIntervalSeconds(double seconds) {
  if (seconds > 0) g_interval = seconds;
}

int framesFor(double seconds) {
  // Negated so that NaN gives 0 too.
  if (!(seconds > 0)) return 0;
  double f = std::round(seconds / g_interval);
  // 0.004 s rounds to 0 and is raised to 1.
  return int(std::clamp(f, 1.0, 1e9));
}

}  // namespace pf
