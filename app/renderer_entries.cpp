#include "app/renderer_entries.h"

#include "app/game_application.h"
#include "platform/app/director.h"
#include "platform/base/log.h"

namespace {

// Made by the first nativeInit and kept for the life of the process.
GameApplication* g_app = nullptr;

// One phase of a touch, handed to the router in design points once the game runs.
void routeTouch(void (pf::TouchRouter::*phase)(int, pf::Point), jint id, jfloat x, jfloat y) {
  if (!g_app) return;
  pf::Director* director = pf::Director::shared();
  (director->touches().*phase)(id, director->view()->windowToDesign({x, y}));
}

}  // namespace

GameApplication* launchedApplication() {
  return g_app;
}

void resetLaunchedApplication() {
  delete g_app;
  g_app = nullptr;
}

extern "C" {

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
  pf::Director* director = pf::Director::shared();
  if (!g_app) {
    director->view()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    g_app = new GameApplication();
    if (g_app->run() != 0) pf::log("nativeInit: the launch failed");
    return;
  }
  // The GL context was lost and made again: the engine's graphics state (textures included) only;
  // the game's objects stay as they are.
  director->reloadGraphics();
  director->setProjection2D();
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeRender(JNIEnv*, jclass) {
  if (g_app) pf::Director::shared()->stepFrame();
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
  routeTouch(&pf::TouchRouter::began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
  routeTouch(&pf::TouchRouter::moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                       jfloat y) {
  routeTouch(&pf::TouchRouter::ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
  routeTouch(&pf::TouchRouter::cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeOnBack(JNIEnv*, jclass) {
  if (g_app) pf::Director::shared()->backKey().press();
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeOnPause(JNIEnv*, jclass) {
  if (g_app) g_app->enterBackground();
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeOnResume(JNIEnv*, jclass) {
  if (g_app) g_app->enterForeground();
}

}  // extern "C"
