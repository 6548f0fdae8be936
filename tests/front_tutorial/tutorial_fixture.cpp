/*
 * Drives the two tutorials from their tests. Set-up starts a loopback server, points the settings
 * at it, supplies the host method and pictures the scenes need, and resets the process-wide state.
 * The start functions run a scene and step one frame so that it enters, after which swipe() and
 * advanceTo() play it. Tear-down waits for pending requests before it stops the server.
 */
#include "tutorial_fixture.h"

#include <algorithm>

#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "front/tutorial.h"
#include "front/tutorial2.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/sys/threads.h"

void TutorialTest::SetUp() {
  server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
  ASSERT_TRUE(server->start());
  server->setTime(1800000000);
  pf::settings::set(pf::settings::kServerBase, server->base());
  pf::settings::set(pf::settings::kServerTimeout, "30");
  tp.host().provide("com.nuvoka.lib.QVActivityBase", "setAD", "()V");
  tp.assets().add("tutorial_ok_normal.png", 60, 40);
  tp.assets().add("tutorial_ok_selected.png", 60, 40);
  tp.assets().add("zeph.png", 30, 30);
  // The shared state lives for the process: every case starts as a first launch with sound on.
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->isNotFirstExecute = false;
  state->nextScene = 0;
  state->loadingImgType = 0;
  AudioEngine::sharedInstance()->initMusicOnOff(0);
}

void TutorialTest::TearDown() {
  pump([] { return Bramble::get()->pendingCount() == 0; });
  server->stop();
}

Tutorial* TutorialTest::startTutorial() {
  tp.director().runWithScene(Tutorial::scene());
  tp.step();
  return running<Tutorial>();
}

Tutorial2* TutorialTest::startTour() {
  tp.director().runWithScene(Tutorial2::scene());
  tp.step();
  return running<Tutorial2>();
}

void TutorialTest::swipe(pf::Point delta, pf::Point from) {
  tp.touchDown(from);
  tp.touchMove(from + delta);
  tp.touchUp(from + delta);
}

// Makes the move each step waits for, or runs one frame where none is due. The bound of 5000 turns
// makes a stalled tutorial fail the last check instead of hanging; a tutorial already past `step`
// fails it at once.
void TutorialTest::advanceTo(Tutorial* t, int step) {
  for (int guard = 0; t->step() < step && guard < 5000; ++guard) {
    switch (t->step()) {
      case 1:
      case 2:
      case 11:
      case 12:
      case 13:
      case 16:
      case 18:
        tp.tap(kTutorialOk);
        break;
      case 3:
        swipe({60, 0});
        break;
      case 5:
        swipe({0, 60});
        break;
      case 7:
        swipe({-60, 0});
        break;
      case 9:
        swipe({0, -60});
        break;
      case 14:
        swipe({-60, 0});
        break;
      case 17:
        tp.tap(kSwipeFrom);
        break;
      default:
        tp.step();
        break;  // the demo cursor runs
    }
  }
  ASSERT_EQ(t->step(), step);
}

bool TutorialTest::pump(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // Checked before the frame, so a condition that already holds costs nothing. With 2 ms of
    // sleep a frame, the default 15000 frames give the worker threads at least 30 s.
    if (done()) return true;
    tp.step();
    pf::sleepMs(2);
  }
  return done();
}

int TutorialTest::effectCount(const std::string& file) const {
  auto calls = const_cast<pf::TestPlatform&>(tp).sound().state().calls;
  return int(std::count(calls.begin(), calls.end(), "playEffect " + file));
}
