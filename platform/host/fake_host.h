// A scripted, recording host for tests. Thread-safe.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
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
};

}  // namespace pf
