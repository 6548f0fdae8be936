// A clear of chapter 1 stage 1 by swipes alone, for the tests that go through a whole play: boxes
// drawn up from the bottom row and captured one by one, with the start rectangle at the top (found
// by its seed) and the boss standing between the two; then the way on through the result.
#pragma once

#include <functional>

namespace pf {
class Scene;
class TestPlatform;
}  // namespace pf
class Maingame;

namespace boxclear {

// Looks for the seed whose start rectangle lies above the boxes of the stage now selected; false
// when there is none.
bool findSeed();
// The play scene for that seed, the boss placed above the boxes (a builder for the loading scene).
pf::Scene* playScene();
// Swipes boxes until the stage is cleared; false (with a failure added) when the cursor does not
// get where it should. `captured`, when given, hears of each box once it is taken, with the box's
// left column (1 for the first, which leans on the left border).
bool clear(pf::TestPlatform& tp, Maingame* game, const std::function<void(int left)>& captured = {});
// From the clear on to the loading scene: the clear show tapped once it asks for a tap, the
// result's OK once `wait` (steps frames until its test holds, at most the frames given; the
// fixture's own, which gives the server's workers time) sees it, and after three stars the gallery
// question's Cancel. False (with a failure added) when a scene or a button does not come.
bool leaveThroughResult(pf::TestPlatform& tp, int stars,
                        const std::function<bool(const std::function<bool()>&, int)>& wait);

}  // namespace boxclear
