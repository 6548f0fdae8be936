// Tests stages/chapter_setting.h: a running engine, a loopback game server, a host that offers the
// dialogs, the store and every social method, an empty save and a player with no social account at
// the start of every case (the singletons live for the whole process; each case resets them).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "game_server.h"
#include "platform/app/director.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"

class ChapterSetting;
class NVTableViewCell;

class ChapterTest : public ::testing::Test {
 public:
  static constexpr long long kServerNow = 1800000000;

  ChapterTest();
  void SetUp() override;
  void TearDown() override;

  // Chapter select built and on stage.
  ChapterSetting* openChapterSelect();
  // The "getrequests" reply the title keeps, holding this list.
  static void storeRequests(const nlohmann::json& list);
  static nlohmann::json storedList();

  template <class T>
  T* running() const {
    pf::Scene* s = pf::Director::shared()->runningScene();
    return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
  }
  // The direct children of a node of a class.
  template <class T>
  static std::vector<T*> childrenOf(pf::Node* parent) {
    std::vector<T*> out;
    if (parent)
      for (pf::Node* c : parent->children())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  bool pump(const std::function<bool()>& done, int maxFrames = 15000);
  bool settle();  // every server command answered

  int key(t_DSH_Key k);
  void setKey(t_DSH_Key k, int value);
  void brushes(int count, int timer);

  // The server commands received of an action, their parameters in order.
  std::vector<nlohmann::json> received(const std::string& action) const;
  // The host calls of a method, "method|arg|arg...".
  std::vector<std::string> hostCalls(const std::string& method) const;
  std::vector<std::string> dialogs() const;  // "addSingleDialog|..." and "addDoubleDialog|..."
  // The callback key the host was handed with the last call of a social method; 0 when none.
  int keyOf(const std::string& method);

  // The social network's answers to the last call of a method.
  void answerLogin(const nlohmann::json& answer);
  void answerSingle(const std::string& method, const nlohmann::json& answer);
  void answerList(const std::string& method, const std::vector<nlohmann::json>& pieces);
  // A linked account (the id a login stored in an earlier run).
  static void linkAccount(const std::string& id);
  // Logged in as "me" ("Mia") from the login button, the lists asked for.
  void logInFromTheButton();

  void tapNode(pf::Node* n);
  // The picture a sprite shows; empty for none.
  static std::string fileOf(pf::Node* n);
  // The picture of a cell's button (its normal image); empty when it has none.
  static std::string buttonPicture(NVTableViewCell* cell);

  pf::TestPlatform tp;
  std::unique_ptr<qvtest::GameServer> server;
  ChapterSetting* scene = nullptr;
};
