// Tests platform/desktop/desktop_window.h: the window's events as the host's input (touch 0 in
// frame pixels, the back key, the exit, background and foreground).
#ifdef QV_WITH_WINDOW
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"

namespace {

// Tests queue synthetic SDL events through the helpers, then let pollEvents drain them; each
// callback appends one line to calls, so a single comparison checks kind, order and coordinates.
class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // SDL's event queue belongs to the process, so events left by an earlier test would otherwise
    // show up in this one's calls.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Builds a callback that logs phase, id and whole-number position, such as "began 0 100 200".
    // It keeps only the phase pointer, which is fine for string literals.
    auto touch = [this](const char* phase) {
      return [this, phase](int id, float x, float y) {
        calls.push_back(std::string(phase) + " " + std::to_string(id) + " " +
                        std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
      };
    };
    // The callbacks are matched to DesktopInput's members by position, so this order must follow
    // its declaration.
    input = {touch("began"),
             touch("moved"),
             touch("ended"),
             touch("cancelled"),
             [this] { calls.push_back("back"); },
             [this] { calls.push_back("quit"); },
             [this] { calls.push_back("background"); },
             [this] { calls.push_back("foreground"); }};
  }

  // SDL_PushEvent copies the event into the queue, so a local one will do.
  void button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // The event's button state stays zero, so a drag is recognised only from the button events
  // queued before it.
  void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  pf::DesktopWindow desktop;  // never opened: its events alone
  pf::DesktopInput input;
  std::vector<std::string> calls;
};

// Seven events give three calls: the motions before the press and after the release leave no
// trace.
TEST_F(WindowInput, LeftButtonDragIsTouchZeroInFramePixels) {
  motion(5, 5);  // no button held: no touch
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
  motion(140, 180);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 150, 170);  // other buttons take no part
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 150, 170);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 170);
  motion(170, 160);
  EXPECT_TRUE(desktop.pollEvents(input));
  EXPECT_EQ(calls, (std::vector<std::string>{"began 0 100 200", "moved 0 140 180", "ended 0 160 170"}));
}

TEST_F(WindowInput, EscapeMinimiseRestoreAndClose) {
  key(SDLK_ESCAPE);
  key(SDLK_a);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  // The cancel carries the last touch position, (10, 20), and comes before the background call;
  // the repeated minimise adds nothing.
  window(SDL_WINDOWEVENT_MINIMIZED);  // a drag under way ends as cancelled
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_RESTORED);  // a restore from a maximised window is no foreground
  EXPECT_TRUE(desktop.pollEvents(input));
  // The quit is polled on its own because it turns pollEvents' result to false, while calls keeps
  // growing across both polls.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(desktop.pollEvents(input));
  EXPECT_EQ(calls, (std::vector<std::string>{"back", "began 0 10 20", "cancelled 0 10 20", "background",
                                             "foreground", "quit"}));
}

}  // namespace
#endif
