/*
 * Shows the player's brushes and refills them over time up to kRefillLimit, measuring time away by
 * the server's clock. build draws the stored count and asks for the server time;
 * refreshedServerTime credits the brushes earned since and starts timeFlow, which ticks once a
 * second. gameStart only answers whether a game may begin, and successGameStart spends the brush.
 * remaining_ and timerAt_ belong together: the seconds left, and the server moment at which that
 * was true. Both kinds of time request use the one refresh slot in the shared state, so they must
 * not overlap.
 */
#include "front/brush_time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/alert_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "net/bramble.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/sprite.h"
#include "platform/sys/clock.h"

namespace {

constexpr const char* kIconFile = "stagesetting_brush.png";
constexpr const char* kTimeFont = "font_brush_time.fnt";

// Gives null and adds nothing when the picture cannot be made, so callers keeping the pointer must
// allow for null.
pf::Sprite* addSprite(pf::Node* parent, const char* file, float x, float y) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(x, y);
  parent->addChild(s);
  return s;
}

}  // namespace

BrushTime* BrushTime::create(pf::Object* target, pf::SelVoid selector) {
  return pf::made<BrushTime>([&](BrushTime& b) { return b.init() && b.myInit(target, selector); });
}

BrushTime::~BrushTime() {
  clearRefreshSlot();
  if (AlertEngine* a = AlertEngine::sharedInstance()) a->removeTarget(this);
}

bool BrushTime::myInit(pf::Object* target, pf::SelVoid selector) {
  owner_ = {target, selector};
  state_ = RaziDodeData::sharedInstance();
  hub_ = DataStorageHub::sharedInstance();
  build();
  return true;
}

// Also runs again from timeFlow after the children were removed, so the old pointers are just
// dropped, not removed a second time.
void BrushTime::build() {
  infinite_ = hub_->getBoolForKey(kDSH_Key_isBoughtInfinityBrush);
  ready_ = false;
  remaining_ = -1;
  timerAt_ = -1;
  counting_ = false;
  icons_.clear();
  minutes_ = seconds_ = surplus_ = nullptr;
  timer_ = max_ = nullptr;
  if (infinite_) {
    showInfinite();
    ready_ = true;
    return;
  }
  count_ = state_->brushCount;
  for (int i = 0; i < std::min(count_, kRefillLimit); ++i) addIcon();
  if (count_ == kRefillLimit)
    addMaxSign();
  else if (count_ < kRefillLimit)
    addTimer();
  else
    showSurplus();
  // A full stock has no timer; -1 stands for that in the shared state and in storage.
  if (count_ >= kRefillLimit) {
    remaining_ = -1;
    state_->brushTime = -1;
    hub_->setIntegerForKey(kDSH_Key_brushTime, -1);
  }
  // Must be read before the refresh replaces serverTime: it is the fallback starting point when no
  // timer moment was stored.
  s0_ = state_->serverTime;
  awaitingRefresh_ = true;
  state_->serverTimeTarget = this;
  state_->serverTimeSelector = static_cast<ServerTimeSelector>(&BrushTime::refreshedServerTime);
  state_->refreshServerTime();
}

void BrushTime::addIcon() {
  // The next place follows from the number of icons, 11 points apart: the third goes to x = 22.
  if (pf::Sprite* s = addSprite(this, kIconFile, 11.0f * static_cast<float>(icons_.size()), 0))
    icons_.push_back(s);
}

void BrushTime::addMaxSign() {
  if (!max_) max_ = addSprite(this, "stagesetting_brush_max.png", 65, 0);
}

void BrushTime::addTimer() {
  timer_ = addSprite(this, "stagesetting_time.png", 58, 0);
  minutes_ = pf::BitmapLabel::create("0", kTimeFont, pf::kAutoWidth, pf::HAlign::Right);
  if (minutes_) {
    minutes_->setAnchor({1, 0.5f});
    minutes_->setPosition(56, -6);
    addChild(minutes_);
  }
  seconds_ = pf::BitmapLabel::create("00", kTimeFont, pf::kAutoWidth, pf::HAlign::Left);
  if (seconds_) {
    seconds_->setAnchor({0, 0.5f});
    seconds_->setPosition(64, -6);
    addChild(seconds_);
  }
}

void BrushTime::removeTimer() {
  for (pf::Node* n :
       {static_cast<pf::Node*>(timer_), static_cast<pf::Node*>(minutes_), static_cast<pf::Node*>(seconds_)})
    if (n) n->removeFromParent();
  timer_ = nullptr;
  minutes_ = seconds_ = nullptr;
}

void BrushTime::showInfinite() {
  addSprite(this, kIconFile, 15, 0);
  addSprite(this, "stagesetting_inf.png", 40, -1);
}

// Shows the count above the limit, so kRefillLimit + 2 reads "+2". An existing label is reused.
void BrushTime::showSurplus() {
  std::string text = "+" + std::to_string(count_ - kRefillLimit);
  if (surplus_) {
    surplus_->setString(text);
    return;
  }
  surplus_ = pf::BitmapLabel::create(text, "brush_plus.fnt", pf::kAutoWidth, pf::HAlign::Left);
  if (!surplus_) return;
  surplus_->setAnchor({0, 0.5f});
  surplus_->setPosition(55, -3);
  addChild(surplus_);
}

// Splits the seconds for the two labels: 135 shows 2 and 15. A negative value means no timer and
// leaves them alone.
void BrushTime::showRemaining() {
  if (remaining_ < 0) return;
  char sec[8];
  std::snprintf(sec, sizeof sec, "%2d", remaining_ % 60);
  if (minutes_) minutes_->setString(std::to_string(remaining_ / 60));
  if (seconds_) seconds_->setString(sec);
}

void BrushTime::startCountdown() {
  showRemaining();
  counting_ = true;
  schedule(pf::sel(&BrushTime::timeFlow), 1.0f);
}

void BrushTime::stopCountdown() {
  unschedule(pf::sel(&BrushTime::timeFlow));
  counting_ = false;
}

// Ends the refill. remaining_ becomes -1 here, so a store(true) that follows saves the timer as
// off.
void BrushTime::reachedFive() {
  remaining_ = -1;
  stopCountdown();
  removeTimer();
  addMaxSign();
}

// Carries the last server answer forward by the local clock: answer 1000 taken at local 500 gives
// 1030 at local 530. A local clock set back adds nothing, an answer no longer valid is returned as
// it stands, and -1 means unknown.
int64_t BrushTime::serverNow() const {
  if (state_->serverTime < 0) return -1;
  if (!state_->isServerTimeValid) return state_->serverTime;
  return state_->serverTime + std::max<int64_t>(0, pf::clock().seconds() - state_->serverTimeBase);
}

// Without withTimer only the count is written, and the stored timer pair stays as it was.
void BrushTime::store(bool withTimer) {
  DataStorageHub::Batch batch(hub_);
  state_->brushCount = count_;
  hub_->setIntegerForKey(kDSH_Key_brushCount, count_);
  if (!withTimer) return;
  state_->brushTime = remaining_;
  hub_->setIntegerForKey(kDSH_Key_brushTime, remaining_);
  if (hub_->saveData) hub_->saveData->setKeyValue(kTimerAtName, std::to_string(timerAt_));
}

void BrushTime::clearRefreshSlot() {
  // Another object may have taken the slot since; its request must not be wiped.
  if (state_ && state_->serverTimeTarget == this) {
    state_->serverTimeTarget = nullptr;
    state_->serverTimeSelector = nullptr;
  }
}

void BrushTime::refreshedServerTime(bool ok) {
  // A second answer (a refresh sent by an earlier build) must not count the time again.
  if (!awaitingRefresh_) return;
  awaitingRefresh_ = false;
  clearRefreshSlot();
  // ready_ stays false on failure, so gameStart refuses unless brushes are infinite.
  if (!ok) {
    AlertEngine::sharedInstance()->addSingleAlert(
        "error", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_canNotConnectedServer), "Ok", 0, this,
        static_cast<AlertSelector>(&BrushTime::alertAction));
    return;
  }
  int64_t s1 = state_->serverTime;
  int64_t ref = -1;
  if (hub_->saveData) ref = hub_->saveData->getValue(kTimerAtName, -1);
  if (ref < 0) ref = s0_;
  // An unknown time at either end, or a server time before the reference, counts as no time
  // passed.
  int64_t elapsed = (ref < 0 || s1 < 0) ? 0 : std::max<int64_t>(0, s1 - ref);
  int t = std::clamp(state_->brushTime, -1, kSecondsPerBrush);
  timerAt_ = s1;
  remaining_ = t;
  if (count_ < kRefillLimit) {
    if (elapsed < t) {
      remaining_ = static_cast<int>(t - elapsed);
      store(true);
      startCountdown();
    } else {
      // The running period is over, so one brush is due; the loop then adds one for each further
      // full period. If a period were 600 s, t = 100 and elapsed = 750 would leave 650 after the
      // first brush, 50 after the second, and 550 to wait.
      addIcon();
      ++count_;
      // A t of -1 means no timer and must not add a second to the elapsed time.
      elapsed -= std::max(t, 0);
      store(false);
      while (static_cast<int>(icons_.size()) < kRefillLimit) {
        if (elapsed < kSecondsPerBrush) {
          remaining_ = static_cast<int>(kSecondsPerBrush - elapsed);
          store(true);
          startCountdown();
          ready_ = true;
          return;
        }
        addIcon();
        ++count_;
        elapsed -= kSecondsPerBrush;
      }
      reachedFive();
      store(true);
    }
  }
  ready_ = true;
}

void BrushTime::timeFlow(float) {
  if (!counting_) return;  // full, infinite or rebuilt: no count down, no labels to show
  if (!state_->isServerTimeValid) {
    // Back from the background: measure the time away on the server's clock. Not while the
    // scene waits for the answer of a start question, which shares the refresh slot.
    if (startPending_) return;
    // Saving comes before build, which reads the count back from the shared state and resets
    // timerAt_; the stored moment is what the time away is measured from.
    stopCountdown();
    store(true);
    removeAllChildren();
    build();
    return;
  }
  if (remaining_ > 0) {
    // One goes down as the other goes up, so their sum, the moment the brush is due, stays the
    // same.
    --remaining_;
    ++timerAt_;
    showRemaining();
    return;
  }
  addIcon();
  ++count_;
  ++timerAt_;
  if (count_ >= kRefillLimit) {
    reachedFive();
  } else {
    // This tick is already the first second of the new period, hence the - 1.
    remaining_ = kSecondsPerBrush - 1;
    showRemaining();
  }
  store(true);
}

// Infinite brushes or a surplus are answered at once, as is a refusal when not ready or empty. At
// or below the limit the answer waits for the server, and its success decides. No brush is spent
// here.
void BrushTime::gameStart(pf::Object* target, BrushStartSelector selector) {
  pf::Callback<bool> answer(target, selector);
  if (infinite_) {
    answer(true);
  } else if (!ready_ || count_ <= 0) {
    answer(false);
  } else if (count_ > kRefillLimit) {
    answer(true);
  } else {
    startAnswer_ = answer;
    startPending_ = true;
    state_->serverTimeTarget = this;
    state_->serverTimeSelector = static_cast<ServerTimeSelector>(&BrushTime::answerStart);
    state_->refreshServerTime();
  }
}

void BrushTime::answerStart(bool ok) {
  if (!startPending_) return;
  // Flag and slot are cleared before the callback, so a new request made inside it is not wiped
  // afterwards.
  startPending_ = false;
  clearRefreshSlot();
  startAnswer_(ok);
}

void BrushTime::successGameStart() {
  if (infinite_ || count_ <= 0) return;
  if (count_ > kRefillLimit) {
    --count_;
    if (count_ == kRefillLimit) {
      if (surplus_) surplus_->removeFromParent();
      surplus_ = nullptr;
    } else {
      showSurplus();
    }
    store(false);
    return;
  }
  --count_;
  if (!icons_.empty()) {
    icons_.back()->removeFromParent();
    icons_.pop_back();
  }
  // With no countdown running, a full period starts from the server's present time. It is only
  // stored here, for the next build to count from; a running countdown keeps its remaining time.
  if (!counting_) {
    remaining_ = kSecondsPerBrush;
    timerAt_ = serverNow();
  }
  store(true);
}

void BrushTime::boughtInfBrush() {
  infinite_ = true;
  ready_ = true;
  // The countdown stops before its labels are removed, so no tick can reach them.
  stopCountdown();
  hub_->setBoolForKey(kDSH_Key_isBoughtInfinityBrush, true);
  removeAllChildren();
  icons_.clear();
  minutes_ = seconds_ = surplus_ = nullptr;
  timer_ = max_ = nullptr;
  showInfinite();
}

void BrushTime::rightingReview() {
  count_ = kRefillLimit;
  remaining_ = -1;
  store(true);
  // The icons are rebuilt from none, because addIcon derives each position from the number already
  // there.
  for (pf::Sprite* s : icons_) s->removeFromParent();
  icons_.clear();
  for (int i = 0; i < kRefillLimit; ++i) addIcon();
  reachedFive();
}

void BrushTime::moveScene() {
  // Before its first answer the widget knows no timer of its own: the stored one stays.
  if (!infinite_) store(ready_);
  // Drops the slot and withdraws the request made through state_, so no late answer comes to a
  // widget whose scene is being left.
  clearRefreshSlot();
  Bramble::get()->removeCommand(state_);
}

// Closing the connection alert saves and withdraws first; the owner is called last, as it may
// leave the scene.
void BrushTime::alertAction(int, int) {
  moveScene();
  owner_();
}
