/*
 * Plays short emotion bubbles and decides when the boss should show one. A bubble runs its frames,
 * fades, tells its owner and removes itself. The controller hears of crashes and attacks through
 * the hub, counts how deeply they nest, and reacts only at the outermost start or end. It makes no
 * bubble itself but calls the target given at creation with a type. A one-second timer adds the
 * bored emotion and rests while attacks run.
 */
#include "enemies/emotion.h"

#include <vector>

#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"
#include "play/game_data.h"

namespace {

struct EmotionRow {
  const char* picture;
  std::vector<float> offsets;  // x of each 45 x 30 frame
  float fadeSeconds;
};

// Row i is type i + 1.
const EmotionRow& row(int type) {
  // Built once and shared. The index is not checked here, so the type must be 1 to 7, which
  // Emotion::create ensures.
  static const EmotionRow kRows[7] = {
      {"emotion_angry.png", {0, 45, 90, 90, 135, 180}, 0.5f},
      {"emotion_sad.png", {0, 45, 90, 135, 0, 45, 90, 135}, 1.0f},
      {"emotion_huh.png", {0, 45, 90, 45, 0, 45, 90, 45, 0, 135, 180, 135, 180, 135}, 0.5f},
      {"emotion_sorry.png", {0, 45, 90, 135}, 2.0f},
      {"emotion_joy.png", {0, 45, 90, 135, 0, 45, 90, 135}, 0.5f},
      {"emotion_fun.png", {45, 0, 90, 0, 90, 0, 90, 0, 45, 0, 90, 0, 90, 0, 90, 0}, 0.5f},
      {"emotion_bored.png", {0, 45, 90, 135, 180, 90, 135, 180, 45, 0}, 1.0f},
  };
  return kRows[type - 1];
}

constexpr float kFrameSeconds = 0.1f;

}  // namespace

Emotion* Emotion::create(int type, pf::Object* owner, pf::SelVoid end) {
  if (type < kEmotionAngry || type > kEmotionBored) return nullptr;
  return pf::made<Emotion>([&](Emotion& e) { return e.myInit(type, owner, end); });
}

// Covers a bubble removed before its sequence ends: the owner is still told. After selfRemove the
// callback is empty, so this call must then do nothing.
Emotion::~Emotion() {
  ownerEnd_();
}

// Matches the sequence run in myInit: the angry row has 6 frames, so 6 x 0.1 + 0.5 = 1.1 seconds.
float Emotion::lifeSeconds() const {
  const EmotionRow& r = row(type);
  return static_cast<float>(r.offsets.size()) * kFrameSeconds + r.fadeSeconds;
}

bool Emotion::myInit(int t, pf::Object* owner, pf::SelVoid end) {
  type = t;
  ownerEnd_ = {owner, end};
  const EmotionRow& r = row(t);
  pf::Texture* texture = pf::TextureCache::shared().add(r.picture);
  // The starting picture equals the row's first offset, 45 for the fun row and 0 for the others.
  if (!texture || !initWithTexture(texture, pf::Rect(t == kEmotionFun ? 45 : 0, 0, 45, 30))) return false;
  std::vector<pf::Frame*> frames;
  for (float x : r.offsets) frames.push_back(pf::Frame::create(texture, pf::Rect(x, 0, 45, 30)));
  runAction(pf::Sequence::create({pf::FrameAnimation::create(pf::Animation::create(frames, kFrameSeconds)),
                                  pf::FadeOut::create(r.fadeSeconds),
                                  pf::CallMember::create(this, pf::sel(&Emotion::selfRemove))}));
  return true;
}

void Emotion::selfRemove() {
  // The member is emptied before the call so that the destructor cannot tell the owner a second
  // time. Removal comes last, as it may destroy this object.
  pf::Callback<> end = ownerEnd_;
  ownerEnd_ = {};
  end();
  removeFromParent(true);
}

// ---- the controller

EmotionParent* EmotionParent::create(pf::Object* target, void (pf::Object::*member)(int)) {
  return pf::made<EmotionParent>([&](EmotionParent& e) { return e.myInit(target, member); });
}

EmotionParent::~EmotionParent() {
  if (gameData_) gameData_->withdraw(this);
}

bool EmotionParent::myInit(pf::Object* target, void (pf::Object::*member)(int)) {
  crashCount = crashDepth = attackDepth = boredCount = 0;
  isCrashed = isGameover = false;
  emotion_ = {target, member};
  gameData_ = GameData::sharedGameData();
  if (!gameData_->regBlock(HubBlock::EP, this,
                           {pf::sel(&EmotionParent::startCrashAction), pf::sel(&EmotionParent::crashed),
                            pf::sel(&EmotionParent::stopCrashAction), pf::sel(&EmotionParent::addZephAttack),
                            pf::sel(&EmotionParent::subZephAttack)}))
    return false;
  startBored();
  return true;
}

void EmotionParent::setAttackCallbacks(pf::Object* target, pf::SelVoid start, pf::SelVoid end) {
  attackStart_ = {target, start};
  attackEnd_ = {target, end};
}

// Restarts the count from zero. After game over it refuses, so an attack that ends late cannot
// bring the timer back.
void EmotionParent::startBored() {
  if (isGameover) return;
  boredCount = 0;
  schedule(pf::sel(&EmotionParent::boredChecking), 1.0f);
}

void EmotionParent::startCrashAction() {
  // Only the outermost start clears the tally; crash actions that overlap share one count.
  if (crashDepth == 0) {
    isCrashed = false;
    crashCount = 0;
  }
  crashDepth += 1;
}

void EmotionParent::crashed() {
  isCrashed = true;
  crashCount += 1;
}

// Judges the whole group when the last open action ends: nothing crashed gives sorry, at least
// kFunCells gives fun, and anything between shows nothing.
void EmotionParent::stopCrashAction() {
  crashDepth -= 1;
  if (crashDepth != 0) return;
  if (!isCrashed)
    emotion_(kEmotionSorry);
  else if (crashCount >= kFunCells)
    emotion_(kEmotionFun);
}

void EmotionParent::addZephAttack() {
  // With two attacks overlapping, only the first calls attackStart_, and only the end of the last
  // calls attackEnd_.
  if (attackDepth == 0) {
    unschedule(pf::sel(&EmotionParent::boredChecking));
    attackStart_();
  }
  attackDepth += 1;
}

void EmotionParent::subZephAttack() {
  attackDepth -= 1;
  if (attackDepth != 0) return;
  attackEnd_();
  startBored();
}

void EmotionParent::boredChecking(float) {
  boredCount += 1;
  // The emotion comes on the tick after kBoredSeconds, and the count then starts over, so it
  // repeats while no attack comes.
  if (boredCount <= kBoredSeconds) return;
  boredCount = 0;
  emotion_(kEmotionBored);
}

void EmotionParent::setGameover() {
  isGameover = true;
  unschedule(pf::sel(&EmotionParent::boredChecking));
}
