/*
 * Keeps track of the current application and relays launch, background and foreground events to
 * the game's handlers.
 */
#include "platform/app/application.h"

#include "platform/sys/device.h"

namespace pf {
namespace {
Application* g_app = nullptr;
}

Application::Application() : previous_(g_app) {
  g_app = this;
}

Application::~Application() {
  if (g_app == this) g_app = previous_;
}

Application* Application::shared() {
  return g_app;
}

int Application::run() {
  if (launched_) return result_;
  // Set before the handler runs, so a run() called from inside it returns at once instead of
  // launching again.
  launched_ = true;
  result_ = didFinishLaunching() ? 0 : 1;
  return result_;
}

void Application::enterBackground() {
  background_ = true;
  didEnterBackground();
}

void Application::enterForeground() {
  background_ = false;
  willEnterForeground();
}

std::string Application::languageCode() const {
  return deviceLanguage();
}

}  // namespace pf
