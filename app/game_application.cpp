/*
 * Launches the game and suspends and resumes it with the host. The launch configures the view,
 * stores the screen measure in DataStorageHub, installs the makers and only then builds the title
 * scene, which can therefore rely on all three. Going to the background and coming back mirror
 * each other for sound, but not for the director.
 */
#include "app/game_application.h"

#include <cmath>
#include <cstdlib>

#include "app/game_makers.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/title.h"
#include "platform/app/director.h"
#include "platform/audio/sound.h"
#include "platform/sys/clock.h"

GameApplication::ScreenMeasure GameApplication::measureScreen(float w, float h) {
  ScreenMeasure m;
  // A frame without area keeps the default scale of 1 instead of a zero or negative one.
  if (w <= 0 || h <= 0) return m;
  // Compared as h * 2 against w * 3, so an exact 2:3 frame never lands on either side by rounding.
  float tall = h * 2, wide = w * 3;
  // For 1080 x 1920, 3840 > 3240: the scale is 1080 / 640 = 1.6875, the content is 1620 high, and
  // the offset is 300 / 2 = 150 above and below.
  if (tall > wide) {
    m.scale = w / kReferenceWidth;
    m.offset = {0, std::fabs(h - kReferenceHeight * m.scale) / 2};
  } else if (tall < wide) {
    // For 1024 x 768 the scale is 0.8, the content is 512 wide, and 256 is left on each side.
    m.scale = h / kReferenceHeight;
    m.offset = {std::fabs(w - kReferenceWidth * m.scale) / 2, 0};
  } else {
    m.scale = w / kReferenceWidth;
  }
  return m;
}

bool GameApplication::didFinishLaunching() {
  pf::Director* director = pf::Director::shared();
  pf::View* view = director->view();
  director->setView(view);
  director->setProjection2D();
  view->setDesignResolution(kDesignWidth, kDesignHeight, pf::Policy::ShowAll);
  // Resource directory "": the asset source already looks pictures up by bare file name.
  director->setContentScaleFactor(kContentScale);

  pf::Size frame = view->frameSize();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  ScreenMeasure m = measureScreen(frame.width, frame.height);
  hub->screenScale = m.scale;
  hub->letterboxOffset = m.offset;

  director->setDisplayStats(false);
  director->setFrameInterval(1.0 / 60);
  srand48(static_cast<long>(pf::clock().seconds()));
  installGameMakers();
  director->runWithScene(Title::scene());
  return true;
}

void GameApplication::didEnterBackground() {
  // willEnterForeground does not set this back to true.
  RaziDodeData::sharedInstance()->isServerTimeValid = false;
  pf::Director::shared()->pause();
  pf::Sound::shared().pauseMusic();
  pf::Sound::shared().pauseAllEffects();
}

void GameApplication::willEnterForeground() {
  // A play that was paused stays paused on return; only the sound resumes regardless.
  if (!RaziDodeData::sharedInstance()->isPlayPaused) pf::Director::shared()->resume();
  pf::Sound::shared().resumeMusic();
  pf::Sound::shared().resumeAllEffects();
}
