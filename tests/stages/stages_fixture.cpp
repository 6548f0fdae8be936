/*
 * Brings a test's engine, server and saved player to one fixed starting state, then opens stage
 * select on demand. SetUp starts the server before the client, lets the launch traffic settle, and
 * only then overwrites the shared state and the save, so late replies do not undo the values. The
 * helpers write through the shared storage hub. openStageSelect seeds the random generator, shows
 * the scene and keeps it in scene, which panel() and TearDown read afterwards.
 */
#include "stages_fixture.h"

#include <cstdlib>

#include "app/alert_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "front/brush_time.h"
#include "front/loading.h"
#include "platform/scene/menu.h"
#include "stages/stage_setting.h"
#include "stages/viewing_info.h"

namespace {

pf::TestPlatform::Options options() {
  pf::TestPlatform::Options o;
  o.clockFollowsFrames = false;
  return o;
}

DataStorageHub* hub() {
  return DataStorageHub::sharedInstance();
}

}  // namespace

StagesTest::StagesTest() : ServerSceneTest(options()) {}

void StagesTest::SetUp() {
  ASSERT_TRUE(startServer());
  server->setTime(1800000000);
  provideActivity({"setAD", "hideAdmob", "showReview"});
  provideStore();

  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(startClient());
  settle();
  hub()->screenScale = 1;
  hub()->letterboxOffset = {0, 0};
  forgetSceneTargets();
  state->isReturnToChapter = true;
  state->nextScene = 0;
  // A valid cached server time: the brush widget is ready at once and asks nothing.
  state->serverTime = 1000;
  state->isServerTimeValid = true;
  // Pairs the cached time with the present clock reading, so no time counts as elapsed since that
  // server time.
  state->serverTimeBase = tp.clock().seconds();
  {
    // Groups the more than two hundred writes that follow; the inner block ends the batch before
    // the first scene is run.
    DataStorageHub::Batch batch(hub());
    brushes(5);
    setKey(kDSH_Key_savedStar, 0);
    setKey(kDSH_Key_savedGold, 0);
    setKey(kDSH_Key_lastSelectedElement, 0);
    hub()->setBoolForKey(kDSH_Key_isBoughtInfinityBrush, false);
    hub()->setBoolForKey(kDSH_Key_isRemovedAd, false);
    hub()->setBoolForKey(kDSH_Key_review, false);
    for (int c = 1; c <= 20; ++c) {
      setFlag(kDSH_Key_chapterOpened, c, false);
      setKey(kDSH_Key_lastSelectedStage, c, 0);
      for (int s = 1; s <= 5; ++s) {
        setKey(kDSH_Key_stageRank, c, s, 0);
        setFlag(kDSH_Key_stageOpened, c, s, false);
      }
    }
    levels({0, 0, 0, 0, 0, 0, 0});
    pets({0}, 1, 1);
  }
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 0;
  for (int code = 1; code <= 4; ++code) Loading::overrideRoute(code, nullptr);
  tp.director().runWithScene(pf::Scene::create());
  tp.step();
  // Drops the host calls made during setup, so a test sees just its own.
  tp.host().clearCalls();
}

void StagesTest::TearDown() {
  AlertEngine::sharedInstance()->removeTarget(scene);
  // Route overrides are static and would outlive this test.
  for (int code = 1; code <= 4; ++code) Loading::overrideRoute(code, nullptr);
  ServerSceneTest::TearDown();
}

void StagesTest::setFlag(int k, int a, bool on) {
  hub()->setBoolForKey(static_cast<t_DSH_Key>(k), a, on);
}

void StagesTest::setFlag(int k, int a, int b, bool on) {
  hub()->setBoolForKey(static_cast<t_DSH_Key>(k), a, b, on);
}

void StagesTest::levels(const std::vector<int>& byElement) {
  // Relies on the seven level keys being consecutive: byElement[2] goes to
  // kDSH_Key_elementLevelEmpty + 2.
  for (std::size_t e = 0; e < byElement.size(); ++e)
    setKey(kDSH_Key_elementLevelEmpty + static_cast<int>(e), byElement[e]);
}

void StagesTest::brushes(int count) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->brushCount = count;
  // A full stock of five or more has no timer, marked -1; brushes(3) stores 360 instead.
  state->brushTime = count >= 5 ? -1 : 360;
  setKey(kDSH_Key_brushCount, count);
  setKey(kDSH_Key_brushTime, state->brushTime);
  hub()->saveData->setKeyValue(BrushTime::kTimerAtName, "");
}

// Tries seeds until the copied draw rule gives the view: draws 10 and 9 give view 2, 10 and 10
// give view 3. Returns 0 when no seed below 1000 fits. It leaves the generator advanced, so the
// caller must seed again.
long StagesTest::seedForFirstView(int view) {
  // View 1 when the first draw is odd; else view 2 when the second draw divides by 3, else view 3.
  for (long seed = 1; seed < 1000; ++seed) {
    srand48(seed);
    long a = lrand48(), b = lrand48();
    int v = a % 2 ? 1 : b % 3 == 0 ? 2 : 3;
    if (v == view) return seed;
  }
  return 0;
}

StageSetting* StagesTest::openStageSelect(int chapter, int firstView) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  // Seeded directly before the scene is built, because any draw in between would change the view.
  srand48(seedForFirstView(firstView));
  pf::Scene* s = StageSetting::scene();
  if (!s) return nullptr;
  tp.director().replaceScene(s);
  // The replaced scene is running only after a frame, so the lookup must follow this step.
  tp.step();
  scene = running<StageSetting>();
  // The brush widget of a valid cached time is ready at once; Start shows on the next check.
  if (scene && RaziDodeData::sharedInstance()->isServerTimeValid)
    tp.stepUntil([&] { return scene->startMenu()->isVisible(); }, 5);
  return scene;
}

ViewingInfo* StagesTest::panel() const {
  return scene ? scene->info() : nullptr;
}

void StagesTest::swipe(pf::Point from, float dx) {
  tp.touchDown(from);
  tp.touchMove({from.x + dx, from.y});
  tp.touchUp({from.x + dx, from.y});
}

std::vector<pf::Node*> StagesTest::childrenShowing(pf::Node* parent, const std::string& file) {
  std::vector<pf::Node*> out;
  if (!parent) return out;
  for (pf::Node* c : parent->children())
    if (fileOf(c) == file) out.push_back(c);
  return out;
}
