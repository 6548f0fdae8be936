/*
 * Brings up SDL video, a window and a renderer, then lays the scene renderer and the sound backend
 * over them; the destructor takes these down so that nothing outlives what it depends on.
 * pollEvents() empties SDL's queue into the caller's handlers. Between calls it remembers whether
 * the button is held, where the pointer last was and whether the window is minimised, so that
 * moves and ends are passed on only for a touch that began.
 */
#include "platform/desktop/desktop_window.h"

#include "platform/audio/sound.h"
#include "platform/base/settings.h"

namespace pf {

std::string DesktopWindow::fontFile() {
  std::string f = settings::get("font_file");
  return f.empty() ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" : f;
}

bool DesktopWindow::open(int width, int height, const std::string& title, const View* view,
                         std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
  // SDL falls back to drivers that show nothing; only a driver asked for by name may do so.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // fail() builds its message from SDL_GetError(), so the reason is stored there first. The
    // driver's name was copied into a string before the subsystem that owns it was shut down.
    SDL_SetError("only the %s video driver", driver.c_str());
    return fail("no display");
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (!window_) return fail("no window");
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_) return fail("no renderer");
  // SDL reads this hint when a texture is created, so it is set before the drawer can make one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_RenderSetLogicalSize(sdl_, width, height);
  ttf_ = TTF_Init() == 0;
  // An empty font path tells the renderer to draw no text when SDL_ttf did not start.
  drawer_ = std::make_unique<SdlRenderer>(sdl_, view, ttf_ ? fontFile() : std::string());
  sound_ = std::make_unique<SdlSound>();
  Sound::shared().setBackend(sound_.get());
  return true;
}

DesktopWindow::~DesktopWindow() {
  // Sound::shared() was given a bare pointer to sound_, so it is withdrawn before the object goes.
  if (sound_) Sound::shared().setBackend(nullptr);
  sound_.reset();
  // The drawer destroys textures and closes fonts, which needs both the SDL renderer and SDL_ttf
  // still running.
  drawer_.reset();
  if (ttf_) TTF_Quit();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool DesktopWindow::pollEvents(const DesktopInput& in) {
  auto call = [this](const std::function<void(int, float, float)>& f, float x, float y) {
    lastX_ = x;
    lastY_ = y;
    if (f) f(0, x, y);
  };
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (in.quit) in.quit();
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !held_) {
          held_ = true;
          call(in.began, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (held_) call(in.moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && held_) {
          held_ = false;
          call(in.ended, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && in.back) in.back();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          // The button's release may never arrive once the window is minimised, so the touch is
          // cancelled at its last known position. A later release then finds held_ false and is
          // ignored.
          if (held_) {
            held_ = false;
            call(in.cancelled, lastX_, lastY_);
          }
          if (!minimized_ && in.background) in.background();
          minimized_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
          minimized_ = false;
          if (in.foreground) in.foreground();
        }
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace pf
