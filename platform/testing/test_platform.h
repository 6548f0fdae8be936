// The headless test fixture. Each instance starts from a fresh director (scene, timers, actions,
// touch and back-key routers), an empty release pool, a fake clock that follows the frames, a
// temporary writable folder and a captured log; its destructor tears all of that down again.
// It also installs a FakeHost and a FakeAssets registry, empties the texture and frame caches,
// resets the engine audio and keeps the user-default store in memory, empty.
//
//   pf::TestPlatform tp;
//   tp.director().runWithScene(scene);
//   tp.step();            // the scene enters
//   tp.tap({160, 240});
//   tp.step(6);
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/director.h"
#include "platform/audio/sound.h"
#include "platform/base/geometry.h"
#include "platform/host/fake_host.h"
#include "platform/render/renderer.h"
#include "platform/storage/assets.h"
#include "platform/sys/clock.h"

namespace pf {

class Node;

class TestPlatform {
 public:
  struct Options {
    Size framePx{640, 960};
    bool clockFollowsFrames = true;
    bool draw = true;           // draw every frame into the recording renderer
    bool strictAssets = false;  // a missing picture fails instead of standing in as a placeholder
  };

  TestPlatform();
  explicit TestPlatform(Options options);
  virtual ~TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  Director& director() { return *Director::shared(); }
  FakeClock& clock() { return clock_; }
  RecordingRenderer& renderer() { return renderer_; }  // the ops of the last frame drawn
  const std::string& writablePath() const { return writable_; }
  FakeHost& host() { return host_; }        // pf::host() for the fixture's life
  FakeAssets& assets() { return assets_; }  // pf::assets() for the fixture's life
  Sound& sound() { return Sound::shared(); }

  // Frames.
  void step(int frames = 1);
  void stepSeconds(double seconds);                                  // framesFor(seconds) frames
  bool stepUntil(const std::function<bool()>& done, int maxFrames);  // true once done() holds; 1 ms a frame

  // Input between frames, in design points.
  void touchDown(Point p, int id = 0);
  void touchMove(Point p, int id = 0);
  void touchUp(Point p, int id = 0);
  void touchCancel(Point p, int id = 0);
  void tap(Point p, int id = 0);                            // down and up with no frame between
  void drag(Point from, Point to, int frames, int id = 0);  // a move each frame, then up at `to`
  void backKey();
  void type(const std::string& utf8);  // to the text field that has the keyboard
  void backspace();

  // What happened.
  std::vector<std::string> logLines() const;
  std::vector<std::pair<std::string, std::string>> messageBoxes() const;  // (title, text)

  // The running scene's tree.
  Node* find(const std::function<bool(Node*)>& pred) const;  // first match, depth first
  std::string dumpTree() const;  // one line per node: class, tag, z, position, flags

  // Work to do at teardown, after the director is gone (services added by later fixtures).
  void onTeardown(std::function<void()> fn) { teardown_.push_back(std::move(fn)); }

 private:
  Options options_;
  FakeClock clock_;
  RecordingRenderer renderer_;
  std::string writable_;
  std::vector<std::function<void()>> teardown_;
  FakeHost host_;
  FakeAssets assets_;
  void installServices();
  void removeServices();
};

}  // namespace pf
