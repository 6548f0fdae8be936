// A fresh engine, an empty save, the shared state of a new process and a loopback game server, for
// the result screen, the clear show and the gallery. The play's two ways out are the real scenes.
#pragma once

#include <string>
#include <vector>

#include "game_server.h"
#include "platform/app/director.h"
#include "platform/scene/node.h"
#include "tests/support/server_scene.h"

class DataStorageHub;
class RaziDodeData;

// The last play as the play leaves it in the shared state and the save.
struct PlayEnd {
  int chapter = 1, stage = 2;
  bool cleared = false;
  int stars = 0;       // of the play; a better clear also stores them as the stage's rank
  int storedRank = 0;  // the stage's rank before the play
  float share = 0.2f;
  float score = 1000;
  int playTime = 60;
  int goldAtStart = 1000, goldNow = 1000;
  bool returnToChapter = false;
};

class FrontTest : public ServerSceneTest {
 protected:
  static constexpr const char* kSocialHost = "com.nuvoka.lib.FBConnectorBase";
  static constexpr const char* kTextSig = "()Ljava/lang/String;";

  FrontTest();
  void SetUp() override;
  void TearDown() override;

  // Stores what a play leaves behind, through setGameStart as stage select starts a play.
  void endPlay(const PlayEnd& p);

  template <class T>
  T* pending() const {
    pf::Scene* s = pf::Director::shared()->pendingScene();
    return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
  }
  // Runs the scene and steps the frame it enters in.
  void show(pf::Scene* scene);
  // How often the engine was asked for exactly this (see pf::Sound's call records).
  int soundCalls(const std::string& call);
  // The "log" texts of the "writelog" commands of a category the server received.
  std::vector<std::string> logsOf(const std::string& category) const;

  DataStorageHub* hub = nullptr;
  RaziDodeData* state = nullptr;
};
