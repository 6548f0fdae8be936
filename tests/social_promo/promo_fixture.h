// A running scene, a loopback game server for the promotion commands, the host's dialogs and
// store page, and a player with no gold, rubies or brushes at the start of every case.
#pragma once

#include <gtest/gtest.h>

#include "app/alert_engine.h"
#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "game_server.h"
#include "platform/scene/node.h"
#include "tests/support/server_scene.h"

class PromoTest : public ServerSceneTest {
 protected:
  PromoTest() : ServerSceneTest(options()) { pumpSleepMs = 2; }
  static pf::TestPlatform::Options options() {
    pf::TestPlatform::Options o;
    o.draw = false;
    return o;
  }

  void SetUp() override {
    ASSERT_TRUE(startServer());
    tp.host().provide(kActivity, "addSingleDialog",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    tp.host().provide(kActivity, "openApp", "(Ljava/lang/String;)V");
    tp.host().provide(kActivity, "showMoreApps", "()V");
    JNITasker::getInstance()->setJNI(kActivity);
    RaziDodeData* state = RaziDodeData::sharedInstance();
    ASSERT_TRUE(startClient());
    settle();
    answerOpenDialogs();
    forgetSceneTargets();
    stored(0, 0, 0);
    state->brushTime = 120;
    DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_brushTime, 120);
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();
    tp.host().clearCalls();
  }

  void TearDown() override {
    ServerSceneTest::TearDown();
    answerOpenDialogs();
  }

  // The dialogs a case left open keep their places in the process-wide engine (withdrawn, once
  // their popups went): answered here, so none absorbs the next case's answer.
  static void answerOpenDialogs() {
    AlertEngine* alerts = AlertEngine::sharedInstance();
    for (int round = 0; round < 50 && alerts->openDialogs() > 0; ++round)
      for (int tag = 0; tag <= 4; ++tag) alerts->doAction(tag, 0);
  }

  void stored(int gold, int rubies, int brushes) {
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    hub->setIntegerForKey(kDSH_Key_savedGold, gold);
    hub->setIntegerForKey(kDSH_Key_savedStar, rubies);
    hub->setIntegerForKey(kDSH_Key_brushCount, brushes);
    RaziDodeData::sharedInstance()->brushCount = brushes;
  }

  pf::Scene* scene = nullptr;
};
