// The host's social answers. The host may call them from any of its threads; each copies its
// text and posts the answer to the rendering thread.
#include <jni.h>

#include "platform/host/jni_host.h"
#include "social/fb_delegator.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_nuvoka_lib_FBConnectorBase_sendFBSingleData(JNIEnv* env, jobject /*caller*/,
                                                                            jstring json, jint key) {
  FBDelegator::postSingleData(pf::javaString(env, json), key);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_FBConnectorBase_sendFBArrayData(JNIEnv* env, jobject /*caller*/,
                                                                           jstring piece, jint key) {
  FBDelegator::postArrayData(pf::javaString(env, piece), key);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_FBConnectorBase_sendFBLoginInfo(JNIEnv* env, jobject /*caller*/,
                                                                           jstring json, jint key) {
  FBDelegator::postLoginInfo(pf::javaString(env, json), key);
}

}  // extern "C"
