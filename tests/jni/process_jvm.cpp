/*
 * Starts a JVM on the first call to either function and keeps the result, so a failed start is not
 * retried. That start also fills g_env, which is why processJvmEnv calls processJvm before reading
 * it.
 */
#ifndef QV_NO_JVM

#include "process_jvm.h"

#include <string>

namespace {

JNIEnv* g_env = nullptr;

JavaVM* create() {
  std::string cp = std::string("-Djava.class.path=") + QV_HOST_JAR;
  JavaVMOption opts[] = {{const_cast<char*>(cp.c_str()), nullptr},
                         {const_cast<char*>("-Xcheck:jni"), nullptr},
                         {const_cast<char*>("-Xrs"), nullptr}};
  JavaVMInitArgs args{JNI_VERSION_1_6, 3, opts, JNI_FALSE};
  JavaVM* vm = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&g_env), &args) != JNI_OK) return nullptr;
  return vm;
}

}  // namespace

JavaVM* processJvm() {
  static JavaVM* vm = create();
  return vm;
}

JNIEnv* processJvmEnv() {
  processJvm();
  return g_env;
}

#endif
