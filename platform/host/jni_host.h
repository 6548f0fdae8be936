// The host runtime over JNI: a Java host that loaded the library.
//
// Classes are looked up once and kept as global references (a worker thread's class loader may not
// see the host's classes, so preload them from the loading thread). Method ids are cached per
// (class, name, signature), misses too. A Java exception is cleared and logged; the call then
// reads as a missing method (has) or as no answer (None). Threads that are not attached are
// attached for the length of one call; workers that call often attach themselves once with
// attachThread/detachThread.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/host_runtime.h"

namespace pf {

class JniHost : public HostRuntime {
 public:
  explicit JniHost(JavaVM* vm);
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  JavaVM* vm() const { return vm_; }

  // Looks the classes up now ("a.b.C" or "a/b/C"); missing ones are skipped.
  void preloadClasses(const std::vector<std::string>& names);

  HostRef activity(const std::string& cls) override;
  bool has(const std::string& cls, const std::string& method, const std::string& sig) override;
  // obj 0 calls a static method of cls.
  HostValue call(HostRef obj, const std::string& cls, const std::string& method, const std::string& sig,
                 const std::vector<HostValue>& args) override;
  void attachThread() override;
  void detachThread() override;

 private:
  struct Method {
    jmethodID id = nullptr;
    bool isStatic = false;
  };

  jclass findClass(JNIEnv* env, const std::string& cls);
  Method findMethod(JNIEnv* env, jclass clazz, const std::string& cls, const std::string& method,
                    const std::string& sig);

  JavaVM* vm_;
  std::mutex m_;
  std::map<std::string, jclass> classes_;  // global refs; null: not found
  std::map<std::tuple<std::string, std::string, std::string>, Method> methods_;
  std::map<std::string, std::vector<jobject>> activities_;  // global refs handed out, per class
};

// Text conversion at the boundary: UTF-8 (invalid bytes replaced) to and from Java's UTF-16
// (unpaired surrogates replaced).
std::u16string utf8ToUtf16(const std::string& s);
std::string utf16ToUtf8(const std::u16string& s);
// A Java string's text; "" for null.
std::string javaString(JNIEnv* env, jstring s);

}  // namespace pf
