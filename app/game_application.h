// The application delegate: the launch sequence, and what going to the background and coming back
// do to the director, the server time and the sound.
#pragma once

#include "platform/app/application.h"
#include "platform/base/geometry.h"

class GameApplication : public pf::Application {
 public:
  static constexpr float kDesignWidth = 320;
  static constexpr float kDesignHeight = 480;
  static constexpr float kContentScale = 2.0f;
  static constexpr float kReferenceWidth = 640;  // the design area at the content scale
  static constexpr float kReferenceHeight = 960;

  struct ScreenMeasure {
    float scale = 1;
    pf::Size offset;  // device pixels
  };
  // The scale and letterbox offset of a frame of w x h device pixels against 640 x 960.
  static ScreenMeasure measureScreen(float w, float h);

  bool didFinishLaunching() override;
  void didEnterBackground() override;
  void willEnterForeground() override;
};
