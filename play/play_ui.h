// The play's heads-up display and the referee of a stage. It shows gold, score, the held share, the
// 150-second clock and the boss's life; turns each gain of at least 1.5 % into gold and missiles;
// decides a clear (share above the target, or the boss's life at 0) or a time-out; rates a clear
// with 1 to 3 stars; records progress and results; and three seconds after the end sends
// "Main_gameover". It also holds the home button and its confirmation popup.
//
// The end of a play, by clear, time-out, the cursor's death (the play scene's stop-all) or going
// home, is final: after it nothing pays, clears or records, the home button takes no touch and
// the looped time warning is stopped. Leaving the stage stops the warning too and clears the
// shared paused flag, so a scene change while the home popup opens cannot leave it set.
//
// Shares, targets and lives are float32 and compared as such, one cell's rounding included: an
// exact 75 % is no clear, and a hard chapter's exact 95 % misses three stars by one cell.
//
// Rendering thread only.
#pragma once

#include "platform/scene/node.h"
#include "play/int_geometry.h"

class DataStorageHub;
class GameData;
class GoldLabel;
class ScoreLabel;
namespace pf {
class BitmapLabel;
class Menu;
class Scene;
class Sprite;
}  // namespace pf

class PlayUI : public pf::Node {
 public:
  static constexpr int kPlaySeconds = 150;
  static constexpr int kHomeTag = 1;
  static constexpr const char* kTimeWarning = "sound_time_noti.mp3";

  static PlayUI* create();
  PlayUI() = default;
  ~PlayUI() override;
  bool myInit();

  // Set by the play scene once built.
  void setBossLife(float life, float maxLife);
  void setClearPercentage(float share) { clearPercentage = share; }

  // Hub block "UI", slots 0 to 5.
  void addScore(int points);
  void setPercentage(float share);
  void subBossLife(float damage);
  void decreasePercentage();
  void showWarning();
  void showLineDiePosition(IntPoint cell);

  // The play clock: the play scene starts it at GO.
  void startClock();
  void counting(float dt);
  void stopClock();

  // The boss-emotion callbacks: the first and the last of the player's attacks in flight.
  void keepBossLife();
  void checkBossLife();

  void endGame();
  void nextScene();

  // The play is over (the play scene's stop-all): from now on nothing pays, clears or records.
  // The state is the play's own, kept in GameData.
  void setPlayOver();
  bool isPlayOver() const;

  void menuAction(pf::Object* sender);
  void goHome();
  void cancelHome();

  void onExit() override;

  // The warning of a crash charge; the enemies install its maker. Answers an autoreleased node
  // whose action has started, or null.
  using WarningMaker = pf::Node* (*)();
  static WarningMaker& warningMaker();
  // The scene going home leads to (the loading scene, installed by the launch); without one the
  // play ends where it stands, with a log line.
  using HomeMaker = pf::Scene* (*)();
  static HomeMaker& homeMaker();

  // The score the counter goes to: the exact score, also while it still counts.
  int scoreValue() const;
  GoldLabel* goldCounter() const { return goldCounter_; }
  ScoreLabel* scoreCounter() const { return scoreCounter_; }
  pf::BitmapLabel* percentageLabel() const { return percentageLabel_; }
  pf::BitmapLabel* timeLabel() const { return timeLabel_; }
  pf::Sprite* bossLifeBar() const { return bossLifeBar_; }
  pf::Sprite* endBanner() const { return endBanner_; }
  pf::Menu* homeMenu() const { return homeMenu_; }

  int crashCount = 0;
  bool isLineDieShown = false;
  float bossLife = 0;
  float keptBossLife = 0;
  float maxBossLife = 0;
  float clearPercentage = 1.0f;
  int bossElement = 0;
  bool isFirstReport = true;
  bool isEnded = false;  // cleared, by either path
  float lastPercentage = 0;
  int playSeconds = 0;

  // The enemy type of a stage for the damage match.
  static int bossElementFor(int chapter, int stage);
  // Stars and score factor of a clear.
  struct Grade {
    int stars;
    float factor;
  };
  static Grade gradeByShare(float share, float target, int seconds);
  static Grade gradeByBoss(int seconds);

 private:
  void addElement(pf::Node* node, pf::Point position);
  void showShare(float share);
  void clear(Grade grade);
  void recordClear(Grade grade);
  void showBanner(const char* file);
  void sendGameoverOnce();
  void stopTimeWarning();
  pf::Point cursorPoint() const;

  GameData* gameData_ = nullptr;
  DataStorageHub* hub_ = nullptr;
  pf::Sprite* bossLifeBar_ = nullptr;  // children
  GoldLabel* goldCounter_ = nullptr;
  ScoreLabel* scoreCounter_ = nullptr;
  pf::BitmapLabel* percentageLabel_ = nullptr;
  pf::BitmapLabel* timeLabel_ = nullptr;
  pf::Sprite* endBanner_ = nullptr;
  pf::Menu* homeMenu_ = nullptr;
  bool isGameoverSent_ = false;
  bool isPausedByHome_ = false;
};
