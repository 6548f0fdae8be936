/*
 * Builds a clean process-wide platform around a test and drives it frame by frame. The constructor
 * resets the shared singletons, points them at the fakes held as members, and the destructor
 * detaches them before those members die. Steps go to the shared director, and input goes to its
 * routers or to the shared text input, taking effect between frames. Because this state is global,
 * two fixtures alive at once would overwrite each other's setup.
 */
#include "platform/testing/test_platform.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "platform/app/notifications.h"
#include "platform/base/log.h"
#include "platform/input/text_input.h"
#include "platform/scene/node.h"
#include "platform/scene/texture.h"
#include "platform/sched/frames.h"
#include "platform/storage/files.h"
#include "platform/storage/user_defaults.h"
#include "platform/sys/threads.h"

namespace pf {
namespace {

std::string className(const Node* n) {
  const char* raw = typeid(*n).name();
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter. If it fails, the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> nice(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && nice ? nice.get() : raw;
  return s.rfind("pf::", 0) == 0 ? s.substr(4) : s;
}

void dump(const Node* n, int depth, std::string& out) {
  char buf[160];
  std::snprintf(buf, sizeof buf, " z=%d pos=(%g,%g)", n->zOrder(), double(n->position().x),
                double(n->position().y));
  // Parents come before children, indented two spaces per level. A hidden sprite at depth 1 with
  // tag 7 gives "  Sprite tag=7 z=0 pos=(160,240) hidden".
  out += std::string(std::size_t(depth) * 2, ' ') + className(n);
  if (n->tag() != Node::kNoTag) out += " tag=" + std::to_string(n->tag());
  out += buf;
  if (!n->isVisible()) out += " hidden";
  if (n->isNodePaused()) out += " paused";
  if (!n->isRunning()) out += " off-stage";
  out += "\n";
  for (const Node* c : n->children()) dump(c, depth + 1, out);
}

Node* findIn(Node* n, const std::function<bool(Node*)>& pred) {
  // The node itself is tested before its children, so the root can match and an outer match wins
  // over one nested in it.
  if (pred(n)) return n;
  for (Node* c : n->children())
    if (Node* f = findIn(c, pred)) return f;
  return nullptr;
}

}  // namespace

TestPlatform::TestPlatform() : TestPlatform(Options{}) {}

TestPlatform::TestPlatform(Options options) : options_(options) {
  Director::resetShared();
  ReleasePool::drain();
  Notifications::shared().reset();
  setLogToStderr(false);
  clearLogRecords();
  clock_.setFollowFrames(options_.clockFollowsFrames);
  setClock(&clock_);

  std::string tmpl = (std::filesystem::temp_directory_path() / "qv-test-XXXXXX").string();
  // mkdtemp fills in the X's inside tmpl, so the path is read after the call. On failure writable_
  // stays empty, and the destructor then deletes nothing.
  if (mkdtemp(tmpl.data())) writable_ = tmpl + "/";
  Files::shared().setWritablePath(writable_);

  Director* d = Director::shared();
  d->view()->setFrameSize(options_.framePx.width, options_.framePx.height);
  d->view()->setDesignResolution(320, 480, Policy::ShowAll);
  if (options_.draw) d->setRenderer(&renderer_);
  installServices();
}

void TestPlatform::installServices() {
  setHost(&host_);
  if (options_.strictAssets) assets_.setMissingPolicy(AssetSource::Missing::Fail);
  setAssets(&assets_);
  // These caches outlive a fixture; emptied here, they cannot hand this test a picture loaded
  // through an earlier test's assets.
  TextureCache::shared().removeAll();
  FrameCache::shared().removeAll();
  Sound::shared().reset();
  UserDefaultStore::shared().useMemory();
  UserDefaultStore::shared().clear();
  TextInput::shared().reset();
}

void TestPlatform::removeServices() {
  TextureCache::shared().removeAll();
  FrameCache::shared().removeAll();
  setAssets(nullptr);
  setHost(nullptr);
  Sound::shared().reset();
  UserDefaultStore::shared().clear();
}

TestPlatform::~TestPlatform() {
  // A worker of this case (a server exchange, a picture) may still use the host and the director.
  waitForDetachedThreads(std::chrono::seconds(10));
  Director::resetShared();
  ReleasePool::drain();
  // Runs in the order of registration, while the fake host and assets are still installed.
  for (auto& fn : teardown_) fn();
  removeServices();
  Notifications::shared().reset();
  setClock(nullptr);
  if (!writable_.empty()) {
    // With an error code, a failed delete is not thrown; an exception leaving a destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(writable_, ec);
  }
}

void TestPlatform::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Cleared before each frame, so after step(3) the recording holds the third frame alone.
    renderer_.clear();
    Director::shared()->stepFrame();
  }
}

void TestPlatform::stepSeconds(double seconds) {
  step(framesFor(seconds));
}

bool TestPlatform::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // Tested before each frame and once more after the last: with maxFrames 3, up to four tests
    // around three frames. With 0 it tests once and steps nothing.
    if (done()) return true;
    step();
    // Real workers (server exchanges) need wall time too: a frame here costs a millisecond,
    // so a sanitizer-slowed worker is not outrun by the frame budget.
    sleepMs(1);
  }
  return done();
}

void TestPlatform::touchDown(Point p, int id) {
  director().touches().began(id, p);
}

void TestPlatform::touchMove(Point p, int id) {
  director().touches().moved(id, p);
}

void TestPlatform::touchUp(Point p, int id) {
  director().touches().ended(id, p);
}

void TestPlatform::touchCancel(Point p, int id) {
  director().touches().cancelled(id, p);
}

void TestPlatform::tap(Point p, int id) {
  touchDown(p, id);
  touchUp(p, id);
}

void TestPlatform::drag(Point from, Point to, int frames, int id) {
  touchDown(from, id);
  if (frames <= 0) touchMove(to, id);
  for (int i = 1; i <= frames; ++i) {
    step();
    // With 4 frames from x 0 to x 8 the moves land on 2, 4, 6 and 8. With no frames, the single
    // move above still reports the end point.
    touchMove(lerp(from, to, float(i) / float(frames)), id);
  }
  touchUp(to, id);
}

void TestPlatform::backKey() {
  director().backKey().press();
}

void TestPlatform::type(const std::string& utf8) {
  TextInput::shared().type(utf8);
}

void TestPlatform::backspace() {
  TextInput::shared().backspace();
}

std::vector<std::string> TestPlatform::logLines() const {
  // The pf:: prefix is needed: a bare logLines() would find this member and recurse forever.
  return pf::logLines();
}

std::vector<std::pair<std::string, std::string>> TestPlatform::messageBoxes() const {
  return pf::messageBoxes();
}

Node* TestPlatform::find(const std::function<bool(Node*)>& pred) const {
  Node* root = Director::shared()->runningScene();
  return root ? findIn(root, pred) : nullptr;
}

std::string TestPlatform::dumpTree() const {
  std::string out;
  if (Node* root = Director::shared()->runningScene()) dump(root, 0, out);
  return out;
}

}  // namespace pf
