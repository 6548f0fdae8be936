#include "platform/host/host_runtime.h"

#include <atomic>

namespace pf {
namespace {

// The runtime before any host is set: no class exists, so every lookup fails quietly.
class NoHost : public HostRuntime {
 public:
  HostRef activity(const std::string&) override { return 0; }
  bool has(const std::string&, const std::string&, const std::string&) override { return false; }
  HostValue call(HostRef, const std::string&, const std::string&, const std::string&,
                 const std::vector<HostValue>&) override {
    return {};
  }
};

NoHost noHost;
std::atomic<HostRuntime*> current{nullptr};

}  // namespace

void setHost(HostRuntime* h) {
  current.store(h);
}

HostRuntime& host() {
  HostRuntime* h = current.load();
  return h ? *h : noHost;
}

}  // namespace pf
