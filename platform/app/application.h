// The application object the game derives from: launch, background and foreground handlers.
// The host (or a test, or the desktop window) drives it.
#pragma once

#include <string>

namespace pf {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* shared();  // the newest live application, or null

  virtual bool didFinishLaunching() = 0;
  virtual void didEnterBackground() = 0;
  virtual void willEnterForeground() = 0;

  // Launches once: 0 when the launch handler answered true, 1 when it refused. Later calls do nothing.
  int run();
  bool hasLaunched() const { return launched_; }
  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return background_; }

  std::string languageCode() const;  // two lower-case letters, read from the device on every call

 private:
  Application* previous_ = nullptr;
  bool launched_ = false;
  bool background_ = false;
  int result_ = 0;
};

}  // namespace pf
