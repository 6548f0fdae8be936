// A scripted, recording host for tests. Thread-safe.
// A class is present once one of its methods has been provided; its activity is then a non-zero ref
// (unless set missing). Calls to present methods on a non-zero object are recorded, activity
// lookups too (method "getActivity"); a missing method or object answers None and records nothing.
// Handlers run outside the host's lock, so they may call back into it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host_runtime.h"

namespace pf {

class FakeHost : public HostRuntime {
 public:
  using Handler = std::function<HostValue(const std::vector<HostValue>&)>;

  // Makes cls.method(sig) present; the handler answers it (none: answers None).
  void provide(const std::string& cls, const std::string& method, const std::string& sig, Handler h = {});
  void withdraw(const std::string& cls, const std::string& method);  // the "method missing" paths
  void setActivityMissing(const std::string& cls, bool missing);

  struct Call {
    std::string cls, method, sig;
    std::vector<HostValue> args;
    bool onWorker;  // not called from the thread that built the FakeHost
  };
  std::vector<Call> calls() const;
  std::vector<Call> callsOf(const std::string& method) const;
  void clearCalls();

  HostRef activity(const std::string& cls) override;
  bool has(const std::string& cls, const std::string& method, const std::string& sig) override;
  HostValue call(HostRef obj, const std::string& cls, const std::string& method, const std::string& sig,
                 const std::vector<HostValue>& args) override;
  void attachThread() override;
  void detachThread() override;
  int attachedThreads() const;  // attaches minus detaches

  FakeHost();

 private:
  struct Method {
    std::string sig;
    Handler handler;
  };
  mutable std::mutex m_;
  std::thread::id owner_;
  std::map<std::pair<std::string, std::string>, Method> methods_;  // (class, method)
  std::map<std::string, bool> activityMissing_;
  std::map<std::string, HostRef> classRefs_;
  std::vector<Call> calls_;
  int attached_ = 0;

  HostRef refOf(const std::string& cls) const;  // under m_
};

}  // namespace pf
