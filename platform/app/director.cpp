/*
 * Drives the program frame by frame: stepFrame() runs posted jobs, actions and timers, then
 * switches scenes, draws, drains the release pool and moves the clock on. A scene change is only
 * noted in pending_ until the switch, so a handler can ask for one while the running scene is
 * still in use. One director is current at a time, in g_director. Only jobs_ is guarded by a lock,
 * so work from other threads has to come in through post().
 */
#include "platform/app/director.h"

#include <cmath>

#include "platform/app/notifications.h"
#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/texture.h"
#include "platform/sched/frames.h"
#include "platform/sys/clock.h"

namespace pf {
namespace {
Director* g_director = nullptr;
}

Director* Director::shared() {
  if (!g_director) g_director = new Director;
  return g_director;
}

Director* Director::existing() {
  return g_director;
}

void Director::resetShared() {
  // The destructor itself sets g_director to null, so the next shared() builds a new director.
  delete g_director;
}

Director::Director() : view_(View::create()) {
  // Set before the constructor ends, so code called from here on gets this object from shared()
  // instead of building a second one.
  g_director = this;
  setFrameIntervalSeconds(kDefaultFrameInterval);
}

Director::~Director() {
  // The graph goes first, while timers and actions can still be withdrawn by the dying nodes.
  if (pending_) takeDown(pending_.get());
  pending_ = nullptr;
  if (running_) takeDown(running_.get());
  running_ = nullptr;
  ReleasePool::drain();
  actions_.clear();
  scheduler_.clear();
  touches_.clear();
  backKey_.clear();
  // g_director is still set here, so a destructor run by this drain can reach the director.
  ReleasePool::drain();
  setFrameIntervalSeconds(kDefaultFrameInterval);
  g_director = nullptr;
}

void Director::setView(View* view) {
  if (view) view_ = view;
}

void Director::setFrameInterval(double seconds) {
  setFrameIntervalSeconds(seconds);
}

double Director::frameInterval() const {
  return pf::frameInterval();
}

void Director::setContentScaleFactor(float f) {
  if (f > 0) contentScale_ = f;
}

Size Director::winSize() const {
  return view_->designSize();
}

Size Director::winSizeInPixels() const {
  return winSize() * contentScale_;
}

void Director::runWithScene(Scene* scene) {
  if (running_) log("runWithScene: a scene already runs; replacing it");
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene || scene == running_.get() || ended_) return;
  Ref<Scene> old = pending_;  // a scene that never came on stage still needs its timers withdrawn
  pending_ = scene;
  // Asking twice for the same pending scene must not withdraw its timers.
  if (old && old.get() != scene) old->cleanup();
}

void Director::takeDown(Scene* scene) {
  if (scene->isRunning()) scene->onExit();
  scene->cleanup();
}

void Director::end() {
  ended_ = true;
}

void Director::post(std::function<void()> job) {
  if (!job) return;
  std::lock_guard<std::mutex> g(jobsLock_);
  jobs_.push_back(std::move(job));
}

double Director::time() const {
  return double(frame_) * pf::frameInterval();
}

void Director::switchScene() {
  if (!pending_) return;
  Ref<Scene> next = pending_;
  // Emptied before any handler runs, so a replaceScene() made in onExit() or onEnter() is kept for
  // the next frame.
  pending_ = nullptr;
  if (running_) {
    Ref<Scene> old = running_;
    running_ = nullptr;
    takeDown(old.get());
    old->retain();
    old->autorelease();  // dies with the release pool at the end of this frame
  }
  running_ = next;
  next->onEnter();
}

void Director::advanceFakeClock() {
  auto* fake = dynamic_cast<FakeClock*>(&clock());
  if (!fake || !fake->followsFrames()) return;
  // Whole microseconds from the frame count, so that n frames are exactly n intervals.
  double dt = pf::frameInterval();
  // Both totals are rounded and their difference is used, so errors do not pile up: at 1/60 s the
  // steps are 16667, 16666 and 16667 microseconds, 50000 in three frames.
  double before = std::round(double(frame_) * dt * 1e6);
  double after = std::round(double(frame_ + 1) * dt * 1e6);
  fake->advance((after - before) / 1e6);
}

void Director::stepFrame() {
  if (ended_) {
    // The teardown waits for the first frame after end(), so end() can be called from a handler of
    // the running scene.
    if (!stoppedAfterEnd_) {
      stoppedAfterEnd_ = true;
      pending_ = nullptr;
      if (running_) takeDown(running_.get());
      running_ = nullptr;
      ReleasePool::drain();
    }
    return;
  }
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> g(jobsLock_);
    // Swapped under the lock but run outside it, so a job can call post() without a deadlock; what
    // it posts runs in the next frame.
    jobs.swap(jobs_);
  }
  for (auto& job : jobs) job();

  float dt = float(pf::frameInterval());
  // Pausing holds back only actions and timers; jobs, scene switches, drawing and the frame count
  // go on.
  if (!paused_) {
    actions_.update(dt);
    scheduler_.update(dt);
  }
  // Comes after actions and timers, so a scene they ask for is entered and drawn in this same
  // frame.
  switchScene();
  if (renderer_ && running_) {
    renderer_->beginFrame();
    renderer_->resetTransforms();
    running_->visit(*renderer_);
    renderer_->endFrame();
  }
  ReleasePool::drain();
  advanceFakeClock();
  ++frame_;
}

void Director::addGraphicsReloadHook(std::function<void()> hook) {
  if (hook) reloadHooks_.push_back(std::move(hook));
}

void Director::reloadGraphics() {
  // Runs before the hooks and the notification, so both come after the textures' reload.
  TextureCache::shared().reloadAll();  // the lost context took every picture with it
  for (auto& hook : reloadHooks_) hook();
  Notifications::shared().post("event_come_to_foreground");
}

}  // namespace pf
