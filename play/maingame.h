// The play scene's layer. It builds a stage's field and objects in a fixed order and z-order,
// shows the stage condition and the READY/GO count (READY frames 1-59, GO 60-119, play from 120),
// turns drags into swipe directions for the cursor, answers the back key with the "Exit" dialog and
// receives the hub's "Main_" messages: the walk back over an unfinished line, the stun flow that
// blocks and restores touch, stopping everything at the end, and the way to the next scene.
//
// When it leaves the stage it withdraws the hub registrations of everything it built, so a message
// sent while the scene is torn down reaches no freed receiver.
//
// Rendering thread only.
#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/layer.h"
#include "play/int_geometry.h"

class GameData;
class MapScanner;
class PathManager;
class PlayEnemies;
class PlayUI;
class Zeph;
namespace pf {
class Scene;
class Sprite;
}  // namespace pf

class Maingame : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -110;
  static constexpr int kGoFrame = 60;     // GO replaces READY
  static constexpr int kPlayFrame = 120;  // the count is over: touch on, the play starts

  // A new scene holding a new play layer; null when the layer cannot be built.
  static pf::Scene* scene();
  static Maingame* create();
  bool init() override;

  void onEnter() override;
  void onExit() override;
  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;
  void onBackKey() override;
  void alertAction(int tag, int button);

  // Hub block "Main", slots 0 to 7.
  void startBackTracking();
  void allStopSchedule();
  void gameover();
  void touchEnd();
  void touchOn();
  void stunBackTracking();
  void startSpecialAttack();
  void stopSpecialAttack();

  void removeConditionLabel();
  void counting(float dt);
  void backTracking(float dt);
  void stunBacking(float dt);
  void checkingBacking(float dt);

  // The swipe's main and side directions for a drag at `degrees` (atan2, y up) from `cell`.
  struct SwipeDirections {
    int main;
    int side;
  };
  static SwipeDirections swipeDirections(float degrees, IntPoint cell);

  // Where a finished play goes: the clear show after a clear of chapter 1 stage 1 or of a stage 5,
  // else the result scene.
  enum class Exit { clearShow, result };
  static Exit exitFor(bool cleared, int chapter, int stage);
  // Builders of those two scenes (ShowTime's and EndingScene's, installed by the launch); tests
  // may stand in their own, and a null one leaves the play shown.
  using SceneMaker = pf::Scene* (*)();
  static SceneMaker& clearShowMaker();
  static SceneMaker& resultMaker();

  Zeph* zeph() const { return zeph_; }
  PathManager* pathManager() const { return pathManager_; }
  MapScanner* mapScanner() const { return mapScanner_; }
  PlayUI* playUI() const { return playUI_; }
  PlayEnemies* enemies() const { return enemies_; }  // CumberParent::of gives the game's own
  pf::Sprite* countdownSprite() const { return countdownSprite_; }
  pf::Sprite* conditionSprite() const { return conditionSprite_; }
  int countFrame() const { return countFrame_; }
  bool isStunBacking() const { return isStunBacking_; }
  bool isTouchBlocked() const { return isTouchBlocked_; }
  pf::Point swipeStart() const { return swipeStart_; }

 private:
  void finishTouch();
  // One cell of the walk back; true (and the line's remains cleared) once it has ended.
  bool walkBackStep();
  void clearNewLine();
  void restoreTouch();
  void showCountSprite(float y);

  GameData* gameData_ = nullptr;
  MapScanner* mapScanner_ = nullptr;  // children
  PathManager* pathManager_ = nullptr;
  Zeph* zeph_ = nullptr;
  PlayUI* playUI_ = nullptr;
  PlayEnemies* enemies_ = nullptr;
  pf::Sprite* countHolder_ = nullptr;
  pf::Sprite* countdownSprite_ = nullptr;
  pf::Sprite* conditionSprite_ = nullptr;
  int countFrame_ = 0;
  float swipeScale_ = 1;
  bool isStunBacking_ = false;
  bool isTouchBlocked_ = false;
  bool isGameover_ = false;  // the play has ended
  pf::Point swipeStart_{-1, -1};
  bool isSwiped_ = false;
  int turnCount_ = 0;
  int lastSwipeDirection_ = 0;
};
