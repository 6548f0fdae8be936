/*
 * Builds the enemy side of a play and passes hub messages on to the boss, the minion list and the
 * attack dispatcher. Construction registers the handlers, then makes the boss, on which nearly
 * everything else leans: without it the whole container fails, while a missing dispatcher,
 * fragment layer or emotion container is tolerated. Loops here over the minions walk a copy of the
 * list, because removeSubCumber may shorten it meanwhile. Two gates decide what still acts late:
 * the container's own isGameover and the hub's isPlayOver. The death animation runs from its own
 * frame counter.
 */
#include "enemies/cumber_parent.h"

#include <cstdlib>

#include "data/data_storage_hub.h"
#include "enemies/charge_node.h"
#include "enemies/cumber.h"
#include "enemies/emotion.h"
#include "enemies/missile_parent.h"
#include "enemies/sub_cumber.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/map_fragment.h"
#include "play/play_ui.h"

CumberParent* CumberParent::create() {
  return pf::made<CumberParent>([](CumberParent& c) { return c.myInit(); });
}

// The cast also yields null when the scene's enemies are of another PlayEnemies type, so callers
// must test the result.
CumberParent* CumberParent::of(const Maingame* play) {
  return play ? dynamic_cast<CumberParent*>(play->enemies()) : nullptr;
}

// gameData_ is still null if the object dies before myInit has set it; otherwise the hub must drop
// the handlers that point at this object.
CumberParent::~CumberParent() {
  if (gameData_) gameData_->withdraw(this);
}

bool CumberParent::myInit() {
  isDieAnimation = isGameover = false;
  minions_ = pf::Array::create();
  gameData_ = GameData::sharedGameData();
  // The selectors go over without message names, so their order in this list matters. A refused
  // block is only logged, and building goes on.
  if (!gameData_->regCP(this, {pf::sel(&CumberParent::movingMainCumber),
                               pf::sel(&CumberParent::removeSubCumber),
                               pf::sel(&CumberParent::getSubCumberCount),
                               pf::sel(&CumberParent::createSubCumber),
                               pf::sel(&CumberParent::setMainCumberState),
                               pf::sel(&CumberParent::getMainCumberPointer),
                               pf::sel(&CumberParent::getSubCumberArrayPointer),
                               pf::sel(&CumberParent::decreaseLifeForSubCumber),
                               pf::sel(&CumberParent::startSpringMainCumber),
                               pf::sel(&CumberParent::setGameover),
                               pf::sel(&CumberParent::furyModeOn),
                               pf::sel(&CumberParent::tickingOn),
                               pf::sel(&CumberParent::subCumberBomb),
                               pf::sel(&CumberParent::startTeleport),
                               pf::sel(&CumberParent::subCumberReplication),
                               pf::sel(&CumberParent::getMainCumberSheild),
                               pf::sel(&CumberParent::createAllCumberSheild),
                               pf::sel(&CumberParent::mainCumberInvisibleOn),
                               pf::sel(&CumberParent::mainCumberInvisibleOff),
                               pf::sel(&CumberParent::slowItem),
                               pf::sel(&CumberParent::silenceItem),
                               pf::sel(&CumberParent::setMovingShoot),
                               pf::sel(&CumberParent::setCasting),
                               pf::sel(&CumberParent::stopMovingMainCumber),
                               pf::sel(&CumberParent::zephCrashDie),
                               pf::sel(&CumberParent::mainCumberShowEmotion),
                               pf::sel(&CumberParent::startDieAnimation)}))
    pf::log("CumberParent: the hub refused its block");
  boss_ = MainCumber::create();
  // Later code uses boss_ without a test, so building must not continue without it.
  if (!boss_) return false;
  addChild(boss_, 0);
  initSubCumber();
  missileParent_ = MissileParent::create();
  if (missileParent_) addChild(missileParent_, 0);
  fragments_ = MapFragmentParent::create();
  if (fragments_) addChild(fragments_, 0);
  // Comes after the boss, because the boss is the target that gets told which emotion to show.
  emotions_ = EmotionParent::create(boss_, pf::sel(&MainCumber::showEmotion));
  if (emotions_) addChild(emotions_, 0);
  // The same seven pictures that Emotion draws from, put in the cache now so that the first
  // showing need not load them in mid-play.
  for (const char* name : {"emotion_angry.png", "emotion_bored.png", "emotion_fun.png", "emotion_huh.png",
                           "emotion_joy.png", "emotion_sad.png", "emotion_sorry.png"})
    pf::TextureCache::shared().add(name);
  PlayUI::warningMaker() = &Warning::make;
  return true;
}

void CumberParent::startEnemies() {
  if (isGameover) return;
  boss_->startMoving();
  pf::Ref<pf::Array> list(minions_->copy());
  for (pf::Object* o : *list) static_cast<SubCumber*>(o)->startMoving();
  if (missileParent_) missileParent_->startAutoAttacker();
}

// Only one of the two happens: in state 1 the dispatcher is left alone, in states 0 and 2 the boss
// is.
void CumberParent::allStop() {
  if (boss_->mainCumberState == 1)
    boss_->stopMoving();
  else if (missileParent_)
    missileParent_->pauseNode(false);
}

void CumberParent::setAttackCallbacks(pf::Object* target, pf::SelVoid start, pf::SelVoid end) {
  if (emotions_) emotions_->setAttackCallbacks(target, start, end);
}

void CumberParent::movingMainCumber() {
  if (!isGameover) boss_->startMoving();
}

void CumberParent::removeSubCumber(pf::Object* minion) {
  minions_->remove(minion);
}

int CumberParent::getSubCumberCount() {
  return static_cast<int>(minions_->count());
}

// Writes the state only; no walk is started or stopped, unlike movingMainCumber and
// stopMovingMainCumber. A later allStop picks its branch from this value.
void CumberParent::setMainCumberState(int state) {
  boss_->mainCumberState = state;
}

pf::Node* CumberParent::getMainCumberPointer() {
  return boss_;
}

pf::Array* CumberParent::getSubCumberArrayPointer() {
  return minions_.get();
}

// One entry for boss and minions. For the boss, damage and angle are dropped: a hit breaks a
// raised shield and does nothing else.
void CumberParent::decreaseLifeForSubCumber(pf::Object* target, float damage, float angle) {
  if (gameData_->isPlayOver) return;
  if (target != boss_) {
    hitMinion(target, damage, angle);
    return;
  }
  if (!boss_->shielded) return;
  boss_->shielded = false;
  if (boss_->shieldSprite) boss_->shieldSprite->removeFromParent(true);
  // Cleared because the removed sprite may be gone, and later code must not reach it through this
  // pointer.
  boss_->shieldSprite = nullptr;
}

void CumberParent::startSpringMainCumber(float angle) {
  if (!gameData_->isPlayOver) boss_->startSpringCumber(angle);
}

void CumberParent::setGameover() {
  if (isGameover) return;
  gameData_->communication("MP_stopAutoAttacker");
  isGameover = true;
  // The boss carries its own copy of the flag, because its walk can be asked for without passing
  // through this container's gates.
  boss_->isGameover = true;
  pf::Ref<pf::Array> list(minions_->copy());
  for (pf::Object* o : *list) static_cast<SubCumber*>(o)->setGameover();
  if (emotions_) emotions_->setGameover();
}

void CumberParent::startTeleport() {
  boss_->startTeleport();
}

int CumberParent::getMainCumberSheild() {
  return boss_->shielded ? 1 : 0;
}

void CumberParent::setMovingShoot(bool on) {
  boss_->isMovingShoot = on;
}

void CumberParent::setCasting(bool on) {
  boss_->isCasting = on;
}

void CumberParent::stopMovingMainCumber() {
  boss_->stopMoving();
}

// Type 6 is the sixth row of the emotion table, emotion_fun.png.
void CumberParent::zephCrashDie() {
  boss_->showEmotion(6);
}

void CumberParent::mainCumberShowEmotion(int type) {
  boss_->showEmotion(type);
}

// ---- death animation

void CumberParent::dieBurst() {
  // Indexed by the stored element, 0 to 6; any other value falls back to opaque black below.
  static constexpr pf::Color4F kColours[7] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1},
                                              {0, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
  int element = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedElement);
  pf::Color4F colour = element >= 0 && element < 7 ? kColours[element] : pf::Color4F{0, 0, 0, 1};
  gameData_->communication("MP_explosion", boss_->position(), colour);
  // A random whole angle from -180 to 179. The boss is called directly, so the isPlayOver test in
  // startSpringMainCumber does not hold back the death animation.
  boss_->startSpringCumber(static_cast<float>(lrand48() % 360 - 180));
  // Size 40 gives scale 1, size 20 gives 0.5 and the last burst 0. The spin below grows as the
  // size falls: 180 degrees per half second at 40, 900 at 0.
  boss_->setScale(static_cast<float>(dieSize) / 40);
  if (boss_->body)
    boss_->body->runAction(
        pf::RepeatForever::create(pf::RotateBy::create(0.5f, static_cast<float>(50 - dieSize) / 10 * 180)));
}

// The first burst comes at once at full size, the others from the frame schedule. isDieAnimation
// stays set, so a second call cannot restart the shrinking.
void CumberParent::startDieAnimation() {
  if (isDieAnimation) return;
  isDieAnimation = true;
  dieCount = 0;
  dieSize = 40;
  dieBurst();
  schedule(pf::sel(&CumberParent::dieAnimation));
}

// The size is also the wait in frames: 40 frames to the second burst, 35 to the third, down to 5
// before the last, so the bursts come ever faster.
void CumberParent::dieAnimation(float) {
  dieCount += 1;
  if (dieCount < dieSize) return;
  dieCount = 0;
  dieSize -= 5;
  // True once size 5 has dropped to 0. The schedule ends here, but the burst below still runs one
  // last time.
  if (dieSize < 1) unschedule(pf::sel(&CumberParent::dieAnimation));
  dieBurst();
}
