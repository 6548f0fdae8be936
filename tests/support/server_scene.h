// The steps the fixtures of the menu scenes share: a running engine beside a loopback game server,
// the activity's store, ad and dialog methods, a player state cut loose from the last case's
// scene, and readers of what the host was asked. A binary deriving from it links qv_game_server.
//
// What touches the server is inline here: the support library's own object then needs none of
// the server's code, and the binaries without a server still link.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/director.h"
#include "platform/base/settings.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"
#include "tools/game_server/game_server.h"

class ServerSceneTest : public ::testing::Test {
 public:
  static constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";

  explicit ServerSceneTest(const pf::TestPlatform::Options& options) : tp(options) {}
  // Removes the scene's children, lets the server's held answers go and waits for the client.
  void TearDown() override {
    if (tp.director().runningScene()) tp.director().runningScene()->removeAllChildren();
    tp.step();
    server->release();
    settle();
    server->stop();
  }

  // The loopback server, the client's settings pointing at it; false when it did not start.
  bool startServer() {
    server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
    if (!server->start()) return false;
    pf::settings::set(pf::settings::kServerBase, server->base());
    pf::settings::set(pf::settings::kServerTimeout, "30");
    return true;
  }
  // The activity's argument-less methods named, its two dialog methods, and the tasker bound to it;
  // the engine at a content scale of 2.
  void provideActivity(std::initializer_list<const char*> plainMethods);
  // "buyItem" and "getPrice", which answers priceAnswer.
  void provideStore();
  // The server client set up for this case's director (its completion pass runs there).
  bool startClient();
  // The shared state's labels, shop opener and server-time listener of an earlier scene forgotten.
  void forgetSceneTargets();

  // Frames until done() holds, with time for the server's workers; bounded.
  bool pump(const std::function<bool()>& done, int maxFrames = 15000);
  bool settle();  // every server command answered

  // The host calls of a method, "method|arg|arg...".
  std::vector<std::string> hostCallsOf(const std::string& method) const;
  // The dialogs the host was asked to show: "addSingleDialog|title|message|button|tag", then
  // "addDoubleDialog|...".
  std::vector<std::string> dialogs() const;
  // Taps the centre of a node (world position of its centre).
  void tapNode(pf::Node* n);
  // The picture file a sprite shows; empty for none.
  static std::string fileOf(pf::Node* n);
  // The first child of the running scene when it is a T.
  template <class T>
  T* running() const {
    pf::Scene* s = pf::Director::shared()->runningScene();
    return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
  }

  int key(int k);
  int key(int k, int a);
  int key(int k, int a, int b);
  void setKey(int k, int value);
  void setKey(int k, int a, int value);
  void setKey(int k, int a, int b, int value);
  // The pets in slots 1.., with the selected slot and the opened rows.
  void pets(const std::vector<int>& codes, int selected, int rows);
  std::vector<int> petCodes(int count);  // the pets of slots 1..count

  pf::TestPlatform tp;
  std::unique_ptr<qvtest::GameServer> server;
  std::string priceAnswer = "0";
  int pumpSleepMs = 1;  // the real time each pumped frame waits
};
