/*
 * Answers host calls from a table of scripted methods and keeps a log of the calls that got
 * through. provide() fills the table and gives the class its ref, activity() hands that ref out,
 * and call() checks ref, method and signature before it records the call and runs the handler. One
 * mutex guards all the tables, and owner_ is compared with the calling thread to mark calls from
 * workers.
 */
#include "platform/host/fake_host.h"

namespace pf {

FakeHost::FakeHost() : owner_(std::this_thread::get_id()) {}

void FakeHost::provide(const std::string& cls, const std::string& method, const std::string& sig, Handler h) {
  std::lock_guard<std::mutex> g(m_);
  // The key has no signature, so providing the same method again replaces the earlier signature
  // and handler.
  methods_[{cls, method}] = Method{sig, std::move(h)};
  // The first class gets 1, the second 2. emplace leaves an existing ref alone, and withdraw()
  // does not take it back.
  classRefs_.emplace(cls, classRefs_.size() + 1);  // stable, non-zero, one per class
}

void FakeHost::withdraw(const std::string& cls, const std::string& method) {
  std::lock_guard<std::mutex> g(m_);
  methods_.erase({cls, method});
}

void FakeHost::setActivityMissing(const std::string& cls, bool missing) {
  std::lock_guard<std::mutex> g(m_);
  activityMissing_[cls] = missing;
}

std::vector<FakeHost::Call> FakeHost::calls() const {
  std::lock_guard<std::mutex> g(m_);
  return calls_;
}

std::vector<FakeHost::Call> FakeHost::callsOf(const std::string& method) const {
  std::lock_guard<std::mutex> g(m_);
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

void FakeHost::clearCalls() {
  std::lock_guard<std::mutex> g(m_);
  calls_.clear();
}

HostRef FakeHost::refOf(const std::string& cls) const {
  // Takes no lock itself: m_ is not recursive and activity() already holds it.
  auto missing = activityMissing_.find(cls);
  if (missing != activityMissing_.end() && missing->second) return 0;
  auto it = classRefs_.find(cls);
  return it == classRefs_.end() ? 0 : it->second;
}

HostRef FakeHost::activity(const std::string& cls) {
  std::lock_guard<std::mutex> g(m_);
  HostRef ref = refOf(cls);
  if (ref)
    calls_.push_back({cls, "getActivity", "()Ljava/lang/Object;", {}, std::this_thread::get_id() != owner_});
  return ref;
}

bool FakeHost::has(const std::string& cls, const std::string& method, const std::string& sig) {
  std::lock_guard<std::mutex> g(m_);
  auto it = methods_.find({cls, method});
  return it != methods_.end() && it->second.sig == sig;
}

HostValue FakeHost::call(HostRef obj, const std::string& cls, const std::string& method,
                         const std::string& sig, const std::vector<HostValue>& args) {
  Handler handler;
  {
    std::lock_guard<std::mutex> g(m_);
    auto it = methods_.find({cls, method});
    if (obj == 0 || it == methods_.end() || it->second.sig != sig) return {};
    calls_.push_back({cls, method, sig, args, std::this_thread::get_id() != owner_});
    // Copied under the lock, so the handler can run after it is released, even if it withdraws its
    // own method.
    handler = it->second.handler;
  }
  return handler ? handler(args) : HostValue{};
}

void FakeHost::attachThread() {
  std::lock_guard<std::mutex> g(m_);
  ++attached_;
}

void FakeHost::detachThread() {
  std::lock_guard<std::mutex> g(m_);
  --attached_;
}

int FakeHost::attachedThreads() const {
  std::lock_guard<std::mutex> g(m_);
  return attached_;
}

}  // namespace pf
