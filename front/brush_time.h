// The brush widget of stage select: shows the brushes (up to five icons, a surplus "+n", the max
// sign or a count down), refills one brush per 360 s of the server's clock up to five, answers
// whether a play may start and spends a brush when it does.
//
// The seconds to the next brush are always stored together with the server time they refer to
// (save keys "bc" and "bt" and the name kTimerAtName, in one write), so the next widget counts
// only the server seconds that passed since; an unknown reference credits nothing, the elapsed
// time is never negative and the remainder never above 360. Each refresh is acted on once, and
// the widget does not rebuild itself while a start question waits for the server.
//
// Rendering thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/node.h"

class RaziDodeData;
class DataStorageHub;

namespace pf {
class BitmapLabel;
class Sprite;
}  // namespace pf

// What gameStart answers to.
using BrushStartSelector = void (pf::Object::*)(bool);

class BrushTime : public pf::Node {
 public:
  static constexpr int kSecondsPerBrush = 360;
  static constexpr int kRefillLimit = 5;
  // The save name of the server time that key "bt" refers to; absent in saves of older versions.
  static constexpr const char* kTimerAtName = "bts";

  static BrushTime* create(pf::Object* target, pf::SelVoid selector);
  bool myInit(pf::Object* target, pf::SelVoid selector);
  ~BrushTime() override;

  void gameStart(pf::Object* target, BrushStartSelector selector);
  void successGameStart();
  void boughtInfBrush();
  void rightingReview();
  void moveScene();
  void refreshedServerTime(bool ok);
  void timeFlow(float dt);
  void alertAction(int tag, int button);

  // What the widget holds and shows.
  int brushCount() const { return count_; }
  int remaining() const { return remaining_; }
  bool isReady() const { return ready_; }
  bool isInfinite() const { return infinite_; }
  bool isCounting() const { return counting_; }
  bool isStartPending() const { return startPending_; }
  std::size_t iconCount() const { return icons_.size(); }
  pf::BitmapLabel* minutesLabel() const { return minutes_; }
  pf::BitmapLabel* secondsLabel() const { return seconds_; }
  pf::BitmapLabel* surplusLabel() const { return surplus_; }
  pf::Sprite* maxSign() const { return max_; }
  pf::Sprite* timerPicture() const { return timer_; }

 private:
  void build();
  void addIcon();
  void addMaxSign();
  void addTimer();
  void removeTimer();
  void showInfinite();
  void showRemaining();
  void showSurplus();
  void startCountdown();
  void stopCountdown();
  void reachedFive();
  void answerStart(bool ok);
  void store(bool withTimer);
  void clearRefreshSlot();
  // The cached server time, advanced by the device seconds since it was taken; -1 when unknown.
  int64_t serverNow() const;

  std::vector<pf::Sprite*> icons_;  // children, in the order added
  RaziDodeData* state_ = nullptr;
  DataStorageHub* hub_ = nullptr;
  bool infinite_ = false;
  bool ready_ = false;
  int64_t s0_ = -1;  // the cached server time when built
  int remaining_ = -1;
  int64_t timerAt_ = -1;  // the server time remaining_ refers to
  pf::BitmapLabel* minutes_ = nullptr;
  pf::BitmapLabel* seconds_ = nullptr;
  pf::BitmapLabel* surplus_ = nullptr;
  pf::Sprite* timer_ = nullptr;
  pf::Sprite* max_ = nullptr;
  int count_ = 0;
  bool counting_ = false;
  bool awaitingRefresh_ = false;
  bool startPending_ = false;
  pf::Callback<> owner_;
  pf::Callback<bool> startAnswer_;
};
