// The host runtime: the phone's Java side, reached by class, method and signature.
// The JNI implementation serves a Java host that loads the library; FakeHost serves tests.
// Every method may be called from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct HostValue {
  enum Kind { None, Null, Int, Text } kind = None;  // None: void or no answer
  int i = 0;
  std::string s;

  static HostValue text(std::string v) { return {Text, 0, std::move(v)}; }
  static HostValue integer(int v) { return {Int, v, {}}; }
  static HostValue null() { return {Null, 0, {}}; }
  bool operator==(const HostValue&) const = default;
};

using HostRef = uintptr_t;  // 0: no object

class HostRuntime {
 public:
  virtual ~HostRuntime() = default;
  // The object the class's static getActivity "()Ljava/lang/Object;" returns, or 0.
  virtual HostRef activity(const std::string& cls) = 0;
  virtual bool has(const std::string& cls, const std::string& method, const std::string& sig) = 0;
  // Calls an instance method on obj. A missing method answers None and does nothing.
  virtual HostValue call(HostRef obj, const std::string& cls, const std::string& method,
                         const std::string& sig, const std::vector<HostValue>& args) = 0;
  virtual void attachThread() {}
  virtual void detachThread() {}
};

// The runtime in use. Until one is set, a runtime that has no classes at all.
void setHost(HostRuntime* h);
HostRuntime& host();

}  // namespace pf
