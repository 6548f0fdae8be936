// The library started as a phone starts it: an embedded JVM loads it (JNI_OnLoad), the stand-in
// renderer hands it the surface (nativeInit) and the frames, and a tap reaches the title. The
// title's request goes to the loopback game server.
#include <gtest/gtest.h>

#ifdef QV_NO_JVM

TEST(StartupThroughJni, SkippedUnderSanitizers) {
  GTEST_SKIP() << "the JVM does not run under the sanitizers";
}

#else

#include <jni.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "front/title.h"
#include "front/tutorial.h"
#include "game_server.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/host/jni_host.h"
#include "platform/storage/files.h"
#include "platform/storage/user_defaults.h"
#include "platform/sys/threads.h"

namespace {

struct Java {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;

  // The path string and the options only need to live until JNI_CreateJavaVM returns. The 2 must
  // match the number of options.
  bool start() {
    std::string cp = std::string("-Djava.class.path=") + QV_HOST_JAR;
    JavaVMOption opts[] = {{const_cast<char*>(cp.c_str()), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{JNI_VERSION_1_6, 2, opts, JNI_FALSE};
    return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) == JNI_OK;
  }

  // The static method, or null (a failure) when the stand-in lacks it.
  std::pair<jclass, jmethodID> method(const char* cls, const char* name, const char* sig) {
    jclass c = env->FindClass(cls);
    jmethodID m = c ? env->GetStaticMethodID(c, name, sig) : nullptr;
    EXPECT_NE(m, nullptr) << cls << "." << name;
    return {c, m};
  }
  void check(const char* name) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << name << " threw";
  }
  template <class... A>
  void call(const char* cls, const char* name, const char* sig, A... args) {
    auto [c, m] = method(cls, name, sig);
    // A missing method is skipped here, and the check after it prints and clears the exception
    // that the failed lookup left pending.
    if (m) env->CallStaticVoidMethod(c, m, args...);
    check(name);
  }

  std::vector<std::string> hostCalls() {
    auto [c, m] = method("com/nuvoka/lib/QVActivityBase", "calls", "()[Ljava/lang/String;");
    auto arr = m ? static_cast<jobjectArray>(env->CallStaticObjectMethod(c, m)) : nullptr;
    check("calls");
    std::vector<std::string> out;
    // With no array, because the method was missing or returned null, the loop does not run and
    // the list is empty.
    for (jsize i = 0; arr && i < env->GetArrayLength(arr); ++i) {
      auto s = static_cast<jstring>(env->GetObjectArrayElement(arr, i));
      out.push_back(pf::javaString(env, s));
    }
    return out;
  }
};

constexpr const char* kRenderer = "com/nuvoka/lib/QVRenderer";

TEST(StartupThroughJni, TheTitleAsksTheGameServerAndTakesTheTap) {
  // The server gets the same secret key the game's settings hold, so both sides work with one key.
  qvtest::GameServer server(pf::settings::get(pf::settings::kSecretKey));
  ASSERT_TRUE(server.start());
  // All settings, paths and the in-memory store are in place before the library is loaded and the
  // surface created, because the title sends its request during the frames that follow.
  pf::settings::set(pf::settings::kServerBase, server.base());
  pf::settings::set(pf::settings::kServerTimeout, "5");
  char dir[] = "/tmp/qv-jni-start-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  pf::Files::shared().setWritablePath(dir);
  pf::UserDefaultStore::shared().useMemory();
  pf::setLogToStderr(false);

  Java java;
  ASSERT_TRUE(java.start());
  java.call("com/nuvoka/lib/QVActivityBase", "load", "(Ljava/lang/String;)V",
            java.env->NewStringUTF(QV_GAME_LIBRARY));  // JNI_OnLoad runs here
  ASSERT_NE(dynamic_cast<pf::JniHost*>(&pf::host()), nullptr);

  java.call(kRenderer, "onSurfaceCreated", "(II)V", jint(720), jint(1280));
  // Searches the batches received so far for the first "getrequests" command and returns its
  // parameters. Without one it returns a null value, which fails the comparison below.
  auto asked = [&] {
    for (const auto& r : server.requests())
      for (const auto& [key, c] : r.batch.items())
        if (c.value("a", "") == "getrequests") return c["p"];
    return nlohmann::json();
  };
  // False while no scene runs, while the scene is empty or while its first child is not the title,
  // so it can be polled from the very first frame.
  auto tappable = [] {
    pf::Scene* s = pf::Director::shared()->runningScene();
    Title* title = s && s->childCount() ? dynamic_cast<Title*>(s->children()[0]) : nullptr;
    return title && title->isWaitingForTap();
  };
  // The request is answered while the frames run. The sleeps alone allow about six seconds (3000
  // times 2 ms) before the loop gives up and the ASSERT below fails.
  for (int i = 0; i < 3000 && !tappable(); ++i) {
    java.call(kRenderer, "onDrawFrame", "()V");
    pf::sleepMs(2);
  }
  ASSERT_TRUE(tappable());
  EXPECT_EQ(
      asked(),
      nlohmann::json::parse(
          R"({"limit":5,"category":["update","housead","cpievent"],"autoremove":["housead","cpievent"]})"));

  // Cleared so that the setAD found below can only come from the tap or the frame after it.
  java.call("com/nuvoka/lib/QVActivityBase", "clearCalls", "()V");
  // 360, 640 is the middle of the 720 by 1280 surface.
  java.call(kRenderer, "tap", "(IFF)V", jint(0), jfloat(360), jfloat(640));
  java.call(kRenderer, "onDrawFrame", "()V");
  std::vector<std::string> calls = java.hostCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "setAD"), calls.end());
  // A first launch goes to the tutorial.
  pf::Scene* s = pf::Director::shared()->runningScene();
  // The null scene and the empty scene are ruled out first, so a missing tutorial is a failed
  // expectation and not a crash.
  EXPECT_NE(s && s->childCount() ? dynamic_cast<Tutorial*>(s->children()[0]) : nullptr, nullptr);
  server.stop();
}

}  // namespace

#endif
