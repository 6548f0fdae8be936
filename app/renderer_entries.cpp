#include "app/renderer_entries.h"

#include "app/game_application.h"
#include "platform/app/director.h"
#include "platform/base/log.h"

namespace {

// Made by the first nativeInit and kept for the life of the process.
GameApplication* g_app = nullptr;

pf::Point designPoint(jfloat x, jfloat y) {
  return pf::Director::shared()->view()->windowToDesign({x, y});
}

}  // namespace

GameApplication* launchedApplication() {
  return g_app;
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
  if (g_app) pf::Director::shared()->touches().began(id, designPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
  if (g_app) pf::Director::shared()->touches().moved(id, designPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                       jfloat y) {
  if (g_app) pf::Director::shared()->touches().ended(id, designPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_nuvoka_lib_QVRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
  if (g_app) pf::Director::shared()->touches().cancelled(id, designPoint(x, y));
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
