// The desktop window: an SDL window with its renderer and the mixer behind pf::Sound.
//
// Input reaches the caller's handlers, in the window's frame pixels from the top-left corner (as
// a phone's touches come): the left mouse button (or a finger, which SDL turns into the mouse) is
// touch 0; Escape is the back key; closing the window is the host's exit; minimising and
// restoring are background and foreground. A resized window keeps the frame, letterboxed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/sdl_renderer.h"
#include "platform/desktop/sdl_sound.h"

namespace pf {

struct DesktopInput {
  std::function<void(int id, float x, float y)> began, moved, ended, cancelled;
  std::function<void()> back, quit, background, foreground;
};

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False, with the reason, when there is no display (or SDL cannot make the window).
  bool open(int width, int height, const std::string& title, const View* view, std::string* error);
  bool isOpen() const { return window_ != nullptr; }
  // Hands every waiting event to its handler (the events subsystem is enough, with or without
  // the window); false when the window was closed among them.
  bool pollEvents(const DesktopInput& input);
  SdlRenderer* renderer() const { return drawer_.get(); }
  SdlSound* sound() const { return sound_.get(); }

  // The font labels use: the setting "font_file", else Debian's DejaVu Sans.
  static std::string fontFile();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  std::unique_ptr<SdlSound> sound_;
  bool ttf_ = false;
  bool held_ = false;
  bool minimized_ = false;
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace pf
