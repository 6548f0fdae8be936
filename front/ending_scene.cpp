/*
 * Records a finished play and then presents it as a chain of counts. init sends the report, stores
 * the high score, builds the labels and posts the social score; onEnter picks the sound and starts
 * the chain. Each link schedules a tick method, and its stop method unschedules that tick and
 * starts the next link, so one count runs at a time. A link with too little to count writes its
 * final text and calls the next start directly. The links share one looped sound through
 * isCountSound_, which endChain stops as it shows the OK menu.
 */
#include "front/ending_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/gallery.h"
#include "front/gallery_popup_layer.h"
#include "front/loading.h"
#include "front/play_report.h"
#include "front/social_score_link.h"
#include "net/bramble.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

constexpr const char* kCountSound = "sound_calc.wav";
// Chapters and stages are numbered from 1 in the save keys, so socialScore visits 20 x 5 = 100
// stages.
constexpr int kChapters = 20;
constexpr int kStages = 5;

// Text beyond 63 characters would be cut, not overflow; even the largest finite float needs fewer
// with the formats used here.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void addSprite(pf::Node* parent, const char* file, pf::Point at) {
  if (pf::Sprite* s = pf::Sprite::create(file)) {
    s->setPosition(at);
    parent->addChild(s, 0);
  }
}

// Returns null when the label cannot be made; the scene goes on without it, which is why each
// later use of a label member tests it first.
pf::BitmapLabel* addLabel(pf::Node* parent, const std::string& text, const char* font, pf::Point at,
                          bool rightAnchored, pf::HAlign align) {
  pf::BitmapLabel* label = pf::BitmapLabel::create(text, font, pf::kAutoWidth, align);
  if (!label) return nullptr;
  // With the anchor on its right edge the label keeps that edge at x, so a growing number gains
  // its digits on the left.
  if (rightAnchored) label->setAnchor({1, 0.5f});
  label->setPosition(at);
  parent->addChild(label, 0);
  return label;
}

}  // namespace

// Moves whole units from remaining to shown. At rate 45 a frame of 1/30 s gives trunc(1.5) = 1
// unit, but a frame of 1/60 s gives trunc(0.75) = 0, and then the whole rest is added at once;
// without that branch a slow count would never end.
bool EndingScene::Count::advance(float dt) {
  // The tick that uses up the rest still returns true, so the caller shows the full value and
  // stops on the tick after. The negated test also ends a count whose remaining is NaN.
  if (!(remaining > 0)) return false;
  float step = std::trunc(rate * dt);  // whole units, kept a float so no rate can overflow it
  if (step < 1 || remaining < step) {
    shown += remaining;
    remaining = 0;
  } else {
    remaining -= step;
    shown += step;
  }
  return true;
}

pf::Scene* EndingScene::scene() {
  return pf::sceneWith<EndingScene>();
}

EndingScene* EndingScene::create() {
  return pf::createWith<EndingScene>();
}

// Fails only when the base layer does; pictures and labels that cannot be made are left out.
bool EndingScene::init() {
  if (!Layer::init()) return false;
  setBackKeyEnabled(true);
  isCountSound_ = false;
  isOkPressed_ = false;
  if (TempAd* ad = TempAd::create()) addChild(ad, TempAd::kZOrder);

  sendReport();

  RaziDodeData* state = RaziDodeData::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  addSprite(this, "ending_main.png", {160, 215});
  addLabel(this, std::to_string(map->selectedChapter), "etc_font.fnt", {89, 307}, false, pf::HAlign::Left);
  addLabel(this, std::to_string(map->selectedStage), "etc_font.fnt", {110, 307}, false, pf::HAlign::Left);
  // Must come before postSocialScore at the end of init, which sums the stored high scores and
  // would otherwise miss a record just made.
  storeHighScore();

  scoreLabel_ = addLabel(this, "0", "mb_white_font.fnt", {285, 133}, true, pf::HAlign::Right);
  // Shows its final figure from the start; the gold count moves only the total label.
  earnedGoldLabel_ =
      addLabel(this, std::to_string(goldEarned()), "ms_white_font.fnt", {285, 232}, true, pf::HAlign::Right);
  // Begins at the gold held before the play, the value from which goldAnimation counts up.
  totalGoldLabel_ = addLabel(this, std::to_string(state->startGold), "ms_white_font.fnt", {285, 182}, true,
                             pf::HAlign::Right);
  percentageLabel_ = addLabel(this, "0.0", "bb_white_font.fnt", {260, 286}, true, pf::HAlign::Left);

  if (pf::ImageItem* ok = pf::ImageItem::create("ending_ok_normal.png", "ending_ok_selected.png", this,
                                                pf::sel(&EndingScene::menuAction))) {
    ok->setTag(kOkTag);
    okMenu_ = pf::Menu::create(ok);
    okMenu_->setPosition(160, 55);
    okMenu_->setVisible(false);
    addChild(okMenu_, 0);
  }

  if (!state->isClear) {
    addSprite(this, "ending_gameover_zeph.png", {94, 185});
    addSprite(this, "ending_gameover.png", {160, 398});
  } else {
    // Stars are made hidden, at x 56, 96 and 136 for grade 3, and starAnimation reveals them in
    // this order. A grade of 0 adds none, and a star without a picture is not put in stars_.
    for (int i = 0; i < state->grade; ++i) {
      pf::Sprite* star = pf::Sprite::create("ending_star.png");
      if (!star) continue;
      star->setPosition(56.0f + 40.0f * static_cast<float>(i), 270);
      star->setVisible(false);
      addChild(star, 0);
      stars_.emplace_back(star);
    }
    addSprite(this, "ending_clear_zeph.png", {94, 185});
    addSprite(this, "ending_clear.png", {160, 398});
  }

  postSocialScore();
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

// Saved gold less the gold at the start: 1550 saved after starting with 1200 gives 350. It is zero
// or negative when no gold was gained, which startGoldAnimation handles apart.
int EndingScene::goldEarned() const {
  return DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold) -
         RaziDodeData::sharedInstance()->startGold;
}

// No target or selector is given, so nothing here learns whether the report arrived.
void EndingScene::sendReport() {
  nlohmann::json params = {{"log", PlayReport::collect().line()}, {"category", PlayReport::kCategory}};
  Bramble::get()->command("writelog", &params, nullptr, nullptr);
}

// Runs for failed plays too, as isClear is not asked. The stored value is the score without its
// fraction, so a score of 5000.7 over a stored 5000 writes 5000 again.
void EndingScene::storeHighScore() {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  float score = RaziDodeData::sharedInstance()->score;
  int stored = hub->getIntegerForKey(kDSH_Key_stageHighScore, map->selectedChapter, map->selectedStage);
  if (static_cast<float>(stored) < score)
    hub->setIntegerForKey(kDSH_Key_stageHighScore, map->selectedChapter, map->selectedStage,
                          static_cast<int>(score));
}

// With 150 stars and high scores adding up to 2345678 the result is 15000000 + 2345 = 15002345.
// The sums run in wider types than int because a hundred stored ints could overflow one.
int EndingScene::socialScore() {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  long long stars = 0;
  double highScores = 0;
  for (int c = 1; c <= kChapters; ++c)
    for (int s = 1; s <= kStages; ++s) {
      stars += hub->getIntegerForKey(kDSH_Key_stageRank, c, s);
      highScores += hub->getIntegerForKey(kDSH_Key_stageHighScore, c, s);
    }
  // A damaged save may hold any numbers; the sum stays within an int.
  double total = std::trunc(highScores / 1000.0) + 100000.0 * static_cast<double>(stars);
  return static_cast<int>(
      std::clamp(total, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Hands this scene to the link as the target of the answer, so every way out has to withdraw it. A
// post that cannot be made is only logged, not tried again.
void EndingScene::postSocialScore() {
  SocialScoreLink& link = SocialScoreLink::shared();
  if (!link.loggedIn()) return;
  if (!link.post(socialScore(), this, pf::sel(&EndingScene::fbSendedScore)))
    pf::logText("result: no social score post to call");
}

// The answer changes nothing on the screen; the method is just the selector given to the link.
void EndingScene::fbSendedScore(nlohmann::json) {}

void EndingScene::onEnter() {
  Layer::onEnter();
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->playBackgroundMusic("sound_background.mp3");
  audio->preloadEffectScene("Ending");
  RaziDodeData* state = RaziDodeData::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  // A failed play has no stars, so its chain begins with the percentage.
  if (!state->isClear) {
    audio->playEffect("sound_ending_fail.wav");
    startPercentageAnimation();
    return;
  }
  // The clear show has played the clear sound when the play went through it.
  if (Maingame::exitFor(true, map->selectedChapter, map->selectedStage) != Maingame::Exit::clearShow)
    audio->playEffect("sound_ending_clear.wav");
  startStarAnimation();
}

// Takes the scene back as a target of alerts and of the social answer, so that neither calls it
// after it has left. The withdrawal repeats the one made on the OK path because the scene may also
// end in another way.
void EndingScene::onExit() {
  AudioEngine::sharedInstance()->unloadEffectScene("Ending");
  AlertEngine::sharedInstance()->removeTarget(this);
  SocialScoreLink::shared().withdraw(this);
  Layer::onExit();
}

// ---- the count chain

void EndingScene::startStarAnimation() {
  starFrame_ = 0;
  // Without stars the chain goes on at once instead of waiting 20 frames for nothing.
  if (stars_.empty()) {
    startPercentageAnimation();
    return;
  }
  schedule(pf::sel(&EndingScene::starAnimation));
}

// Counts frames and ignores the time passed: three stars appear on frames 20, 40 and 60, and frame
// 60 also ends the link.
void EndingScene::starAnimation(float) {
  ++starFrame_;
  if (starFrame_ % kStarFrames != 0) return;
  std::size_t shown = static_cast<std::size_t>(starFrame_ / kStarFrames);
  // starFrame_ is raised before the test above, so shown is at least 1 here and shown - 1 is a
  // valid index.
  if (shown <= stars_.size()) {
    stars_[shown - 1]->setVisible(true);
    AudioEngine::sharedInstance()->playEffect("sound_star_visible.wav");
  }
  if (shown >= stars_.size()) stopStarAnimation();
}

void EndingScene::stopStarAnimation() {
  unschedule(pf::sel(&EndingScene::starAnimation));
  startPercentageAnimation();
}

// The percentage, gold and score links all ask for the loop; the flag lets only the first one
// start it, and it then plays on across the links.
void EndingScene::startCountSound() {
  if (isCountSound_) return;
  AudioEngine::sharedInstance()->playEffect(kCountSound, true);
  isCountSound_ = true;
}

// A held share of 0.755 becomes 75.5 and is counted at 75.5 units a second. At 60 frames a second
// that is 75 steps of 1 and a last one of 0.5. Shares up to 30, and NaN, are written at once.
void EndingScene::startPercentageAnimation() {
  float percent = RaziDodeData::sharedInstance()->percentage * 100.0f;
  if (!(percent > 30)) {
    if (percentageLabel_) percentageLabel_->setString(formatted("%.1f", percent));
    startGoldAnimation();
    return;
  }
  percentage_ = {percent, percent, 0};
  startCountSound();
  schedule(pf::sel(&EndingScene::percentageAnimation));
}

void EndingScene::percentageAnimation(float dt) {
  if (!percentage_.advance(dt)) {
    stopPercentageAnimation();
    return;
  }
  if (percentageLabel_) percentageLabel_->setString(formatted("%.1f", percentage_.shown));
}

void EndingScene::stopPercentageAnimation() {
  unschedule(pf::sel(&EndingScene::percentageAnimation));
  startGoldAnimation();
}

void EndingScene::startGoldAnimation() {
  int earned = goldEarned();
  int now = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold);
  if (earned <= 0) {
    if (earnedGoldLabel_) earnedGoldLabel_->setString(std::to_string(earned));
    if (totalGoldLabel_) totalGoldLabel_->setString(std::to_string(now));
    startScoreAnimation();
    return;
  }
  gold_ = {static_cast<float>(earned), static_cast<float>(earned), 0};
  // Equals the gold at the start, so the total label runs from 1200 to 1550 when 350 was earned.
  goldBase_ = static_cast<float>(now - earned);
  startCountSound();
  schedule(pf::sel(&EndingScene::goldAnimation));
}

void EndingScene::goldAnimation(float dt) {
  if (!gold_.advance(dt)) {
    stopGoldAnimation();
    return;
  }
  if (totalGoldLabel_) totalGoldLabel_->setString(formatted("%.0f", gold_.shown + goldBase_));
}

void EndingScene::stopGoldAnimation() {
  unschedule(pf::sel(&EndingScene::goldAnimation));
  // The count runs in floats, which cannot hold every whole number above 16777216, so the last
  // text is taken from the saved integer.
  if (totalGoldLabel_)
    totalGoldLabel_->setString(
        std::to_string(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold)));
  startScoreAnimation();
}

// The rate is a third of the score, so 9000 counts at 3000 a second and takes about three seconds.
// Scores up to 5000 are shown at once.
void EndingScene::startScoreAnimation() {
  scoreTotal_ = RaziDodeData::sharedInstance()->score;
  if (!(scoreTotal_ > 5000)) {
    if (scoreLabel_) scoreLabel_->setString(formatted("%.0f", scoreTotal_));
    endChain();
    return;
  }
  score_ = {scoreTotal_ / 3.0f, scoreTotal_, 0};
  startCountSound();
  schedule(pf::sel(&EndingScene::scoreAnimation));
}

void EndingScene::scoreAnimation(float dt) {
  if (!score_.advance(dt)) {
    stopScoreAnimation();
    return;
  }
  if (scoreLabel_) scoreLabel_->setString(formatted("%.0f", score_.shown));
}

void EndingScene::stopScoreAnimation() {
  unschedule(pf::sel(&EndingScene::scoreAnimation));
  // Written from the score itself, since the added float steps may differ from it by rounding.
  if (scoreLabel_) scoreLabel_->setString(formatted("%.0f", scoreTotal_));
  endChain();
}

// Both the counted and the skipped score end here. When no link was long enough to count, the loop
// was never started and there is nothing to stop.
void EndingScene::endChain() {
  if (okMenu_) okMenu_->setVisible(true);
  if (isCountSound_) AudioEngine::sharedInstance()->stopLoopEffect(kCountSound);
  isCountSound_ = false;
}

// ---- leaving

void EndingScene::menuAction(pf::Object* sender) {
  auto* item = dynamic_cast<pf::Node*>(sender);
  if (!item || item->tag() != kOkTag) return;
  // Two quick taps reach here before the scene is replaced; only the first may reset and leave.
  if (isOkPressed_) return;
  // Only init clears this, so after the first tap the scene is left through leaveThroughLoading or
  // an answer to the gallery question.
  isOkPressed_ = true;
  if (okMenu_) okMenu_->setEnabled(false);
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  GameData::sharedGameData()->resetGameData();

  RaziDodeData* state = RaziDodeData::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  // The marker is read and cleared together, so one play brings at most one offer. The question
  // also needs a stored rank of 3 for this stage.
  int marker = state->galleryOfferRank;
  state->galleryOfferRank = -1;
  if (marker == 3 && DataStorageHub::sharedInstance()->getIntegerForKey(
                         kDSH_Key_stageRank, map->selectedChapter, map->selectedStage) == 3) {
    if (GalleryPopupLayer* question = GalleryPopupLayer::create(this, pf::sel(&EndingScene::goGallery), this,
                                                                pf::sel(&EndingScene::cancelGallery)))
      addChild(question, kPopupZOrder);
    return;
  }
  leaveThroughLoading();
}

// The next-scene code is written before Loading::scene() is called, so it is in place while that
// scene is built.
void EndingScene::leaveThroughLoading() {
  SocialScoreLink::shared().withdraw(this);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->nextScene = state->isReturnToChapter ? kSceneCode_chapterSelect : kSceneCode_stageSelect;
  pf::Director::shared()->replaceScene(Loading::scene());
}

// Gallery::createPage reads this chapter and stage to choose the tile to uncover, so they are set
// before the gallery scene is built.
void EndingScene::goGallery() {
  SocialScoreLink::shared().withdraw(this);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  state->galleryChapter = map->selectedChapter;
  state->galleryStage = map->selectedStage;
  pf::Director::shared()->replaceScene(Gallery::scene());
}

void EndingScene::cancelGallery() {
  leaveThroughLoading();
}

// Not tied to the chain: the exit question can be asked while the counts are still running.
void EndingScene::onBackKey() {
  AlertEngine::sharedInstance()->addDoubleAlert(
      "Exit", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_exitGame), "Ok", "Cancel", kExitDialogTag,
      this, pf::sel(&EndingScene::alertAction));
}

void EndingScene::alertAction(int tag, int button) {
  // Button 0 stands for "Ok", the first of the two labels given in onBackKey; other answers leave
  // the game running.
  if (tag == kExitDialogTag && button == 0) pf::Director::shared()->end();
}
