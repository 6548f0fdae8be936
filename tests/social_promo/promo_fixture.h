// A running scene, a loopback game server for the promotion commands, the host's dialogs and
// store page, and a player with no gold, rubies or brushes at the start of every case.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/alert_engine.h"
#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "game_server.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/scene/node.h"
#include "platform/sys/threads.h"
#include "platform/testing/test_platform.h"

class PromoTest : public ::testing::Test {
 protected:
  static constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";

  void SetUp() override {
    server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
    ASSERT_TRUE(server->start());
    pf::settings::set(pf::settings::kServerBase, server->base());
    pf::settings::set(pf::settings::kServerTimeout, "30");
    tp.host().provide(kActivity, "addSingleDialog",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    tp.host().provide(kActivity, "openApp", "(Ljava/lang/String;)V");
    tp.host().provide(kActivity, "showMoreApps", "()V");
    JNITasker::getInstance()->setJNI(kActivity);
    RaziDodeData* state = RaziDodeData::sharedInstance();
    ASSERT_TRUE(Bramble::get()->setup(RaziDodeData::kAppId, pf::settings::get(pf::settings::kSecretKey),
                                      RaziDodeData::kHostClass, RaziDodeData::kAppVersion));
    settle();
    answerOpenDialogs();
    state->starLabel = state->goldLabel = nullptr;
    stored(0, 0, 0);
    state->brushTime = 120;
    DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_brushTime, 120);
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();
    tp.host().clearCalls();
  }

  void TearDown() override {
    if (tp.director().runningScene()) tp.director().runningScene()->removeAllChildren();
    tp.step();
    server->release();
    settle();
    server->stop();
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
  int key(t_DSH_Key k) { return DataStorageHub::sharedInstance()->getIntegerForKey(k); }

  // Frames until done() holds, with time for the server's workers; bounded.
  template <class F>
  bool pump(F done, int maxFrames = 15000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      tp.step();
      pf::sleepMs(2);
    }
    return done();
  }
  bool settle() {
    return pump([] { return Bramble::get()->pendingCount() == 0; });
  }

  // The host calls of a method, "method|arg|arg...".
  std::vector<std::string> hostCalls(const std::string& method) {
    std::vector<std::string> out;
    for (const auto& c : tp.host().callsOf(method)) {
      std::string line = method;
      for (const auto& a : c.args) line += "|" + (a.kind == pf::HostValue::Int ? std::to_string(a.i) : a.s);
      out.push_back(line);
    }
    return out;
  }
  void tapNode(pf::Node* n) {
    ASSERT_NE(n, nullptr);
    pf::Size s = n->contentSize();
    tp.tap(n->toWorldSpace({s.width / 2, s.height / 2}));
  }

  pf::TestPlatform tp{[] {
    pf::TestPlatform::Options o;
    o.draw = false;
    return o;
  }()};
  std::unique_ptr<qvtest::GameServer> server;
  pf::Scene* scene = nullptr;
};
