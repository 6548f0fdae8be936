// Tests stages/chapter_setting.h: a running engine, a loopback game server, a host that offers the
// dialogs, the store and every social method, an empty save and a player with no social account at
// the start of every case (the singletons live for the whole process; each case resets them).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "game_server.h"
#include "platform/scene/node.h"
#include "tests/support/node_children.h"
#include "tests/support/server_scene.h"

class ChapterSetting;
class NVTableViewCell;

class ChapterTest : public ServerSceneTest {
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

  void brushes(int count, int timer);

  // The server commands received of an action, their parameters in order.
  std::vector<nlohmann::json> received(const std::string& action) const;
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

  // The picture of a cell's button (its normal image); empty when it has none.
  static std::string buttonPicture(NVTableViewCell* cell);

  ChapterSetting* scene = nullptr;
};
