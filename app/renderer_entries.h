// The engine's side of the host boundary: the JNI exports of the host's renderer class
// com.nuvoka.lib.QVRenderer, called on the host's GL thread (the game's rendering thread).
// Touch positions come in device pixels from the top-left corner and reach the game in design
// points. The headless runner calls these directly; they do not use the JNI environment.
#pragma once

#include <jni.h>

extern "C" {

// The GL surface is width x height pixels. The first call launches the game; a later one (the GL
// context was made again) reloads the engine's graphics state only.
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeInit(JNIEnv* env, jclass cls, jint width,
                                                                 jint height);
// One frame of the loop.
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeRender(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(JNIEnv* env, jclass cls, jint id,
                                                                         jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove(JNIEnv* env, jclass cls, jint id,
                                                                        jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(JNIEnv* env, jclass cls, jint id,
                                                                       jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesCancel(JNIEnv* env, jclass cls, jint id,
                                                                          jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeOnBack(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeOnPause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeOnResume(JNIEnv* env, jclass cls);

}  // extern "C"

class GameApplication;
// The application the first nativeInit made; null before it.
GameApplication* launchedApplication();
// Forgets that application, so the next nativeInit launches again (tests, each case a fresh launch).
void resetLaunchedApplication();
