// The renderer's entries and the application's launch, background and foreground.
#include <cmath>
#include <cstdlib>

#include "app/game_application.h"
#include "app/renderer_entries.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/title.h"
#include "net/bramble.h"
#include "platform/app/notifications.h"
#include "platform/scene/labels.h"
#include "platform/scene/node.h"
#include "platform/scene/texture.h"
#include "startup_fixture.h"

namespace {

// There is no Java side in these tests, so both JNI arguments are null.
void init(int w, int h) {
  Java_com_nuvoka_lib_QVRenderer_nativeInit(nullptr, nullptr, w, h);
}

// Gives null when no scene runs, when the scene is empty, or when its first child is some other
// layer; callers therefore assert on it before use.
Title* runningTitle() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  return s && s->childCount() ? dynamic_cast<Title*>(s->children()[0]) : nullptr;
}

// The expected scale is the smaller of w/640 and h/960, and the space left over is split in two.
// For 720 x 1280 that is 1.125 (against 1.333), and (1280 - 960 * 1.125) / 2 = 100 above and
// below. For 768 x 1024 the height decides: 1.066667, with (768 - 682.667) / 2 = 42.667 at each
// side.
TEST(ScreenMeasure, ScaleAndLetterboxAgainstTheReference) {
  struct Case {
    float w, h, scale, offsetW, offsetH;
  } cases[] = {
      {720, 1280, 1.125f, 0, 100},   {768, 1024, 1.066667f, 42.666667f, 0},
      {640, 960, 1, 0, 0},           {320, 480, 0.5f, 0, 0},
      {1080, 1920, 1.6875f, 0, 150}, {1536, 2048, 2.133333f, 85.333333f, 0},
      {1242, 1863, 1.940625f, 0, 0},  // 2:3 exactly, in pixels that do not divide evenly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    GameApplication::ScreenMeasure m = GameApplication::measureScreen(c.w, c.h);
    EXPECT_NEAR(m.scale, c.scale, 1e-4);
    EXPECT_NEAR(m.offset.width, c.offsetW, 1e-3);
    EXPECT_NEAR(m.offset.height, c.offsetH, 1e-3);
  }
}

using Launch = StartupTest;

TEST_F(Launch, TheFirstNativeInitRunsTheLaunchSequenceUpToTheTitle) {
  EXPECT_EQ(launchedApplication(), nullptr);
  constexpr long kLaunchSeconds = 1900000123;
  // Must be set before init, since the launch seeds the random generator from this clock.
  tp.clock().set(kLaunchSeconds);
  init(720, 1280);
  // Taken straight after init. It equals the first draw of a generator freshly seeded with the
  // launch time, so the launch itself must not draw after seeding; a new draw there would fail
  // this test.
  long firstDraw = lrand48();
  srand48(kLaunchSeconds);
  EXPECT_EQ(firstDraw, lrand48());  // the draws follow from the launch time
  ASSERT_NE(launchedApplication(), nullptr);
  EXPECT_EQ(pf::Application::shared(), launchedApplication());
  pf::Director& d = tp.director();
  EXPECT_EQ(d.view()->frameSize(), (pf::Size{720, 1280}));
  EXPECT_EQ(d.winSize(), (pf::Size{320, 480}));
  EXPECT_EQ(d.view()->policy(), pf::Policy::ShowAll);
  EXPECT_EQ(d.contentScaleFactor(), 2.0f);
  EXPECT_FALSE(d.displayStats());
  EXPECT_DOUBLE_EQ(d.frameInterval(), 1.0 / 60);
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  EXPECT_FLOAT_EQ(hub->screenScale, 1.125f);
  EXPECT_EQ(hub->letterboxOffset, (pf::Size{0, 100}));
  // The launch only hands the title to the director; one frame makes it the running scene.
  tp.step();
  Title* title = runningTitle();
  ASSERT_NE(title, nullptr);
  // The prompt to tap stays hidden until the startup requests are answered, which settle() waits
  // for below.
  EXPECT_FALSE(title->touchLabel()->isVisible());
  ASSERT_TRUE(settle());
  // Looks through every command of every batch the server received. The parameters are compared as
  // parsed JSON, so the order of object keys does not matter but the order inside the arrays does.
  // Should several such commands arrive, the last one decides.
  bool asked = false;
  for (const auto& r : server->requests())
    for (const auto& [key, c] : r.batch.items())
      if (c.value("a", "") == "getrequests")
        asked =
            c["p"] ==
            nlohmann::json::parse(
                R"({"limit":5,"category":["update","housead","cpievent"],"autoremove":["housead","cpievent"]})");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(title->isWaitingForTap());
}

// Records where touches land, ahead of every game handler.
struct Probe : pf::TouchHandler {
  std::vector<pf::Point> began, moved, ended, cancelled;
  bool touchBegan(pf::Touch& t) override {
    began.push_back(t.location());
    return true;
  }
  void touchMoved(pf::Touch& t) override { moved.push_back(t.location()); }
  void touchEnded(pf::Touch& t) override { ended.push_back(t.location()); }
  void touchCancelled(pf::Touch& t) override { cancelled.push_back(t.location()); }
};

TEST_F(Launch, TouchesArriveInDesignPointsAndTheBackKeyReachesItsRouter) {
  init(720, 1280);  // 2.25 pixels a point, 100 pixels above and below the design area
  tp.step();
  Probe probe;
  tp.director().touches().add(&probe, -10000, true);
  // Pixels have y pointing down and design points have it pointing up. For (90, 1135): x is 90 /
  // 2.25 = 40, and y is 480 - (1135 - 100) / 2.25 = 20.
  struct Case {
    float x, y;
    pf::Point design;
  } cases[] = {{360, 640, {160, 240}}, {0, 100, {0, 480}}, {720, 1180, {320, 0}}, {90, 1135, {40, 20}}};
  for (const Case& c : cases) {
    // Down at the corner, then moved to the case's place and lifted (or cancelled) there.
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, 3, 0, 0);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove(nullptr, nullptr, 3, c.x, c.y);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(nullptr, nullptr, 3, c.x, c.y);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, 4, 0, 0);
    Java_com_nuvoka_lib_QVRenderer_nativeTouchesCancel(nullptr, nullptr, 4, c.x, c.y);
  }
  // Touch 3 is moved and lifted and touch 4 is cancelled, so each list holds one point per case,
  // in the order of the cases.
  for (const auto* seen : {&probe.moved, &probe.ended, &probe.cancelled}) {
    ASSERT_EQ(seen->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_NEAR((*seen)[i].x, cases[i].design.x, 1e-3) << i;
      EXPECT_NEAR((*seen)[i].y, cases[i].design.y, 1e-3) << i;
    }
  }
  // Two touches begin per case, eight in all. They begin at pixel (0, 0), which lies in the band
  // above the design area, so touches there are delivered too.
  EXPECT_EQ(probe.began.size(), 2 * std::size(cases));
  // The probe lives on the stack and must leave the dispatcher before the test returns.
  tp.director().touches().remove(&probe);

  unsigned presses = tp.director().backKey().presses();
  Java_com_nuvoka_lib_QVRenderer_nativeOnBack(nullptr, nullptr);
  EXPECT_EQ(tp.director().backKey().presses(), presses + 1);
}

TEST_F(Launch, BackgroundAndForegroundWithAndWithoutTheHomePopup) {
  init(640, 960);
  tp.step();
  ASSERT_TRUE(settle());
  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(state->isServerTimeValid);
  tp.sound().playMusic("bgm_title.mp3");
  tp.sound().playEffect("sound_zeph_basic_missile_shoot.mp3", true);
  // The pass with the popup ends with the director still paused; the resume in the second pass is
  // what sets it running again.
  for (bool popupOpen : {true, false}) {
    SCOPED_TRACE(popupOpen ? "home popup open" : "no popup");
    // Set again in each pass because going to the background clears it.
    state->isServerTimeValid = true;
    state->isPlayPaused = popupOpen;
    if (popupOpen) tp.director().pause();  // the popup paused it when it opened
    Java_com_nuvoka_lib_QVRenderer_nativeOnPause(nullptr, nullptr);
    EXPECT_FALSE(state->isServerTimeValid);
    EXPECT_TRUE(tp.director().isPaused());
    EXPECT_TRUE(tp.sound().state().musicPaused);
    EXPECT_TRUE(tp.sound().state().effectsPaused);
    Java_com_nuvoka_lib_QVRenderer_nativeOnResume(nullptr, nullptr);
    // Coming back must not undo a pause that the popup made, so only the pass without it resumes
    // play. Music and effects resume in both.
    EXPECT_EQ(tp.director().isPaused(), popupOpen);
    EXPECT_FALSE(tp.sound().state().musicPaused);
    EXPECT_FALSE(tp.sound().state().effectsPaused);
  }
  // The flag sits in shared state and is put back to its idle value here.
  state->isPlayPaused = false;
}

TEST_F(Launch, ASecondNativeInitReloadsGraphicsAndKeepsTheGame) {
  init(720, 1280);
  tp.step();
  GameApplication* app = launchedApplication();
  Title* title = runningTitle();
  ASSERT_NE(title, nullptr);
  tp.assets().add("whitePaper.png", 64, 64);
  pf::Texture* texture = pf::TextureCache::shared().add("whitePaper.png");
  ASSERT_NE(texture, nullptr);
  int loads = texture->loads();
  // Empties the record, so the list checked below comes from the second init alone.
  pf::Notifications::shared().reset();

  // A known seed shows whether init touches the generator: the next draw must still be the first
  // draw of seed 5.
  srand48(5);
  init(1080, 1920);  // the GL context was made again
  long drawAfterReload = lrand48();
  srand48(5);
  EXPECT_EQ(drawAfterReload, lrand48());  // the draws are not seeded again
  EXPECT_EQ(launchedApplication(), app);
  EXPECT_EQ(pf::Application::shared(), app);
  EXPECT_EQ(texture->loads(), loads + 1);
  EXPECT_EQ(pf::Notifications::shared().posted(), std::vector<std::string>{"event_come_to_foreground"});
  // The new size is ignored: the view stays at 720 x 1280 and the scale at 1.125, where 1080 x
  // 1920 would measure 1.6875.
  EXPECT_EQ(tp.director().view()->frameSize(), (pf::Size{720, 1280}));
  EXPECT_FLOAT_EQ(DataStorageHub::sharedInstance()->screenScale, 1.125f);
  tp.step();
  // The very same title object must still run, with no other scene waiting to replace it.
  EXPECT_EQ(runningTitle(), title);
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
}

// init is left out on purpose. Without an application each entry has to return without effect: no
// frame is counted, and the pause does not reach the director.
TEST_F(Launch, EntriesBeforeTheFirstNativeInitDoNothing) {
  Java_com_nuvoka_lib_QVRenderer_nativeRender(nullptr, nullptr);
  Java_com_nuvoka_lib_QVRenderer_nativeOnPause(nullptr, nullptr);
  Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, 0, 10, 10);
  Java_com_nuvoka_lib_QVRenderer_nativeOnResume(nullptr, nullptr);
  EXPECT_EQ(tp.director().frame(), 0u);
  EXPECT_FALSE(tp.director().isPaused());
  EXPECT_EQ(launchedApplication(), nullptr);
}

}  // namespace
