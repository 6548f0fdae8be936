// Game time runs in whole frames of one fixed interval (1/60 s unless the director sets another).
// Durations and intervals given in seconds become max(1, round(d / interval)) frames, so a 0.1 s
// popup takes exactly 6 frames and a 1.0 s clock fires every 60, free of float drift.
#pragma once

namespace pf {

inline constexpr double kDefaultFrameInterval = 1.0 / 60.0;

double frameInterval();
void setFrameIntervalSeconds(double seconds);  // ignored unless > 0

// 0 for d <= 0, else at least one frame.
int framesFor(double seconds);

}  // namespace pf
