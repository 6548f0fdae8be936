// A fresh engine with a scripted host that offers every social method under the signatures a phone
// host declares, and a fresh social identity.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/fake_host.h"
#include "platform/testing/test_platform.h"
#include "social/fb_connector.h"
#include "social/fb_delegator.h"
#include "social/fb_jni_helper.h"
#include "tests/support/social_host.h"

// Keeps every social answer it is handed, and whether it came on the thread that made it.
struct Answers : pf::Object {
  std::vector<nlohmann::json> got;
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = false;
  void answer(nlohmann::json j) {
    got.push_back(std::move(j));
    onMainThread = std::this_thread::get_id() == mainThread;
  }
  FBSelector sel() { return fbSel(&Answers::answer); }
  ~Answers() override { FBDelegator::getInstance()->removeTarget(this); }
};

inline pf::TestPlatform::Options quietPlatform(float frameWidth = 640) {
  pf::TestPlatform::Options o;
  o.draw = false;
  o.framePx = {frameWidth, frameWidth * 1.5f};
  return o;
}

class SocialTest : public ::testing::Test {
 protected:
  explicit SocialTest(float frameWidth = 640) : tp(quietPlatform(frameWidth)) {}

  void SetUp() override {
    provideSocialHost(tp);
    FBConnector::get()->myInit();
  }

  // The callback key the host was handed with the last call of method.
  int keyOf(const std::string& method) {
    auto calls = tp.host().callsOf(method);
    return calls.empty() ? 0 : calls.back().args.back().i;
  }

  pf::TestPlatform tp;
};
