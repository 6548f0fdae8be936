/*
 * Builds the HUD and decides how a play ends. Reports arrive through the hub block and time
 * through a one-second schedule; setPercentage and subBossLife can lead to clear, counting to a
 * time-out, and both ends pass through setPlayOver and endGame to the closing message. GameData
 * holds the shared end state that the reports test, while isEnded marks a clear alone. recordClear
 * takes its results from lastPercentage, playSeconds and the score counter, so these must be up to
 * date before clear runs.
 */
#include "play/play_ui.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/field_view.h"
#include "play/game_data.h"
#include "play/go_home_popup_layer.h"
#include "play/hud_counters.h"
#include "play/missile_damage_data.h"

namespace {

constexpr const char* kFont = "etc_font.fnt";
constexpr const char* kStampSound = "sound_stamp.wav";
constexpr const char* kClickSound = "sound_buttonClick_Low.m4a";

// Rounds to a tenth, so a share of 0.7498 shows as 75.0 although it is below a target of 0.75.
std::string oneDecimal(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

}  // namespace

PlayUI::WarningMaker& PlayUI::warningMaker() {
  static WarningMaker maker = nullptr;
  return maker;
}

PlayUI::HomeMaker& PlayUI::homeMaker() {
  static HomeMaker maker = nullptr;
  return maker;
}

PlayUI* PlayUI::create() {
  return pf::made<PlayUI>([](PlayUI& ui) { return ui.myInit(); });
}

PlayUI::~PlayUI() {
  if (gameData_) gameData_->withdraw(this);
}

// Chapters 11 to 20 repeat the types of 1 to 10: chapter 17 gives k = 7 and type 3. Type 0, for
// the two opening stages, makes the match factor 0.7 whatever the element.
int PlayUI::bossElementFor(int chapter, int stage) {
  if ((chapter == 1 || chapter == 11) && stage == 1) return 0;
  int k = (chapter - 1) % 10 + 1;
  if (k == 1 || k == 2) return 1;
  if (k >= 5 && k <= 8) return 3;
  return 2;
}

void PlayUI::addElement(pf::Node* node, pf::Point position) {
  if (!node) return;
  node->setPosition(position);
  addChild(node, 0);
}

bool PlayUI::myInit() {
  if (!init()) return false;
  gameData_ = GameData::sharedGameData();
  hub_ = DataStorageHub::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  isLineDieShown = isEnded = false;
  bossElement = bossElementFor(map->selectedChapter, map->selectedStage);
  crashCount = 0;
  clearPercentage = 1.0f;
  isFirstReport = true;
  lastPercentage = 0;

  addElement(pf::Sprite::create("maingame_gold.png"), {15, 410});
  goldCounter_ = GoldLabel::create();
  if (goldCounter_) addChild(goldCounter_, 0);
  addElement(pf::Sprite::create("maingame_score.png"), {310, 410});
  scoreCounter_ = ScoreLabel::create();
  if (scoreCounter_) addChild(scoreCounter_, 0);
  addElement(pf::Sprite::create("maingame_percentage.png"), {310, 390});
  percentageLabel_ = pf::BitmapLabel::create("0", kFont);
  if (percentageLabel_) percentageLabel_->setAnchor({1, 0.5f});
  addElement(percentageLabel_, {300, 390});
  addElement(pf::Sprite::create("maingame_time.png"), {140, 410});
  timeLabel_ = pf::BitmapLabel::create("150", kFont);
  if (timeLabel_) timeLabel_->setScale(1.3f);
  addElement(timeLabel_, {180, 410});
  addElement(pf::Sprite::create("maingame_boss_hp_case.png"), {300, 215});
  bossLifeBar_ = pf::Sprite::create("maingame_boss_hp_inner.png");
  if (bossLifeBar_) {
    bossLifeBar_->setAnchor({0.5f, 0});
    bossLifeBar_->setOpacity(65);
  }
  addElement(bossLifeBar_, {300, 117});

  pf::Sprite* normal = pf::Sprite::create("maingame_home.png");
  pf::Sprite* pressed = pf::Sprite::create("maingame_home.png");
  if (pressed) pressed->setColor({166, 166, 166});
  if (normal) {
    pf::ImageItem* item = pf::ImageItem::withSprites(normal, pressed, this, pf::sel(&PlayUI::menuAction));
    if (item) {
      item->setTag(kHomeTag);
      homeMenu_ = pf::Menu::create(item);
      addElement(homeMenu_, {20, 380});
    }
  }

  // The order of this list gives the slot numbers 0 to 5, so keep it. A refusal is logged, and the
  // HUD is still built.
  if (!gameData_->regBlock(HubBlock::UI, this,
                           {pf::sel(&PlayUI::addScore), pf::sel(&PlayUI::setPercentage),
                            pf::sel(&PlayUI::subBossLife), pf::sel(&PlayUI::decreasePercentage),
                            pf::sel(&PlayUI::showWarning), pf::sel(&PlayUI::showLineDiePosition)}))

    pf::log("PlayUI: the hub refused its block");
  return true;
}

void PlayUI::setBossLife(float life, float maxLife) {
  bossLife = life;
  maxBossLife = maxLife;
}

int PlayUI::scoreValue() const {
  return scoreCounter_ ? scoreCounter_->targetValue() : 0;
}

pf::Point PlayUI::cursorPoint() const {
  return field::pointOf(field::Cell(gameData_->getZephPoint()));
}

// ---- reports

void PlayUI::addScore(int points) {
  // Adds to the counter's target, not to the number on show, so points that arrive while it still
  // counts are kept: at 320 on the way to 500, 50 more make 550.
  if (isPlayOver() || !scoreCounter_) return;
  scoreCounter_->setString(std::to_string(points + scoreCounter_->targetValue()));
}

void PlayUI::showShare(float share) {
  if (percentageLabel_) percentageLabel_->setString(oneDecimal(share * 100));
}

void PlayUI::setPercentage(float p) {
  // The first report only sets the base for later gains: it pays nothing, though the clear test
  // below still applies to it.
  if (isFirstReport) {
    isFirstReport = false;
  } else if (!isPlayOver()) {
    AudioEngine::sharedInstance()->playEffect("sound_zeph_basic_missile_shoot.mp3");
    if (static_cast<double>(p) >= static_cast<double>(lastPercentage) + 0.015) {
      // Example: 0.10 to 0.165 is about 4.33 units. Gold is worked out from the 4.33 and cut to a
      // whole number after goldRate, while the missiles use n = 4.
      double units = static_cast<double>(p - lastPercentage) / 0.015;
      int n = static_cast<int>(units);
      pf::Point at = cursorPoint();
      if (GetGold* gold = GetGold::create(at, static_cast<int>(units * hub_->goldRate))) {
        addChild(gold);
        gold->frameCounter = 0;
        gold->schedule(pf::sel(&GetGold::myAction));
      }
      if (GetPercentage* badge = GetPercentage::create(oneDecimal((p - lastPercentage) * 100))) {
        badge->setPosition(at + pf::Point{0, 30});
        addChild(badge);
      }
      // For n = 4 this makes 3 missiles of 4 * 0.8 / 3, about 1.07 each, so the total depends on n
      // and not on the count. The + 1 keeps the divisor above 0.
      int count = n / 2 + 1;
      gameData_->communication("MP_createZephMissile", hub_->getIntegerForKey(kDSH_Key_lastSelectedElement),
                               count, static_cast<float>(n * 0.8 / count));
    }
  }
  // Stored before the clear test, because recordClear reads it.
  lastPercentage = p;
  showShare(p);
  crashCount = 0;
  if (!isEnded && !isPlayOver() && p > clearPercentage) {
    gameData_->communication(
        "MP_bombCumber",
        static_cast<pf::Object*>(gameData_->getCommunicationNode("CP_getMainCumberPointer")));
    clear(gradeByShare(p, clearPercentage, playSeconds));
  }
}

// Thirty calls lower the share by only 0.00087, so the label is redrawn on every 30th. The next
// report measures its gain from the lowered value.
void PlayUI::decreasePercentage() {
  lastPercentage -= 0.000029f;
  crashCount += 1;
  if (crashCount > 29) {
    showShare(lastPercentage);
    crashCount = 0;
  }
}

// setBossLife must run before the first hit, since the life starts at 0 and 0 means a clear. The
// clamp makes the life end at exactly 0, which the equality test below relies on.
void PlayUI::subBossLife(float damage) {
  float d = MissileDamageData::getCorrelationDamage(damage, bossElement);
  if (d > bossLife)
    bossLife = 0;
  else
    bossLife -= d;
  if (bossLifeBar_) {
    float ratio = maxBossLife > 0 ? bossLife / maxBossLife : 0;
    // Ends the previous hit's scaling and fading, which would otherwise compete with the new ones.
    bossLifeBar_->stopAllActions();
    bossLifeBar_->setOpacity(255);
    bossLifeBar_->runAction(pf::Spawn::create(
        {pf::EaseOut::create(pf::ScaleTo::create(0.5f, 1.0f, ratio), 3), pf::FadeTo::create(0.5f, 65)}));
  }
  if (!isEnded && !isPlayOver() && bossLife == 0) clear(gradeByBoss(playSeconds));
}

void PlayUI::keepBossLife() {
  keptBossLife = bossLife;
}

// Rates the loss since keepBossLife, which must be called first, against the full life. With a
// maximum of 200, losing 30 (0.15) sends 2, losing 10 (0.05) sends 1 and losing 2 (0.01) sends 3.
void PlayUI::checkBossLife() {
  double r = static_cast<double>(keptBossLife - bossLife) / static_cast<double>(maxBossLife);
  int emotion = r > 0.1 ? 2 : r < 0.02 ? 3 : 1;
  gameData_->communication("CP_mainCumberShowEmotion", emotion);
}

void PlayUI::showWarning() {
  WarningMaker maker = warningMaker();
  if (pf::Node* warning = maker ? maker() : nullptr) addChild(warning);
}

void PlayUI::showLineDiePosition(IntPoint cell) {
  if (isLineDieShown) return;
  isLineDieShown = true;
  pf::Texture* t = pf::TextureCache::shared().add("line_die.png");
  if (!t) return;
  pf::Sprite* marker = pf::Sprite::createWithTexture(t, pf::Rect(0, 0, 80, 90));
  marker->setPosition(field::pointOf(field::Cell(cell)));
  addChild(marker);
  std::vector<pf::Frame*> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(pf::Frame::create(t, pf::Rect(80.0f * i, 0, 80, 90)));
  marker->runAction(pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f)));
}

// ---- clock

void PlayUI::startClock() {
  playSeconds = 0;
  if (!isPlayOver()) schedule(pf::sel(&PlayUI::counting), 1.0f);
}

void PlayUI::stopClock() {
  unschedule(pf::sel(&PlayUI::counting));
}

void PlayUI::counting(float) {
  playSeconds += 1;
  if (timeLabel_) timeLabel_->setString(std::to_string(kPlaySeconds - playSeconds));
  struct Mark {
    int second;
    pf::Color3B colour;
    float settle;
  };
  // The marks count seconds played, so the label reads 100, 50 and 20 when they fall due. The last
  // one starts the looped warning that stopTimeWarning has to end.
  static constexpr Mark kMarks[] = {
      {50, {255, 255, 0}, 1.0f}, {100, {255, 127, 0}, 1.3f}, {130, {255, 0, 0}, 1.6f}};
  for (const Mark& m : kMarks) {
    if (playSeconds != m.second) continue;
    AudioEngine::sharedInstance()->playEffect(kTimeWarning, m.second == 130);
    if (timeLabel_) {
      timeLabel_->setColor(m.colour);
      timeLabel_->runAction(
          pf::Sequence::create({pf::ScaleTo::create(0.2f, 2.5f), pf::ScaleTo::create(0.6f, m.settle)}));
    }
  }
  if (playSeconds < kPlaySeconds) return;
  // A time-out records no result and leaves isEnded false; the play-over state is what keeps later
  // reports from clearing.
  stopClock();
  gameData_->communication("Main_allStopSchedule");
  setPlayOver();
  AudioEngine::sharedInstance()->playEffect(kStampSound);
  showBanner("game_timeover.png");
  endGame();
}

// ---- the end

PlayUI::Grade PlayUI::gradeByShare(float share, float target, int seconds) {
  // Share or speed alone is enough: with a target of 0.75, a share of 0.82 earns 2 stars after 120
  // seconds but 3 after 45.
  if (share >= target + 0.1f || seconds <= 50) return {3, 1.3f};
  if (share >= target + 0.05f || seconds <= 100) return {2, 1.2f};
  return {1, 1.1f};
}

PlayUI::Grade PlayUI::gradeByBoss(int seconds) {
  if (seconds <= 50) return {3, 1.3f};
  if (seconds > 100) return {1, 1.1f};
  return {2, 1.2f};
}

void PlayUI::showBanner(const char* file) {
  endBanner_ = pf::Sprite::create(file);
  if (!endBanner_) return;
  endBanner_->setRotation(-25);
  endBanner_->setPosition(160, 215);
  addChild(endBanner_);
}

void PlayUI::clear(Grade grade) {
  // Set before the first message goes out, so a report that arrives while the messages are handled
  // cannot start a second clear.
  isEnded = true;
  gameData_->isGameEnded = true;
  sendGameoverOnce();
  stopClock();
  gameData_->communication("Main_allStopSchedule");
  setPlayOver();
  gameData_->communication("CP_startDieAnimation");
  AudioEngine::sharedInstance()->playEffect(kStampSound);
  showBanner("game_clear.png");
  recordClear(grade);
  endGame();
}

void PlayUI::recordClear(Grade grade) {
  SelectedMapData* map = SelectedMapData::sharedInstance();
  RaziDodeData* state = RaziDodeData::sharedInstance();
  const int c = map->selectedChapter, s = map->selectedStage, stars = grade.stars;
  const int r = hub_->getIntegerForKey(kDSH_Key_stageRank, c, s);
  // Brushes are paid for the improvement only: going from rank 1 to 3 stars adds 2. With 2 in hand
  // that stores 4; with 4 in hand b is 6, so the count stops at 5. An equal or lower rating skips
  // this block and only fills in the results at the end.
  if (stars > r) {
    int b = state->brushCount + stars - r;
    if (b <= 4) {
      state->brushCount = b;
      hub_->setIntegerForKey(kDSH_Key_brushCount, b);
    } else {
      // A full count starts no timer; a count already above the full five is left alone.
      if (state->brushCount <= 4) {
        state->brushCount = 5;
        hub_->setIntegerForKey(kDSH_Key_brushCount, 5);
      }
      state->brushTime = -1;
      hub_->setIntegerForKey(kDSH_Key_brushTime, -1);
    }
    // Runs on each improvement, not just the first clear. Stage 5 of chapters 1 to 9 opens the
    // next chapter; chapters 10 to 19 open none here, and 20 has no next.
    if (s < 5) {
      hub_->setBoolForKey(kDSH_Key_stageOpened, c, s + 1, true);
      hub_->setIntegerForKey(kDSH_Key_lastSelectedStage, c, s + 1);
    } else if (c >= 10 && c <= 19) {
      state->isReturnToChapter = true;
      if (c == 10 && r == 0) state->showHardOpenNotice = true;
    } else {
      if (c != 20) {
        hub_->setBoolForKey(kDSH_Key_chapterOpened, c + 1, true);
        hub_->setIntegerForKey(kDSH_Key_lastSelectedChapter, c + 1);
      }
      state->isReturnToChapter = true;
    }
    hub_->setIntegerForKey(kDSH_Key_stageRank, c, s, stars);
  }
  state->isClear = true;
  state->grade = stars;
  state->percentage = lastPercentage;
  // A counter at 1000 with a share of 0.8 and 2 stars gives 1000 * 1.8 * 1.2 = 2160.
  state->score = static_cast<float>(scoreValue()) * (lastPercentage + 1) * grade.factor;
  state->playTime = playSeconds;
}

void PlayUI::sendGameoverOnce() {
  // Both the clear and the end send it; the enemies' stop must run once.
  if (isGameoverSent_) return;
  isGameoverSent_ = true;
  gameData_->communication("CP_setGameover");
}

// Scans again after each stop, so several running copies all end. The loop finishes only because
// stopLoopEffect takes entries off the list.
void PlayUI::stopTimeWarning() {
  AudioEngine* audio = AudioEngine::sharedInstance();
  for (bool again = true; again;) {
    again = false;
    for (const LoopEffect& e : audio->getLoopEffects())
      if (e.fileName == kTimeWarning) again = true;
    if (again) audio->stopLoopEffect(kTimeWarning);
  }
}

void PlayUI::endGame() {
  stopTimeWarning();
  sendGameoverOnce();
  runAction(pf::Sequence::create(
      {pf::Delay::create(3.0f), pf::CallMember::create(this, pf::sel(&PlayUI::nextScene))}));
}

void PlayUI::nextScene() {
  gameData_->communication("Main_gameover");
}

bool PlayUI::isPlayOver() const {
  return gameData_->isPlayOver;
}

// Records nothing itself, so goHome can use it to end a play without a result.
void PlayUI::setPlayOver() {
  gameData_->endPlay();
  stopClock();
  stopTimeWarning();
  if (homeMenu_) homeMenu_->setEnabled(false);
}

// ---- home

void PlayUI::menuAction(pf::Object* sender) {
  AudioEngine::sharedInstance()->playEffect(kClickSound);
  auto* item = dynamic_cast<pf::Node*>(sender);
  if (!item || item->tag() != kHomeTag || isPlayOver()) return;
  GoHomePopupLayer* popup =
      GoHomePopupLayer::create(this, pf::sel(&PlayUI::goHome), this, pf::sel(&PlayUI::cancelHome));
  // The pause is flagged only once a popup exists, since its two buttons are what lift it.
  if (!popup) return;
  RaziDodeData::sharedInstance()->isPlayPaused = true;
  isPausedByHome_ = true;
  addChild(popup);
}

void PlayUI::goHome() {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->isPlayPaused = false;
  isPausedByHome_ = false;
  pf::Director::shared()->resume();
  setPlayOver();
  state->score = 0;
  state->percentage = 0;
  state->playTime = 0;
  // The shared state outlives this scene's labels, so it must not keep pointing at them.
  state->starLabel = nullptr;
  state->goldLabel = nullptr;
  GameData::sharedGameData()->resetGameData();
  state->nextScene = kSceneCode_stageSelect;
  HomeMaker maker = homeMaker();
  pf::Scene* loading = maker ? maker() : nullptr;
  // By now the play is over and its data reset, so without a scene it stays stopped and does not
  // resume.
  if (!loading) {
    pf::log("PlayUI: no home scene; the play stays");
    return;
  }
  pf::Director::shared()->replaceScene(loading);
}

void PlayUI::cancelHome() {
  RaziDodeData::sharedInstance()->isPlayPaused = false;
  isPausedByHome_ = false;
  pf::Director::shared()->resume();
}

void PlayUI::onExit() {
  stopTimeWarning();
  RaziDodeData* state = RaziDodeData::sharedInstance();
  if (isPausedByHome_) {
    // The scene changed while the home popup was open: nothing else would clear the flag.
    state->isPlayPaused = false;
    isPausedByHome_ = false;
    pf::Director::shared()->resume();
  }
  // Cleared only while it still points at this HUD's counter, so a label set by another play is
  // kept.
  if (goldCounter_ && state->goldLabel == goldCounter_) state->goldLabel = nullptr;
  pf::Node::onExit();
}
