#include "front_fixture.h"

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "front/brush_time.h"

namespace {

pf::TestPlatform::Options options() {
  pf::TestPlatform::Options o;
  o.clockFollowsFrames = false;  // the cases move the device clock themselves
  return o;
}

}  // namespace

FrontTest::FrontTest() : ServerSceneTest(options()) {
  pumpSleepMs = 2;
}

void FrontTest::SetUp() {
  ASSERT_TRUE(startServer());
  server->setTime(kServerSeconds);
  provideActivity({"setAD", "hideAdmob"});
  provideStore();
  // The director is new: the client's completion pass must run on it.
  ASSERT_TRUE(startClient());
  // The shared state's first launch asks for the server's time: its answer must be in before the
  // case starts, or it lands in the middle of the case and makes the server's time valid again.
  RaziDodeData::sharedInstance();
  ASSERT_TRUE(settle());
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->screenScale = 1;
  hub->letterboxOffset = {0, 0};
  forgetSceneTargets();
  serverTimeIs(1000);
  storedBrushes(5, -1);
  setKey(kDSH_Key_savedStar, 0);
  setKey(kDSH_Key_savedGold, 0);
  hub->setBoolForKey(kDSH_Key_isBoughtInfinityBrush, false);
  hub->setBoolForKey(kDSH_Key_isRemovedAd, false);
  for (int e = 0; e <= 6; ++e) setKey(kDSH_Key_elementLevelEmpty + e, 0);
  pets({0}, 1, 1);

  scene = pf::Scene::create();
  tp.director().runWithScene(scene);
  tp.step();
  tp.host().clearCalls();
}

void FrontTest::serverTimeIs(long long seconds, bool valid) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->serverTime = seconds;
  state->isServerTimeValid = valid;
  state->serverTimeBase = tp.clock().seconds();
}

void FrontTest::storedBrushes(int count, int timer, long long timerAt) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->brushCount = count;
  state->brushTime = timer;
  setKey(kDSH_Key_brushCount, count);
  setKey(kDSH_Key_brushTime, timer);
  SaveData* save = DataStorageHub::sharedInstance()->saveData;
  save->setKeyValue(BrushTime::kTimerAtName, timerAt == -1 ? std::string() : std::to_string(timerAt));
}
