/*
 * Animates the in-play numbers: labels that count up, coins that scatter when gold is won, and a
 * percentage badge that fades. A label's setString finishes the running count, then schedules
 * increasing until the new target shows. GetGold credits the gold on creation; its myAction adds
 * MyGold coins to a batch, and selfRemove waits until they have removed themselves.
 */
#include "play/hud_counters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"

namespace {

constexpr const char* kCoinSound = "sound_get_coin.m4a";

std::string formatted(const char* format, double v) {
  char text[48];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

pf::TimedAction* sizePop() {
  return pf::Sequence::create({pf::ScaleTo::create(0.2f, 1.5f), pf::ScaleTo::create(0.5f, 1.0f)});
}

}  // namespace

// ---- count-up

int CountingLabel::targetValue() const {
  // Gives the number the count is heading for, not the one on show; text without a leading number
  // gives 0.
  return std::atoi(targetText_.c_str());
}

bool CountingLabel::initCounter(const std::string& text, pf::Point anchor, pf::Point position) {
  if (!initWithString(text, kFont, pf::kAutoWidth, pf::HAlign::Left)) return false;
  targetText_ = text;
  isCounting_ = false;
  setAnchor(anchor);
  setPosition(position);
  return true;
}

void CountingLabel::finishCounting() {
  // Comes before the isCounting_ test because the 0.7-second size pop can outlast the count.
  stopAllActions();
  if (!isCounting_) return;
  unschedule(pf::sel(&CountingLabel::increasing));
  isCounting_ = false;
  show(targetText_);
}

void CountingLabel::startCounting(const std::string& target) {
  isCounting_ = true;
  runAction(sizePop());
  targetText_ = target;
  // Starts from the text on show. Since setString finishes the old count first, a label on its way
  // to 500 that is given 800 jumps to 500 and counts on from there.
  startValue_ = std::strtof(string().c_str(), nullptr);
  difference_ = remaining_ = std::strtof(target.c_str(), nullptr) - startValue_;
  counted_ = 0;
  schedule(pf::sel(&CountingLabel::increasing));
}

void CountingLabel::increasing(float dt) {
  // A lower target also ends here, shown at once without counting down. A completed count returns
  // one tick later to write the exact target text.
  if (!(remaining_ > 0)) {
    unschedule(pf::sel(&CountingLabel::increasing));
    isCounting_ = false;
    show(targetText_);
    return;
  }
  float step = difference_ * rate_ * dt;
  // With a difference of 200 and rate_ * dt at 0.1, each step adds 20, about ten ticks in all. A
  // remainder smaller than a step is added whole, as is everything left when steps are too small
  // to see.
  if (remaining_ < step || step <= 0.01f) {
    counted_ += remaining_;
    remaining_ = 0;
  } else {
    remaining_ -= step;
    counted_ += step;
  }
  show(formatted("%.0f", startValue_ + counted_));
}

// ---- gold and score

GoldLabel* GoldLabel::create() {
  return pf::made<GoldLabel>([](GoldLabel& l) { return l.myInit(); });
}

std::string GoldLabel::wonText() const {
  return std::to_string(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold) -
                        state_->startGold);
}

bool GoldLabel::myInit() {
  state_ = RaziDodeData::sharedInstance();
  if (!initCounter(wonText(), {0, 0.5f}, {25, 410})) return false;
  state_->goldLabel = this;
  return true;
}

// The argument is ignored; the text comes from the stored gold, so 1200 saved with a startGold of
// 1000 shows 200.
void GoldLabel::setString(const std::string&) {
  finishCounting();
  startIncreasing();
}

void GoldLabel::startIncreasing() {
  startCounting(wonText());
}

ScoreLabel* ScoreLabel::create() {
  return pf::made<ScoreLabel>([](ScoreLabel& l) { return l.myInit(); });
}

bool ScoreLabel::myInit() {
  return initCounter("0", {1, 0.5f}, {300, 410});
}

void ScoreLabel::setString(const std::string& text) {
  finishCounting();
  startIncreasing(text);
}

void ScoreLabel::startIncreasing(const std::string& text) {
  startCounting(text);
}

// ---- coins

MyGold* MyGold::create() {
  return pf::made<MyGold>([](MyGold& g) { return g.myInit(); });
}

bool MyGold::myInit() {
  if (!initWithFile(GetGold::kPicture)) return false;
  groundPoint = shownPoint = {0, 0};
  setPosition(groundPoint);
  bounceSpeed = static_cast<float>(lrand48() % 3 + 6);
  int a = static_cast<int>(lrand48() % 360) - 180;
  double radians = a * std::numbers::pi / 180.0;
  double dx = 1, dy = std::tan(radians);
  // tan repeats every 180 degrees, so headings in the left half need both signs turned: 135 gives
  // (1, -1), which becomes (-1, 1).
  if (a >= 90 || a < -90) dx = -dx, dy = -dy;
  double length = std::sqrt(dx * dx + dy * dy);
  double speed = static_cast<double>(lrand48() % 40 + 40) / 60.0;
  direction = {static_cast<float>(dx / length * speed), static_cast<float>(dy / length * speed)};
  scaleFactor = 1 - 0.01f * direction.y / 1.3f;
  // The angle between the heading and 90, folded into 0 to 180: 135 gives 45, -45 gives 135, and
  // -180 gives 270, folded to 90.
  zValue = std::abs(a - 90);
  if (zValue > 180) zValue = 360 - zValue;
  return true;
}

void MyGold::moving(float) {
  ++frameCount;
  setScale(scale() * scaleFactor);
  // Held at 0, because the cast would wrap a negative value round to nearly opaque.
  setOpacity(static_cast<uint8_t>(opacity() > 4 ? opacity() - 4 : 0));
  shownPoint = position() + pf::Point{0, verticalSpeed};
  verticalSpeed -= 0.5f;
  if (shownPoint.y < groundPoint.y) {
    // Each landing halves the rebound, so 8 becomes 4, then 2.
    bounceSpeed *= 0.5f;
    verticalSpeed = bounceSpeed;
    shownPoint.y = groundPoint.y + bounceSpeed;
  }
  shownPoint = shownPoint + direction;
  // The ground moves along with the coin, so bounces are measured from its own path and not from a
  // fixed height.
  groundPoint = groundPoint + direction;
  setPosition(shownPoint);
  if (frameCount >= kLifeFrames) {
    unschedule(pf::sel(&MyGold::moving));
    removeFromParent(true);
  }
}

GetGold* GetGold::create(pf::Point point, int value) {
  return pf::made<GetGold>([&](GetGold& g) { return g.myInit(point, value); });
}

bool GetGold::myInit(pf::Point point, int worth) {
  if (!init()) return false;
  AudioEngine::sharedInstance()->playEffect(kCoinSound);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // Credited before the first coin exists, so the amount does not depend on the animation
  // finishing.
  state->setGold(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold) + worth);
  value = worth;
  // Keeps a positive worth below 60 coins: 30 gives interval 1 and up to 30 coins, 150 gives
  // interval 3 and up to 50.
  coinInterval = worth / 60 + 1;
  frameCounter = 0;
  coinBatch = pf::SpriteBatch::create(kPicture, 29);
  if (coinBatch) {
    coinBatch->setPosition(point);
    addChild(coinBatch);
  }
  return true;
}

void GetGold::myAction(float) {
  ++frameCounter;
  if (frameCounter % coinInterval == 0 && coinBatch) {
    if (MyGold* coin = MyGold::create()) {
      coinBatch->addChild(coin);
      coinBatch->reorderChild(coin, coin->zValue);
      coin->frameCount = 0;
      coin->verticalSpeed = coin->bounceSpeed;
      coin->schedule(pf::sel(&MyGold::moving));
      ++coinsMade;
    }
  }
  if (frameCounter % 5 == 0) AudioEngine::sharedInstance()->playEffect(kCoinSound);
  if (frameCounter >= value) {
    unschedule(pf::sel(&GetGold::myAction));
    schedule(pf::sel(&GetGold::selfRemove));
  }
}

void GetGold::selfRemove(float) {
  // Checked on each tick, since leaving earlier would take coins still in flight along with the
  // batch.
  if (coinBatch && coinBatch->childCount() > 0) return;
  unschedule(pf::sel(&GetGold::selfRemove));
  removeFromParent(true);
}

// ---- share badge

GetPercentage* GetPercentage::create(const std::string& text) {
  return pf::made<GetPercentage>([&](GetPercentage& g) { return g.myInit(text); });
}

bool GetPercentage::myInit(const std::string& text) {
  if (!init()) return false;
  numberLabel = pf::BitmapLabel::create(text, "font_get_percentage.fnt", pf::kAutoWidth, pf::HAlign::Right);
  if (numberLabel) addChild(numberLabel, 2);
  pf::Texture* t = pf::TextureCache::shared().add("get_percentage.png");
  if (t) {
    badge = pf::Sprite::createWithTexture(t, pf::Rect(0, 24, 52.5f, 24));
    addChild(badge, 1);
    std::vector<pf::Frame*> frames;
    for (float y : {24.0f, 48.0f, 72.0f}) frames.push_back(pf::Frame::create(t, pf::Rect(0, y, 52.5f, 24)));
    badge->runAction(
        pf::Sequence::create({pf::FrameAnimation::create(pf::Animation::create(frames, 0.2f)),
                              pf::CallMember::create(this, pf::sel(&GetPercentage::startFadeOut))}));
  } else {
    // Without the texture no frame animation leads to the fade, so it starts here and the number
    // fades alone.
    startFadeOut();
  }
  return true;
}

void GetPercentage::startFadeOut() {
  if (badge) badge->runAction(pf::FadeOut::create(1.0f));
  // Chained to one node only, so selfRemove runs once; without a label, the delay lasts as long as
  // the badge's fade.
  auto* done = pf::CallMember::create(this, pf::sel(&GetPercentage::selfRemove));
  if (numberLabel)
    numberLabel->runAction(pf::Sequence::create({pf::FadeOut::create(1.0f), done}));
  else
    runAction(pf::Sequence::create({pf::Delay::create(1.0f), done}));
}

void GetPercentage::selfRemove() {
  removeFromParent(true);
}
