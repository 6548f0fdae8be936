// The run-time state the scenes hand to each other: currency labels to refresh, the brush count and
// timer, the cached server time, the next-scene code for the loading scene, the results of the last
// play, a few one-shot notices, the loading picture to show and the stored reply of the server's
// pushed requests. Its creation runs the first-launch sequence (first-run values, server client,
// sound mode). A process-wide singleton, freed only by tests; rendering thread only.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/object.h"

class DataStorageHub;

namespace pf {
class BitmapLabel;
class Sprite;
}  // namespace pf

// The scene the loading scene builds.
enum t_SceneCode {
  kSceneCode_chapterSelect = 1,
  kSceneCode_play = 2,
  kSceneCode_stageSelect = 3,
  kSceneCode_gallery = 4,
};

// What refreshServerTime reports to: true when a server time is known.
using ServerTimeSelector = void (pf::Object::*)(bool);
// The open-shop callback of the stage-select scene; takes the shop tab (t_ShopCode).
using OpenShopSelector = void (pf::Object::*)(int);

class RaziDodeData : public pf::Object {
 public:
  static constexpr const char* kAppId = "corvane";
  static constexpr const char* kHostClass = "com.nuvoka.lib.FBConnectorBase";
  static constexpr int kAppVersion = 5;
  // Stored with the first-run values, so they are written once and never again.
  static constexpr const char* kFirstRunDoneName = "frd";

  // The first call creates the state and runs myInit.
  static RaziDodeData* sharedInstance();
  // Drops the state and its server callbacks; the next sharedInstance() makes it again, as at a
  // launch (tests, each case a fresh launch).
  static void resetShared();

  // What the state asks of the folders above it, installed by the launch (app/game_makers.cpp):
  // the audio's sound mode during the first-launch sequence, and whether a social account was
  // ever linked. Unset, the mode is only stored and no account counts as linked.
  struct Links {
    void (*initMusicOnOff)(int mode) = nullptr;
    bool (*isAccountLinked)() = nullptr;
  };
  static Links& links();

  // The first-launch sequence: clears the run-time fields, fills the pet block of a new save, sets
  // up the server client, and applies the stored state, or on a save that never had them, writes
  // the first-run values. Asks the server for its time until one was received.
  void myInit();

  void setGold(int gold);  // save key 15, and the gold label when one is shown
  void setStar(int star);  // save key 14, and the ruby label when one is shown
  // Clears the results of the last play before a new one and reads the selected stage.
  void setGameStart();

  // Sends "timestamp"; the answer goes to brambleGetServerTime.
  void getServerTime();
  // Brings serverTime up to date and reports through serverTimeTarget/serverTimeSelector: at once
  // while the cached time is valid, else once the server answered.
  void refreshServerTime();
  // The two "timestamp" reply handlers.
  void brambleGetServerTime(nlohmann::json reply);
  void brambleRefreshServerTime(nlohmann::json reply);

  // The font of every TrueType label: the engine's default.
  static std::string getFont() { return ""; }
  // The loading picture to show: 1..15, never 15 with a linked social account.
  int getRandomImgType();
  // A sprite of the loading picture with its hint (type loadingImgType, or random when 0);
  // resets loadingImgType. Null when the picture cannot be had.
  pf::Sprite* getLoadingImg();
  // The picture file and text key of a loading picture type 1..15; null / 0 outside.
  static const char* loadingImgFile(int type);
  static int loadingImgTextKey(int type);

  bool isPlayPaused = false;             // the in-play home popup is open
  pf::BitmapLabel* starLabel = nullptr;  // shows rubies; not owned
  pf::BitmapLabel* goldLabel = nullptr;  // shows gold; not owned
  DataStorageHub* hub = nullptr;
  bool isReturnToChapter = false;  // after the result screen go to chapter select
  bool isClear = false;
  float score = 0;
  float percentage = 0;  // 0..1
  int grade = 0;         // stars of the last clear, 1..3
  int startGold = 0;
  int playTime = 0;
  bool subCumberToggle = false;
  bool isHardMode = false;  // the selected chapter is above 10
  bool isNotFirstExecute = false;
  int loadingImgType = 0;  // 0: random
  int nextScene = 0;       // t_SceneCode
  int brushCount = 0;
  int brushTime = 0;        // seconds to the next brush, -1 when full
  int64_t serverTime = -1;  // seconds; -1 when none is known
  bool isServerTimeValid = false;
  int64_t serverTimeBase = 0;  // device seconds when serverTime was last set or advanced
  bool showHardOpenNotice = false;
  int galleryOfferRank = -1;
  int galleryChapter = 0;
  int galleryStage = 0;
  pf::Object* serverTimeTarget = nullptr;
  ServerTimeSelector serverTimeSelector = nullptr;
  pf::Object* openShopTarget = nullptr;
  OpenShopSelector openShopSelector = nullptr;
  nlohmann::json requestsReply = nlohmann::json::object();

 private:
  RaziDodeData() = default;
  ~RaziDodeData() override;
  // The reply target of the first "timestamp": an object of its own, so that withdrawing this
  // state's refresh callbacks (Bramble::removeCommand(this)) leaves the first answer alone.
  class FirstTimeReceiver;
  FirstTimeReceiver* firstTimeReceiver_ = nullptr;
  // Takes a server time answer: the integer "timestamp" above 0 of an "ok" reply, else nothing.
  bool takeServerTime(const nlohmann::json& reply);
  void reportServerTime(bool known);
  // Handlers in the shape the server client calls.
  void onRefreshReply(nlohmann::json reply) const;
};
