/*
 * Gold is paid into the save the moment a burst is built; the coins that follow are only show, so
 * a missing picture costs no gold. Creating a burst does not start its frame clock: its maker adds
 * it and schedules myAction, which throws coins, starts each coin's own clock and then hands over
 * to a poll that waits for the batch to empty. The speed marker likewise moves only after
 * startAction, and its slow form ends through the same kind of poll on its children.
 */
#include "weapons/coin_burst.h"

#include <cmath>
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
constexpr int kCoinFrames = 61;
}  // namespace

// ---- the burst

GetGold2* GetGold2::create(pf::Point position, int gold) {
  return pf::made<GetGold2>([&](GetGold2& g) { return g.myInit(position, gold); });
}

bool GetGold2::myInit(pf::Point position, int gold) {
  if (!init()) return false;
  AudioEngine::sharedInstance()->playEffect(kCoinSound);
  goldAmount = gold;
  RaziDodeData::sharedInstance()->setGold(
      DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold) + gold);
  // The interval is always more than gold / 60, so fewer than 60 coins fly however large the
  // amount: 59 gold throws 59 coins at interval 1, 150 gold throws 50 at interval 3.
  coinInterval = gold / 60 + 1;
  coinBatch = pf::SpriteBatch::create("gold.png", 29);
  if (coinBatch) {
    coinBatch->setPosition(position);
    addChild(coinBatch);
  }
  return true;
}

void GetGold2::myAction(float) {
  ++frameCount;
  if (frameCount % coinInterval == 0 && coinBatch) {
    if (MyGold2* coin = MyGold2::create()) {
      coinBatch->addChild(coin);
      coinBatch->reorderChild(coin, coin->depth);
      coin->frameCount = 0;
      coin->heightSpeed = coin->bounceSpeed;
      coin->schedule(pf::sel(&MyGold2::moving));
    }
  }
  if (frameCount % 5 == 0) AudioEngine::sharedInstance()->playEffect(kCoinSound);
  // Tested after the throw, so an amount of 0 still shows one coin: frame 1 divides by interval 1
  // before the count is compared.
  if (frameCount >= goldAmount) {
    unschedule(pf::sel(&GetGold2::myAction));
    schedule(pf::sel(&GetGold2::selfRemove));
  }
}

void GetGold2::selfRemove(float) {
  if (coinBatch && coinBatch->childCount() > 0) return;
  unschedule(pf::sel(&GetGold2::selfRemove));
  removeFromParent(true);
}

// ---- one coin

int MyGold2::depthFor(int b) {
  // Degrees away from straight up, taken the short way round: b = -180 gives 270, which folds to
  // 90, the same as b = 180.
  int d = std::abs(b - 90);
  return d > 180 ? 360 - d : d;
}

MyGold2* MyGold2::create() {
  return pf::made<MyGold2>([](MyGold2& c) { return c.myInit(); });
}

bool MyGold2::myInit() {
  if (!initWithFile("gold.png")) return false;
  groundPoint = {0, 0};
  setPosition(0, 0);
  coinPosition = {0, 0};
  bounceSpeed = static_cast<float>(lrand48() % 3 + 6);
  int b = static_cast<int>(lrand48() % 360 - 180);
  float v = static_cast<float>(lrand48() % 40 + 40) / 60.0f;
  double r = b * std::numbers::pi / 180.0;
  groundVelocity = {static_cast<float>(std::cos(r)) * v, static_cast<float>(std::sin(r)) * v};
  // A coin drifting up the screen shrinks and one drifting down grows: a groundVelocity.y of 1.3
  // gives 0.99 a frame, about 0.54 of the size after 61 frames.
  scaleFactor = 1 - (groundVelocity.y / 1.3f) * 0.01f;
  depth = depthFor(b);
  return true;
}

void MyGold2::moving(float) {
  ++frameCount;
  setScale(scale() * scaleFactor);
  setOpacity(static_cast<uint8_t>(opacity() > 4 ? opacity() - 4 : 0));
  coinPosition = position() + pf::Point{0, heightSpeed};
  heightSpeed -= 0.5f;
  // A coin below its ground line is put back above it by the halved launch, 8 becoming 4 and then
  // 2. The drift that follows moves coin and ground alike, so it does not change the height.
  if (coinPosition.y < groundPoint.y) {
    bounceSpeed /= 2;
    heightSpeed = bounceSpeed;
    coinPosition.y = groundPoint.y + bounceSpeed;
  }
  coinPosition += groundVelocity;
  groundPoint += groundVelocity;
  setPosition(coinPosition);
  if (frameCount >= kCoinFrames) {
    unschedule(pf::sel(&MyGold2::moving));
    removeFromParent(true);
  }
}

// ---- the speed marker

SpeedChangeEffect::RingMaker& SpeedChangeEffect::ringMaker() {
  static RingMaker maker;
  return maker;
}

SpeedChangeEffect* SpeedChangeEffect::create(bool fast) {
  return pf::made<SpeedChangeEffect>([&](SpeedChangeEffect& s) { return s.myInit(fast); });
}

bool SpeedChangeEffect::myInit(bool fast) {
  isFast = fast;
  if (!fast) return init();
  pf::Texture* t = pf::TextureCache::shared().add("fast_effect.png");
  // Without its picture the marker still runs, as an empty sprite.
  return t ? initWithTexture(t, pf::Rect(0, 0, 25, 54)) : init();
}

void SpeedChangeEffect::startAction() {
  if (isFast) {
    std::vector<pf::Rect> rects = {{0, 0, 25, 54}, {25, 0, 25, 54}, {50, 0, 25, 54}, {75, 0, 25, 54}};
    pf::Animation* a = pf::Animation::fromRects("fast_effect.png", rects, 0.1f);
    if (!a) {
      // Four pictures at 0.1 s make the dash, so this wait keeps the marker's life the same
      // without them.
      runAction(pf::Sequence::create(
          {pf::Delay::create(0.4f), pf::CallMember::create(this, pf::sel(&SpeedChangeEffect::selfRemove))}));
      return;
    }
    runAction(pf::Sequence::create({pf::FrameAnimation::create(a),
                                    pf::CallMember::create(this, pf::sel(&SpeedChangeEffect::selfRemove))}));
    return;
  }
  const RingMaker& rings = ringMaker();
  circleCreater = rings.make ? rings.make(0xffff) : nullptr;
  if (circleCreater) addChild(circleCreater);
  runAction(pf::Sequence::create(
      {pf::Delay::create(1.0f), pf::CallMember::create(this, pf::sel(&SpeedChangeEffect::stopCreate))}));
}

void SpeedChangeEffect::selfRemove() {
  removeFromParent(true);
}

void SpeedChangeEffect::stopCreate() {
  if (circleCreater && ringMaker().stop) ringMaker().stop(circleCreater);
  schedule(pf::sel(&SpeedChangeEffect::removableCheck));
}

// With no ring maker there are no children and the marker goes at the first check after its
// second. circleCreater is only cleared here, not used, because the emitter may already have
// removed itself.
void SpeedChangeEffect::removableCheck(float) {
  if (childCount() > 0) return;
  unschedule(pf::sel(&SpeedChangeEffect::removableCheck));
  circleCreater = nullptr;
  removeFromParent(true);
}

// Null when creation fails; otherwise the marker is running but has no parent yet, so the caller
// places it.
pf::Node* SpeedChangeEffect::makeStarted(bool fast) {
  SpeedChangeEffect* s = create(fast);
  if (s) s->startAction();
  return s;
}
