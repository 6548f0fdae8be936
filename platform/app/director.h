// The director: the running scene, the frame loop and the engine's services.
//
// One stepFrame() is one fixed frame, in this order:
//   1. the jobs queued with post(), in order;
//   2. unless paused: actions (in start order), then timers (first scheduled, first run);
//   3. the switch to a pending scene: the old one leaves the stage, is cleaned up and released,
//      the new one enters (its timers and actions first run in the next frame);
//   4. drawing through the renderer, when one is set;
//   5. the release pool: autoreleased objects and old scenes die here;
// then the frame counter moves on (and a fake clock that follows frames with it).
// A paused director still runs posted jobs, switches scenes, dispatches touches and draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/actions/action.h"
#include "platform/app/view.h"
#include "platform/base/geometry.h"
#include "platform/input/keys.h"
#include "platform/input/touch.h"
#include "platform/sched/scheduler.h"

namespace pf {

class Renderer;
class Scene;

class Director {
 public:
  static Director* shared();    // made on first use
  static Director* existing();  // null when there is none (destructors use this)
  // Tears the director down (scene, timers, actions, handlers) and forgets it; the next shared()
  // makes a fresh one. For tests and the headless runner.
  static void resetShared();

  View* view() const { return view_.get(); }
  void setView(View* view);  // null is ignored
  void setProjection2D() {}
  void setDisplayStats(bool on) { stats_ = on; }
  bool displayStats() const { return stats_; }
  void setFrameInterval(double seconds);  // > 0; durations and intervals count frames of it
  double frameInterval() const;
  void setContentScaleFactor(float f);  // > 0
  float contentScaleFactor() const { return contentScale_; }
  Size winSize() const;          // the design size, in points
  Size winSizeInPixels() const;  // win size x content scale

  void runWithScene(Scene* scene);  // the first scene; with one already running it replaces it
  void replaceScene(Scene* scene);  // takes effect in the next frame's scene switch; null is ignored
  Scene* runningScene() const { return running_.get(); }
  Scene* pendingScene() const { return pending_.get(); }

  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  void end();  // the application quits: the next frame takes the scene off the stage and stops
  bool hasEnded() const { return ended_; }

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actions() { return actions_; }
  TouchRouter& touches() { return touches_; }
  BackKeyRouter& backKey() { return backKey_; }

  void setRenderer(Renderer* r) { renderer_ = r; }  // not owned; null draws nothing
  Renderer* renderer() const { return renderer_; }

  void post(std::function<void()> job);  // any thread; runs on the rendering thread next frame
  void stepFrame();
  uint64_t frame() const { return frame_; }
  double time() const;  // frames x frame interval

  // The graphics context was lost and made again: the cached textures read their files again,
  // the reload hooks run (the renderer's state, its shaders), then the notification
  // "event_come_to_foreground" is posted. The scene graph stays as it is.
  void addGraphicsReloadHook(std::function<void()> hook);
  void reloadGraphics();

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

 private:
  Director();
  ~Director();
  void switchScene();
  void takeDown(Scene* scene);
  void advanceFakeClock();

  Ref<View> view_;
  Ref<Scene> running_;
  Ref<Scene> pending_;
  Scheduler scheduler_;
  ActionManager actions_;
  TouchRouter touches_;
  BackKeyRouter backKey_;
  Renderer* renderer_ = nullptr;
  std::mutex jobsLock_;
  std::vector<std::function<void()>> jobs_;
  std::vector<std::function<void()>> reloadHooks_;
  uint64_t frame_ = 0;
  float contentScale_ = 1;
  bool paused_ = false;
  bool ended_ = false;
  bool stoppedAfterEnd_ = false;
  bool stats_ = false;
};

}  // namespace pf
