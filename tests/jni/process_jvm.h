// The one JVM of the test process (a process cannot create a second one), made at the first call
// with the stand-in host's classes on its class path. Null when it cannot start.
#pragma once

#include <jni.h>

JavaVM* processJvm();
// The calling thread's environment in that JVM (the thread that made it is attached).
JNIEnv* processJvmEnv();
