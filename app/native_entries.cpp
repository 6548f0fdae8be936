// The library's JNI entries: the load entry and the host's answers.
//
// The host may call the answers from any of its threads; each one copies its arguments and posts
// the game's part to the rendering thread, where game objects live.
#include <jni.h>

#include <string>

#include "app/alert_engine.h"
#include "app/in_app_delegator.h"
#include "app/jni_tasker.h"
#include "app/url_delegator.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/host/jni_host.h"

namespace {

void postPurchase(std::string data, int value, int key) {
  pf::Director::shared()->post([data = std::move(data), value, key] {
    InAppDelegator::sharedInstance()->sendInAppData(data, value, key);
  });
}

void postUrlData(std::string data, int key) {
  pf::Director::shared()->post(
      [data = std::move(data), key] { URLDelegator::sharedInstance()->sendData(data, key); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  static pf::JniHost* host = new pf::JniHost(vm);
  pf::setHost(host);
  // From the loading thread, whose class loader sees the host's classes (a worker's may not).
  host->preloadClasses(
      {JNITasker::kActivityClass, "com.nuvoka.lib.QVInAppBase", "com.nuvoka.lib.FBConnectorBase"});
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVActivityBase_alertAction(JNIEnv* /*env*/, jobject /*caller*/,
                                                                      jint tag, jint button) {
  pf::Director::shared()->post([tag, button] { AlertEngine::sharedInstance()->doAction(tag, button); });
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVInAppBase_sendInAppData(JNIEnv* env, jobject /*caller*/,
                                                                     jstring data, jint value, jint key) {
  std::string text = pf::javaString(env, data);
  pf::log("sendInAppData!!! %s", text.c_str());
  postPurchase(std::move(text), value, key);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_FBConnectorBase_sendInAppData(JNIEnv* env, jobject /*caller*/,
                                                                         jstring data, jint value, jint key) {
  postPurchase(pf::javaString(env, data), value, key);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_FBConnectorBase_sendDataFromURL(JNIEnv* env, jobject /*caller*/,
                                                                           jstring data, jint key) {
  postUrlData(pf::javaString(env, data), key);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_FBConnectorBase_sendWebViewData(JNIEnv* env, jobject /*caller*/,
                                                                           jstring data, jint key) {
  postUrlData(pf::javaString(env, data), key);
}

}  // extern "C"
