/*
 * Runs one play from building the stage to choosing the next scene. After init has built the
 * objects, onEnter shows the condition badge, whose end starts the count, and the count's end
 * turns on touch, enemies and clock. From then on drags become direction changes on the cursor,
 * while hub messages call the walk back, the stun flow and the end of play. The two walks back run
 * as scheduled steps that share walkBackStep. isTouchBlocked_ and isStunBacking_ decide which of
 * them may give touch back, and when.
 */
#include "play/maingame.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/balance_data.h"
#include "play/game_data.h"
#include "play/map_scanner.h"
#include "play/path_breaking.h"
#include "play/path_manager.h"
#include "play/play_parts.h"
#include "play/play_ui.h"
#include "play/zeph.h"
#include "play/zeph_effects.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

constexpr int kExitDialogTag = 1;
constexpr const char* kCountPicture = "maingame_ui_start_count.png";
constexpr const char* kReturnSound = "sound_returntozeph.mp3";

// A negative coordinate means no drag is being followed. touchBegan accepts only points strictly
// inside the field, so a real start cannot be mistaken for the (-1, -1) marker.
bool untracked(pf::Point p) {
  return p.x < 0 || p.y < 0;
}

}  // namespace

pf::Scene* Maingame::scene() {
  return pf::sceneWith<Maingame>();
}

Maingame* Maingame::create() {
  return pf::createWith<Maingame>();
}

// Returns a reference to a static that starts null, so the caller installs a builder by assigning
// to the result. gameover checks it for null before calling it.
Maingame::SceneMaker& Maingame::clearShowMaker() {
  static SceneMaker maker = nullptr;
  return maker;
}

Maingame::SceneMaker& Maingame::resultMaker() {
  static SceneMaker maker = nullptr;
  return maker;
}

bool Maingame::init() {
  if (!pf::Layer::init()) return false;
  AudioEngine::sharedInstance()->removeAllLoopEffects();
  setBackKeyEnabled(true);
  if (TempAd* ad = TempAd::create()) addChild(ad, TempAd::kZOrder);

  swipeStart_ = {-1, -1};
  isSwiped_ = isStunBacking_ = isTouchBlocked_ = false;
  turnCount_ = lastSwipeDirection_ = 0;

  gameData_ = GameData::sharedGameData();
  gameData_->isPlayOver = false;  // a new play
  swipeScale_ = DataStorageHub::sharedInstance()->screenScale;
  // A scale of zero would put the swipe threshold out of reach.
  if (!(swipeScale_ > 0)) swipeScale_ = 1;

  // The position in this list is the slot number a message arrives by, so the order must stay that
  // of the header's block: startBackTracking is slot 0, stopSpecialAttack slot 7. A refused block
  // is only logged and the build goes on.
  if (!gameData_->regBlock(HubBlock::Main, this,
                           {pf::sel(&Maingame::startBackTracking), pf::sel(&Maingame::allStopSchedule),
                            pf::sel(&Maingame::gameover), pf::sel(&Maingame::touchEnd),
                            pf::sel(&Maingame::touchOn), pf::sel(&Maingame::stunBackTracking),
                            pf::sel(&Maingame::startSpecialAttack), pf::sel(&Maingame::stopSpecialAttack)}))

    pf::log("Maingame: the hub refused its block");

  gameData_->initStartRect();
  mapScanner_ = MapScanner::create();
  if (mapScanner_) addChild(mapScanner_, 1);
  pathManager_ = PathManager::create();
  addChild(pathManager_, 2);
  PathManager::chainBombMaker() = &PathBreakingParent::makeStarted;
  const PlayPartMakers& parts = playPartMakers();
  // Effects are installed before the enemies and the cursor are made. Each maker may be null, in
  // which case the play is built without that part.
  if (parts.installEffects) parts.installEffects();
  enemies_ = parts.enemies ? parts.enemies() : nullptr;
  if (enemies_) addChild(enemies_, 4);
  zeph_ = Zeph::create();
  addChild(zeph_, 5);
  {
    // The pet of the selected slot; an empty slot or an unknown code gives none.
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    int code = hub->getIntegerForKey(kDSH_Key_slotPetCode, hub->getIntegerForKey(kDSH_Key_lastSelectedPet));
    if (pf::Node* pet = parts.pet ? parts.pet(code) : nullptr) addChild(pet, 5);
    // The selected element's item; the empty element and unknown codes give none.
    int element = hub->getIntegerForKey(kDSH_Key_lastSelectedElement);
    if (pf::Node* item = parts.elementItem ? parts.elementItem(element) : nullptr) addChild(item, 3);
  }
  playUI_ = PlayUI::create();
  if (playUI_) {
    SelectedMapData* map = SelectedMapData::sharedInstance();
    float life = BalanceData::sharedInstance()->getMaxBossLife(map->selectedChapter, map->selectedStage);
    playUI_->setBossLife(life, life);
    // Chapters up to 10 are cleared at 75 percent, later ones at 85. onEnter uses the same
    // boundary to pick the easy or hard badge, so the two tests must change together.
    playUI_->setClearPercentage(map->selectedChapter <= 10 ? 0.75f : 0.85f);
    addChild(playUI_, 9);
    // The callbacks need both objects, so they are wired only here, once the UI exists; without a
    // UI the enemies get none.
    if (enemies_)
      enemies_->setAttackCallbacks(playUI_, pf::sel(&PlayUI::keepBossLife), pf::sel(&PlayUI::checkBossLife));
  }
  if (mapScanner_) mapScanner_->scanMap();
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

void Maingame::onEnter() {
  setTouchEnabled(false);
  pf::Layer::onEnter();
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->playBackgroundMusic("sound_back_maingame.mp3");
  audio->preloadEffectScene("Maingame");

  const char* file =
      SelectedMapData::sharedInstance()->selectedChapter > 10 ? "hard_condition.png" : "easy_condition.png";
  if (pf::Texture* t = pf::TextureCache::shared().add(file)) {
    // Upper left corners of five 105 x 117 frames in the sheet: three in the first row, two in the
    // second. At 0.15 s each they play for 0.75 s, and the fade adds 1 s, so the count starts
    // about 1.75 s after the badge appears.
    static const float kFrames[5][2] = {{0, 0}, {105, 0}, {210, 0}, {0, 117}, {105, 117}};
    std::vector<pf::Frame*> frames;
    for (const auto& f : kFrames) frames.push_back(pf::Frame::create(t, pf::Rect(f[0], f[1], 105, 117)));
    conditionSprite_ = pf::Sprite::createWithTexture(t, pf::Rect(0, 0, 105, 117));
    conditionSprite_->setPosition(160, 300);
    addChild(conditionSprite_, 8);
    conditionSprite_->runAction(pf::Sequence::create(
        {pf::FrameAnimation::create(pf::Animation::create(frames, 0.15f)), pf::FadeOut::create(1.0f),
         pf::CallMember::create(this, pf::sel(&Maingame::removeConditionLabel))}));
  }
  countFrame_ = 0;
  // Parked off screen, this sprite only supplies the texture that both count pictures are cut
  // from. It is kept until the count ends because GO is cut from it halfway through.
  countHolder_ = pf::Sprite::create(kCountPicture);
  if (countHolder_) {
    countHolder_->setPosition(-500, -500);
    addChild(countHolder_);
  }
  countdownSprite_ = nullptr;
  // Without the condition picture the count starts at once.
  if (!conditionSprite_) removeConditionLabel();
}

void Maingame::onExit() {
  AudioEngine::sharedInstance()->unloadEffectScene("Maingame");
  AlertEngine::sharedInstance()->removeTarget(this);
  // Everything built here is torn down after this; none of it may still be reachable through the hub.
  walk([this](pf::Node* n) { gameData_->withdraw(n); });
  pf::Layer::onExit();
}

// Reached either from the end of the badge's action or straight from onEnter when there is no
// badge, hence the null check.
void Maingame::removeConditionLabel() {
  if (conditionSprite_) conditionSprite_->removeFromParent(true);
  conditionSprite_ = nullptr;
  AudioEngine::sharedInstance()->playEffect("sound_ready.wav");
  showCountSprite(0);
  schedule(pf::sel(&Maingame::counting));
}

// `y` is the top of a 200 x 80 strip in the count picture: 0 for READY, 80 for GO. Without a
// texture no sprite is made, but counting goes on and the play still starts on time.
void Maingame::showCountSprite(float y) {
  if (countdownSprite_) countdownSprite_->removeFromParent(true);
  countdownSprite_ = nullptr;
  if (!countHolder_ || !countHolder_->texture()) return;
  countdownSprite_ = pf::Sprite::createWithTexture(countHolder_->texture(), pf::Rect(0, y, 200, 80));
  countdownSprite_->setScale(0.5f);
  countdownSprite_->setPosition(160, 215);
  addChild(countdownSprite_, 7);
}

// Each picture grows and fades over its own 60 frames, since k starts again at 0 on frame 60. At k
// = 59 the scale is 0.5 + 0.885 = 1.385 and the opacity 255 - 177 = 78, so the cast to uint8_t
// stays in range.
void Maingame::counting(float) {
  ++countFrame_;
  int k = countFrame_ % 60;
  if (countdownSprite_) {
    countdownSprite_->setScale(0.5f + 0.015f * static_cast<float>(k));
    countdownSprite_->setOpacity(static_cast<uint8_t>(255 - 3 * k));
  }
  if (countFrame_ >= kPlayFrame) {
    unschedule(pf::sel(&Maingame::counting));
    setTouchEnabled(true);
    if (enemies_) enemies_->startEnemies();
    if (playUI_) playUI_->startClock();
    // Cleared only now, not in init with isPlayOver, so the flag keeps its earlier value through
    // the badge and the count.
    gameData_->isGameEnded = false;
    if (countdownSprite_) countdownSprite_->removeFromParent(true);
    countdownSprite_ = nullptr;
    if (countHolder_) countHolder_->removeFromParent(true);
    countHolder_ = nullptr;
  } else if (countFrame_ == kGoFrame) {
    AudioEngine::sharedInstance()->playEffect("sound_go.mp3");
    showCountSprite(80);
  }
}

// Splits the circle into eight sectors of 45 degrees. The main direction is the nearest axis and
// the side direction the axis the drag leans towards, reversed when the cell already lies on that
// edge. At 30 degrees the result is right with up, or right with down when c.y is kMaxY. An angle
// exactly on a boundary belongs to the sector above it, so 45 gives up with right.
Maingame::SwipeDirections Maingame::swipeDirections(float t, IntPoint c) {
  if (t < -135) return {directionLeft, c.y == field::kMinY ? directionUp : directionDown};
  if (t < -90) return {directionDown, c.x == field::kMinX ? directionRight : directionLeft};
  if (t < -45) return {directionDown, c.x == field::kMaxX ? directionLeft : directionRight};
  if (t < 0) return {directionRight, c.y == field::kMinY ? directionUp : directionDown};
  if (t < 45) return {directionRight, c.y == field::kMaxY ? directionDown : directionUp};
  if (t < 90) return {directionUp, c.x == field::kMaxX ? directionLeft : directionRight};
  if (t < 135) return {directionUp, c.x == field::kMinX ? directionRight : directionLeft};
  return {directionLeft, c.y == field::kMaxY ? directionDown : directionUp};
}

Maingame::Exit Maingame::exitFor(bool cleared, int chapter, int stage) {
  return cleared && ((chapter == 1 && stage == 1) || stage == 5) ? Exit::clearShow : Exit::result;
}

void Maingame::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// Returns true even for a touch that starts no drag; while swipeStart_ is untracked, the move and
// end handlers return at once. No drag can start while a walk back is pending.
bool Maingame::touchBegan(pf::Touch& touch) {
  pf::Point p = touch.location();
  if (!zeph_->backTrackRequested && p.x > 0 && p.x < 320 && p.y > 0 && p.y < 430) swipeStart_ = p;
  return true;
}

void Maingame::touchMoved(pf::Touch& touch) {
  if (untracked(swipeStart_)) return;
  pf::Point p = touch.location();
  pf::Point d = p - swipeStart_;
  float distance = std::sqrt(d.x * d.x + d.y * d.y);
  // Distance factor for the next swipe. At scale 1 the first swipe of a touch needs more than 39
  // points, but later ones, or one made while the cursor stands still with drawIntent set, need
  // more than 60, so a slight wobble does not turn the cursor.
  float f = isSwiped_ || (zeph_->drawIntent && zeph_->direction == directionStop) ? 2.0f : 1.3f;
  if (!(distance > 30 / swipeScale_ * f)) return;
  float t = static_cast<float>(std::atan2(d.y, d.x) * 180.0 / std::numbers::pi);
  SwipeDirections s = swipeDirections(t, gameData_->getZephPoint());
  zeph_->changeDirection(s.main, s.side);
  // The next swipe is measured from here, so one long drag can give several turns without lifting
  // the finger.
  swipeStart_ = p;
  if (s.main != lastSwipeDirection_) {
    AudioEngine::sharedInstance()->playEffect("sound_zeph_drawing.wav");
    lastSwipeDirection_ = s.main;
    // Counts only changes after the touch's first swipe: right then up gives 1, a straight drag 0.
    // finishTouch reads this to decide whether to stop the cursor.
    if (isSwiped_) ++turnCount_;
  }
  isSwiped_ = true;
}

void Maingame::touchEnded(pf::Touch&) {
  finishTouch();
}

void Maingame::touchCancelled(pf::Touch&) {
  finishTouch();
}

// A tap stops the cursor, or asks for the walk back if it stands still on an unfinished line. A
// drag that turned stops it on release, while a straight swipe leaves it running. While touch is
// blocked only the drag's own state is reset.
void Maingame::finishTouch() {
  if (untracked(swipeStart_)) return;
  if (!isTouchBlocked_) {
    if (!isSwiped_) {
      if (zeph_->drawIntent && zeph_->state == zephStateDrawing && zeph_->direction == directionStop) {
        // Touch stays off during the walk; backTracking turns it on again at the end.
        setTouchEnabled(false);
        zeph_->backTrackRequested = true;
        if (!zeph_->isMoving) startBackTracking();
      } else {
        zeph_->changeDirection(directionStop, directionStop);
      }
    } else if (turnCount_ > 0) {
      zeph_->changeDirection(directionStop, directionStop);
    }
  }
  swipeStart_ = {-1, -1};
  isSwiped_ = false;
  turnCount_ = 0;
  lastSwipeDirection_ = 0;
}

void Maingame::onBackKey() {
  AlertEngine::sharedInstance()->addDoubleAlert(
      "Exit", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_exitGame), "Ok", "Cancel", kExitDialogTag,
      this, pf::sel(&Maingame::alertAction));
}

void Maingame::alertAction(int tag, int button) {
  if (tag == kExitDialogTag && button == 0) pf::Director::shared()->end();
}

void Maingame::startBackTracking() {
  AudioEngine::sharedInstance()->playEffect(kReturnSound);
  schedule(pf::sel(&Maingame::backTracking));
}

// Only cells still marked mapNewLine become empty; every other state is kept.
void Maingame::clearNewLine() {
  for (int x = field::kMinX; x <= field::kMaxX; ++x)
    for (int y = field::kMinY; y <= field::kMaxY; ++y)
      if (gameData_->mapState[x][y] == mapNewLine) gameData_->mapState[x][y] = mapEmpty;
}

// A default IntPoint, (-1, -1), from the path manager means no cell is left. Only then does the
// cursor return to normal, the line's marks go and the request flag drop, which lets touchBegan
// accept drags again.
bool Maingame::walkBackStep() {
  IntPoint c = pathManager_->pathBackTracking();
  if (!(c == IntPoint())) {
    zeph_->backTrackingAtAfterMoving(c);
    return false;
  }
  zeph_->setZephState(zephStateNormal);
  clearNewLine();
  zeph_->backTrackRequested = false;
  return true;
}

void Maingame::backTracking(float) {
  if (!walkBackStep()) return;
  unschedule(pf::sel(&Maingame::backTracking));
  // A stun may have begun during the walk; touch then stays off until restoreTouch.
  if (!isTouchBlocked_) setTouchEnabled(true);
}

void Maingame::stunBackTracking() {
  zeph_->backTrackRequested = true;
  if (zeph_->isMoving) return;  // the cursor takes the request at its next cell
  isStunBacking_ = true;
  AudioEngine::sharedInstance()->playEffect(kReturnSound);
  schedule(pf::sel(&Maingame::stunBacking));
}

void Maingame::stunBacking(float) {
  if (!walkBackStep()) return;
  unschedule(pf::sel(&Maingame::stunBacking));
  isStunBacking_ = false;
}

// The block is set before anything else can end a walk, so a running backTracking does not hand
// touch back during the stun. Only a cursor in the drawing state is walked back.
void Maingame::touchEnd() {
  zeph_->isStunned = true;
  isTouchBlocked_ = true;
  setTouchEnabled(false);
  zeph_->changeDirection(directionStop, directionStop);
  if (zeph_->state == zephStateDrawing) stunBackTracking();
}

void Maingame::touchOn() {
  if (gameData_->isPlayOver) return;  // an effect ending after the play's end gives no touch back
  // The walk back must finish first, so checkingBacking polls each frame and restores touch once
  // isStunBacking_ is false.
  if (isStunBacking_) {
    schedule(pf::sel(&Maingame::checkingBacking));
    return;
  }
  restoreTouch();
}

void Maingame::checkingBacking(float) {
  if (isStunBacking_) return;
  unschedule(pf::sel(&Maingame::checkingBacking));
  restoreTouch();
}

void Maingame::restoreTouch() {
  zeph_->isStunned = false;
  isTouchBlocked_ = false;
  if (StopEffects* effect = zeph_->stopEffect) {
    // The pointer is dropped before the effect removes itself, so the cursor no longer refers to
    // it during the removal.
    zeph_->stopEffect = nullptr;
    effect->selfRemove();
  }
  setTouchEnabled(true);
}

void Maingame::allStopSchedule() {
  zeph_->unschedule(pf::sel(&Zeph::moveTest));
  if (enemies_) enemies_->allStop();
  // Cancelling the walk means walkBackStep never reaches its end, so the lines below do its
  // closing work by hand.
  unschedule(pf::sel(&Maingame::backTracking));
  zeph_->setZephState(zephStateNormal);
  clearNewLine();
  zeph_->backTrackRequested = false;
  setTouchEnabled(false);
  // Whatever stopped the play, its end is final: no late hit may still clear or pay.
  if (playUI_) playUI_->setPlayOver();
}

void Maingame::gameover() {
  // A time-out's end and a cursor death just after it both arrive here; the first one decides.
  if (isGameover_) {
    pf::logText("play over: already ended");
    return;
  }
  isGameover_ = true;
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // The labels belong to the scene about to be replaced, so the shared state must not keep
  // pointers to them.
  state->starLabel = nullptr;
  state->goldLabel = nullptr;
  // After a clear the shared state's figures are left as they are; only a failed play is recorded
  // here.
  if (!state->isClear && playUI_) {
    state->score = static_cast<float>(playUI_->scoreValue());
    state->percentage = playUI_->lastPercentage;
    state->playTime = playUI_->playSeconds;
  }
  SelectedMapData* map = SelectedMapData::sharedInstance();
  SceneMaker maker = exitFor(state->isClear, map->selectedChapter, map->selectedStage) == Exit::clearShow
                         ? clearShowMaker()
                         : resultMaker();
  pf::Scene* next = maker ? maker() : nullptr;
  if (!next) {
    pf::logText("play over: no next scene");
    return;
  }
  pf::Director::shared()->replaceScene(next);
}

// Unlike touchEnd, this neither marks the cursor stunned nor starts a walk back; it halts the
// cursor and turns touch off until stopSpecialAttack.
void Maingame::startSpecialAttack() {
  zeph_->changeDirection(directionStop, directionStop);
  setTouchEnabled(false);
}

void Maingame::stopSpecialAttack() {
  setTouchEnabled(true);
}
