/*
 * Runs the screen on which a stage of the selected chapter is chosen and started. StageSetting
 * builds a StageSelector for the five stages and a ViewingInfo panel, and passes stage changes
 * from one to the other. The start button stays hidden until the brush timer is ready; a tap asks
 * the timer to start a game, and its answer in startAction leads through an optional ThreeStarNoti
 * and a brush animation to the play scene, or to an alert. The pocket labels and the shop callback
 * are lent to the shared RaziDodeData, so they must be withdrawn before another scene takes over.
 * The flag accepting_ and the mode fields of selector and panel shut out input while a popup or a
 * start is under way.
 */
#include "stages/stage_setting.h"

#include <cstdio>
#include <string>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/brush_time.h"
#include "front/loading.h"
#include "front/shop_layer.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "stages/stages_common.h"
#include "stages/viewing_info.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"
#include "ui/touch_suction.h"

namespace {

constexpr const char* kClick = "sound_buttonClick_Low.m4a";
constexpr pf::Point kBrushAt{215, 412};

// With a single %d in the pattern, b is ignored. Text beyond 63 characters is cut off.
std::string format(const char* pattern, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

const std::string& text(int key) {
  return MyLocal::sharedInstance()->getLocalForKey(key);
}

// The cast is unchecked, so the sender must be a node.
int tagOf(pf::Object* sender) {
  return static_cast<pf::Node*>(sender)->tag();
}

}  // namespace

// ---- StageImg

std::string StageImg::pictureOf(int chapter, int stage, bool opened) {
  // These stages have a frame picture of their own once open and share one picture while closed.
  // The choice must agree with StageSetting::isPictureStage.
  if ((stage == 1 && (chapter == 1 || chapter == 11)) || stage == 5)
    return opened ? format("c%d_s%d_frame.png", chapter, stage) : "special_stage_uncovered.png";
  // Two neighbouring chapters share a picture. Chapter 6 gives 5 / 2 + 1 = 3. Chapter 14 gives 3 /
  // 2 + 11 = 12 when open but 3 / 2 + 1 = 2 when closed, because closed hard chapters use the
  // pictures of the normal ones.
  int index = chapter <= 10 ? (chapter - 1) % 10 / 2 + 1 : (chapter - 11) % 10 / 2 + (opened ? 11 : 1);
  return format(opened ? "chapter%d_stage_img_open.png" : "chapter%d_stage_img_close.png", index);
}

StageImg* StageImg::create(int chapter, int stage, bool opened) {
  return pf::made<StageImg>([&](StageImg& s) {
    // The picture must be loaded before myInit, which centres the road and stars by its width.
    return s.initWithFile(pictureOf(chapter, stage, opened)) && s.myInit(chapter, stage, opened);
  });
}

bool StageImg::myInit(int chapter, int stage, bool opened) {
  float half = contentSize().width / 2;
  stages::addSprite(this, "stagesetting_background_road_pop.png", {half, 0}, -1);
  // Closed stages get the road piece but no stars.
  if (!opened) return true;
  int rank = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_stageRank, chapter, stage);
  stars_ = 0;
  for (int i = 0; i < 3; ++i) {
    // Rank 2 fills the first two of three stars, at half - 16 and half; the third, at half + 16,
    // stays empty. stars_ cannot exceed 3, whatever the saved rank.
    bool filled = i < rank;
    stars_ += filled;
    stages::addSprite(this, filled ? "stagesetting_rating_star.png" : "stagesetting_rating_star_empty.png",
                      {half - 16 + 16.0f * i, -5});
  }
  return true;
}

// ---- StageSelector

StageSelector* StageSelector::create(int chapter, pf::Object* owner, StageSelectorCallback callback) {
  return pf::made<StageSelector>([&](StageSelector& s) {
    // Set before myInit, though the callback first runs when a stage is tapped.
    s.owner_ = {owner, callback};
    return s.init() && s.myInit(chapter);
  });
}

bool StageSelector::myInit(int chapter) {
  mode = 1;
  chapter_ = chapter;
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  stage_ = hub->getIntegerForKey(kDSH_Key_lastSelectedStage, chapter);
  // 0 means that no stage was saved for this chapter. The default is written back, so other
  // readers of the key find stage 1 as well.
  if (stage_ == 0) {
    stage_ = 1;
    hub->setIntegerForKey(kDSH_Key_lastSelectedStage, chapter, 1);
  }
  pictures_ = pf::Node::create();
  addChild(pictures_);
  for (int n = 1; n <= 5; ++n) {
    bool opened = n == 1 || hub->getBoolForKey(kDSH_Key_stageOpened, chapter, n);
    StageImg* img = StageImg::create(chapter, n, opened);
    // One missing picture makes the whole selector fail, and with it StageSetting::init.
    if (!img) return false;
    // The pictures stand at 0, 60, 120, 180 and 240 within their node, which initOffset shifts by
    // -120, so stage 3 ends up in the middle.
    img->setPosition(60.0f * n - 60, 15);
    pictures_->addChild(img, 0, n);
  }
  initOffset(stage_);
  initMenu();
  return true;
}

// The tag is the stage number; an absent one gives null.
StageImg* StageSelector::picture(int stage) const {
  return static_cast<StageImg*>(pictures_->childByTag(stage));
}

pf::Menu* StageSelector::button(int stage) const {
  return static_cast<pf::Menu*>(buttons_->childByTag(stage));
}

// Sets the sizes at once for the first display; later changes are animated by setOffset.
void StageSelector::initOffset(int stage) {
  pictures_->setPosition(-120, 0);
  for (int n = 1; n <= 5; ++n)
    if (StageImg* img = picture(n)) img->setScale(n == stage ? 1.0f : 0.7f);
}

// Lays empty button images over the stage pictures. They stand in a separate node, so they can be
// hidden during a change while the pictures stay visible.
void StageSelector::initMenu() {
  buttons_ = pf::Node::create();
  addChild(buttons_);
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  for (int n = 1; n <= 5; ++n) {
    pf::ImageItem* item =
        pf::ImageItem::create("stageselector_menu_img_empty.png", "stageselector_menu_img_empty.png", this,
                              pf::sel(&StageSelector::menuAction));
    if (!item) continue;
    item->setTag(n);
    // Uses the same rule as the pictures in myInit, so a closed stage can be seen but not chosen.
    item->setEnabled(n == 1 || hub->getBoolForKey(kDSH_Key_stageOpened, chapter_, n));
    pf::Menu* menu = pf::Menu::create(item);
    // Gives -120 for stage 1 and 120 for stage 5, matching the shifted pictures.
    menu->setPosition(-120 + 60.0f * (n - 1), 0);
    buttons_->addChild(menu, 1, n);
  }
}

void StageSelector::enableMenu() {
  buttons_->setVisible(true);
}

void StageSelector::menuAction(pf::Object* sender) {
  if (mode != 1) return;
  AudioEngine::sharedInstance()->playEffect(kClick);
  setOffset(tagOf(sender));
}

// The buttons are hidden for the 0.4 seconds of the change, so a second choice cannot start amid
// the scaling; enableMenu brings them back at the end. The old picture must be shrunk before
// stage_ is overwritten.
void StageSelector::setOffset(int stage) {
  if (stage != stage_) {
    buttons_->setVisible(false);
    if (StageImg* old = picture(stage_)) old->runAction(pf::ScaleTo::create(0.4f, 0.7f));
    stage_ = stage;
    DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_lastSelectedStage, chapter_, stage);
    if (StageImg* now = picture(stage_))
      now->runAction(
          pf::Sequence::create({pf::ScaleTo::create(0.4f, 1.0f),
                                pf::CallMember::create(this, pf::sel(&StageSelector::enableMenu))}));
  }
  // The owner is told even when the current stage is tapped again.
  owner_(stage_);
}

// ---- ThreeStarNoti

ThreeStarNoti* ThreeStarNoti::create(int chapter, int stage, pf::Object* target, pf::SelVoid selector) {
  return pf::made<ThreeStarNoti>(
      [&](ThreeStarNoti& n) { return n.init() && n.myInit(chapter, stage, target, selector); });
}

// Builds the notice and lets it grow from a tenth of its size. The selector passed in runs once OK
// is tapped, not when the notice is gone.
bool ThreeStarNoti::myInit(int chapter, int stage, pf::Object* target, pf::SelVoid selector) {
  owner_ = {target, selector};
  setTouchEnabled(true);
  stages::addSprite(this, "tsn_popup_case.png", {160, 215});
  if (pf::Sprite* frame = stages::addSprite(this, format("c%d_s%d_frame.png", chapter, stage), {242, 277})) {
    frame->setScale(0.6f);
    frame->setRotation(-30);
  }
  if (pf::TrueTypeLabel* l =
          pf::TrueTypeLabel::create(text(kMyLocalKey_threeStarGallery), RaziDodeData::getFont(), 12,
                                    {170, 60}, pf::HAlign::Left, pf::VAlign::Top)) {
    l->setAnchor({0, 1});
    l->setPosition(75, 225);
    addChild(l);
  }
  ok_ = stages::imageMenu("ien_ok", 1, this, pf::sel(&ThreeStarNoti::menuAction));
  // The touch methods use ok_ without a test, so the notice cannot exist without it.
  if (!ok_) return false;
  ok_->setPosition(160, 140);
  addChild(ok_);
  isPopAnimating = true;
  setScale(0.1f);
  runAction(pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                                  pf::CallMember::create(this, pf::sel(&ThreeStarNoti::endPopAnimation))}));
  return true;
}

void ThreeStarNoti::menuAction(pf::Object*) {
  // Blocks taps while the notice grows. The flag is set again after the first tap, so the owner is
  // called once.
  if (isPopAnimating) return;
  AudioEngine::sharedInstance()->playEffect(kClick);
  owner_();
  isPopAnimating = true;
  startPopdownAnimation();
}

void ThreeStarNoti::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}

void ThreeStarNoti::registerTouches() {
  // This layer swallows touches, which keeps those below from getting them. It therefore has to
  // pass them on to the OK menu by hand.
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool ThreeStarNoti::touchBegan(pf::Touch& touch) {
  // Remembers whether the menu took the touch, because the menu may receive the later events just
  // for a touch it claimed. The result is true regardless, so touches beside the button are held
  // back too.
  claimed_ = ok_->touchBegan(touch);
  return true;
}

void ThreeStarNoti::touchMoved(pf::Touch& touch) {
  if (claimed_) ok_->touchMoved(touch);
}

void ThreeStarNoti::touchEnded(pf::Touch& touch) {
  if (claimed_) ok_->touchEnded(touch);
  claimed_ = false;
}

void ThreeStarNoti::touchCancelled(pf::Touch& touch) {
  if (claimed_) ok_->touchCancelled(touch);
  claimed_ = false;
}

// ---- StageSetting

pf::Scene* StageSetting::scene() {
  return pf::sceneWith<StageSetting>();
}

StageSetting* StageSetting::create() {
  return pf::createWith<StageSetting>();
}

// Holds for stage 5 of every chapter and for stage 1 of chapters 1 and 11.
bool StageSetting::isPictureStage(int chapter, int stage) {
  return stage == 5 || (stage == 1 && chapter % 10 == 1);
}

// Also covers a scene that goes away without one of the scene changes below: a later alert answer
// or label update must not reach the deleted object.
StageSetting::~StageSetting() {
  AlertEngine::sharedInstance()->removeTarget(this);
  unregisterPocket();
}

// Builds the screen from back to front. The selector comes before the panel, which needs its
// current stage, and the shared pointers are registered last, after the steps that can fail.
bool StageSetting::init() {
  if (!Layer::init()) return false;
  setBackKeyEnabled(true);
  addChild(TempAd::create(), TempAd::kZOrder, TempAd::kZOrder);
  accepting_ = true;
  chapter_ = SelectedMapData::sharedInstance()->selectedChapter;
  if (chapter_ < 1 || chapter_ > 20) chapter_ = 1;
  // Chapter 6 gives 5 / 2 + 0 + 1 = 3 and chapter 14 gives 3 / 2 + 10 + 1 = 12, so two chapters
  // share one background.
  int art = (chapter_ - 1) % 10 / 2 + (chapter_ - 1) / 10 * 10 + 1;
  stages::addSprite(this, format("chapter%d_backImg.png", art), {160, 240}, 1);
  if (pf::Sprite* top = stages::addSprite(this, "stagesetting_background_topcover.png", {160, 480}, 2))
    top->setAnchor({0.5f, 1});
  stages::addSprite(this, "stagesetting_background_road.png", {160, 338}, 3);
  selector_ =
      StageSelector::create(chapter_, this, static_cast<StageSelectorCallback>(&StageSetting::changedStage));
  if (!selector_) return false;
  selector_->setPosition(160, 350);
  addChild(selector_, 6);
  start_ = stages::imageMenu("stagesetting_start", kStart, this, pf::sel(&StageSetting::menuAction));
  if (!start_) return false;
  start_->setPosition(260, 45);
  // Stays hidden until checkLoaded finds the brush timer ready, since a start needs brush_.
  start_->setVisible(false);
  addChild(start_, 7);
  auto* loading = new StartLoading;
  if (loading->myInit()) {
    loading->setPosition(160, 40);
    addChild(loading, 7);
    loading_ = loading;
  }
  // Drops the reference held since new. If the node was added, the tree keeps it; if myInit
  // failed, it is freed here.
  loading->release();
  if (pf::Menu* back =
          stages::imageMenu("stagesetting_back", kBack, this, pf::sel(&StageSetting::menuAction))) {
    back->setPosition(33, 45);
    addChild(back, 8);
  }
  // Writes the chapter back, so a value outside 1 to 20 is also corrected for other readers.
  SelectedMapData::sharedInstance()->selectedChapter = chapter_;
  info_ = ViewingInfo::create(chapter_, selector_->currentStage());
  if (!info_) return false;
  addChild(info_, 9);
  info_->setOwner(this, pf::sel(&StageSetting::changePopupMode), pf::sel(&StageSetting::changeNormalMode));
  if (pf::Sprite* pocket = stages::addSprite(this, "stagesetting_pocket.png", {160, 425}, 11))
    pocket->setAnchor({0.5f, 1});
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  ruby_ = pf::BitmapLabel::create(std::to_string(hub->getIntegerForKey(kDSH_Key_savedStar)), "etc_font.fnt");
  gold_ = pf::BitmapLabel::create(std::to_string(hub->getIntegerForKey(kDSH_Key_savedGold)), "etc_font.fnt");
  if (ruby_) {
    ruby_->setPosition(49, 411);
    addChild(ruby_, 12);
  }
  if (gold_) {
    gold_->setPosition(148, 411);
    addChild(gold_, 13);
  }
  addBrushTime();
  const float shopX[] = {79, 190, 307};
  for (int i = 0; i < 3; ++i) {
    // The tags run on from kShopRuby in the order of the x positions, and menuAction turns them
    // back into shop codes.
    if (pf::Menu* m = stages::imageMenu("stagesetting_inapp_shop", kShopRuby + i, this,
                                        pf::sel(&StageSetting::menuAction))) {
      m->setPosition(shopX[i], 410);
      addChild(m, 15);
    }
  }
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->starLabel = ruby_;
  state->goldLabel = gold_;
  state->openShopTarget = this;
  state->openShopSelector = static_cast<OpenShopSelector>(&StageSetting::openShop);
  return true;
}

// Used by init and again by buyBrush, which replaces the timer. brush_ stays null when it cannot
// be made.
void StageSetting::addBrushTime() {
  brush_ = BrushTime::create(this, pf::sel(&StageSetting::goChapter));
  if (!brush_) return;
  brush_->setPosition(kBrushAt);
  addChild(brush_, kBrushZ);
}

void StageSetting::onEnter() {
  Layer::onEnter();
  schedule(pf::sel(&StageSetting::checkLoaded));
}

// Polls each frame until the timer is ready, then unschedules itself and swaps the loading picture
// for the start button.
void StageSetting::checkLoaded(float) {
  if (!brush_ || !brush_->isReady()) return;
  unschedule(pf::sel(&StageSetting::checkLoaded));
  if (loading_) loading_->removeFromParent();
  loading_ = nullptr;
  start_->setVisible(true);
}

// The pocket's labels and the open-shop callback leave with the scene, so nothing points into it.
void StageSetting::unregisterPocket() {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // Each entry is cleared just when it is still this scene's own. This makes repeated calls
  // harmless and leaves alone what a following scene has registered before this one is destroyed.
  if (state->starLabel == ruby_) state->starLabel = nullptr;
  if (state->goldLabel == gold_) state->goldLabel = nullptr;
  if (state->openShopTarget == this) {
    state->openShopTarget = nullptr;
    state->openShopSelector = nullptr;
  }
}

void StageSetting::replaceWithChapterSelect() {
  // Comes before the next scene is built, so entries made during that building are not affected.
  unregisterPocket();
  if (pf::Scene* next = Loading::buildScene(kSceneCode_chapterSelect))
    pf::Director::shared()->replaceScene(next);
}

void StageSetting::menuAction(pf::Object* sender) {
  if (!accepting_) return;
  int tag = tagOf(sender);
  AudioEngine::sharedInstance()->playEffect(kClick);
  if (tag == kStart) {
    // Shut until startAction reports a failure, so a second tap cannot start twice. The blocker
    // also holds back touches on the rest of the screen.
    accepting_ = false;
    if (!blocker_) {
      blocker_ = TouchSuction::create();
      if (blocker_) addChild(blocker_, 16);
    }
    brush_->gameStart(this, static_cast<BrushStartSelector>(&StageSetting::startAction));
  } else if (tag == kBack) {
    accepting_ = false;
    if (brush_) brush_->moveScene();
    replaceWithChapterSelect();
  } else if (tag >= kShopRuby && tag <= kShopBrush) {
    openShop(tag - kShopRuby + kShopCode_ruby);
  }
}

void StageSetting::removeBlocker() {
  if (blocker_) blocker_->removeSelf();
  blocker_ = nullptr;
}

// Receives the timer's answer. On success input stays blocked, because the scene is about to
// change; on failure it is released again and an alert gives the reason.
void StageSetting::startAction(bool ok) {
  if (ok) {
    brush_->successGameStart();
    int stage = selector_->currentStage();
    int rank = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_stageRank, chapter_, stage);
    // The notice appears for picture stages that still lack three stars, and its OK continues with
    // startBrushMove. If it cannot be made, the start goes on without it.
    if (isPictureStage(chapter_, stage) && rank < 3) {
      if (ThreeStarNoti* n =
              ThreeStarNoti::create(chapter_, stage, this, pf::sel(&StageSetting::startBrushMove))) {
        addChild(n, 17);
        return;
      }
    }
    startBrushMove();
    return;
  }
  accepting_ = true;
  AlertEngine* alerts = AlertEngine::sharedInstance();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  auto answer = static_cast<AlertSelector>(&StageSetting::alertAction);
  // With brushes left, the failure cannot be a lack of them, so it is reported as a server
  // problem. Without brushes, a review is offered if none was given yet and chapter 2 is open;
  // otherwise the shop is offered.
  if (RaziDodeData::sharedInstance()->brushCount > 0) {
    alerts->addSingleAlert("error", text(kMyLocalKey_canNotConnectedServer), "Ok", kAlertServer, this,
                           answer);
  } else if (!hub->getBoolForKey(kDSH_Key_review) && hub->getBoolForKey(kDSH_Key_chapterOpened, 2)) {
    alerts->addDoubleAlert("error", text(kMyLocalKey_reviewRefill), "Cancel", "Ok", kAlertReview, this,
                           answer);
  } else {
    alerts->addDoubleAlert("error", text(kMyLocalKey_noBrush) + text(kMyLocalKey_goToStore), "Cancel", "Ok",
                           kAlertStore, this, answer);
  }
  removeBlocker();
}

void StageSetting::startBrushMove() {
  AudioEngine::sharedInstance()->playEffect("sound_start_brush.wav");
  // Cuts the first of four frames, 86 by 71, that lie side by side at x 0, 86, 172 and 258.
  pf::Sprite* brush = pf::Sprite::create("brush_start.png", {0, 0, 86, 71});
  if (!brush) {
    // The animation is decoration: without its sprite the game starts at once.
    stopBrushMove();
    return;
  }
  brush->setPosition(247, 405);
  addChild(brush, 17);
  pf::Animation* a = pf::Animation::fromRects(
      "brush_start.png", {{0, 0, 86, 71}, {86, 0, 86, 71}, {172, 0, 86, 71}, {258, 0, 86, 71}}, 0.1f);
  std::vector<pf::TimedAction*> steps;
  if (pf::FrameAnimation* f = a ? pf::FrameAnimation::create(a) : nullptr) steps.push_back(f);
  // Four frames of 0.1 seconds and this fade take about 0.9 seconds, then the scene changes.
  // Without the frames, the fade still leads to stopBrushMove.
  steps.push_back(pf::FadeOut::create(0.5f));
  steps.push_back(pf::CallMember::create(this, pf::sel(&StageSetting::stopBrushMove)));
  brush->runAction(pf::Sequence::create(steps));
}

// Hands chapter and stage over through the shared objects. These and nextScene must be set before
// the loading scene is made and takes over.
void StageSetting::stopBrushMove() {
  unregisterPocket();
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->isReturnToChapter = false;
  SelectedMapData* map = SelectedMapData::sharedInstance();
  map->selectedChapter = chapter_;
  map->selectedStage = selector_->currentStage();
  DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_lastSelectedStage, chapter_,
                                                     map->selectedStage);
  state->setGameStart();
  state->nextScene = kSceneCode_play;
  if (pf::Scene* next = Loading::scene()) pf::Director::shared()->replaceScene(next);
}

// The button index follows the order in which the labels were given: OK is 0 in the exit alert but
// 1 in the shop and review alerts. The server alert leaves for chapter select whichever button
// comes back.
void StageSetting::alertAction(int tag, int button) {
  if (tag == kAlertServer) {
    if (brush_) brush_->moveScene();
    replaceWithChapterSelect();
  } else if (tag == kAlertExit && button == 0) {
    if (brush_) brush_->moveScene();
    pf::Director::shared()->end();
  } else if (tag == kAlertStore && button == 1) {
    openShop(kShopCode_brush);
  } else if (tag == kAlertReview && button == 1) {
    JNITasker::getInstance()->callJava_simple("showReview");
    if (brush_) brush_->rightingReview();
    // Once this is stored, startAction offers the shop instead of a review.
    DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_review, true);
  }
}

// The key itself leaves nothing; the game ends when alertAction gets the OK.
void StageSetting::onBackKey() {
  AlertEngine::sharedInstance()->addDoubleAlert("Exit", text(kMyLocalKey_exitGame), "Ok", "Cancel",
                                                kAlertExit, this,
                                                static_cast<AlertSelector>(&StageSetting::alertAction));
}

ShopLayer* StageSetting::shop() const {
  // A shop that has been closed has no parent and counts as absent.
  return shop_ && shop_->parent() ? shop_.get() : nullptr;
}

void StageSetting::openShop(int tab) {
  ShopLayer* s = ShopLayer::create(tab, this, pf::sel(&StageSetting::removeAd), ruby_);
  if (!s) return;
  s->setInfBrushReceiver(brush_, pf::sel(&BrushTime::boughtInfBrush));
  s->setBrushReceiver(this, static_cast<BuyBrushSelector>(&StageSetting::buyBrush));
  addChild(s, 10);
  // Kept so that buyBrush can give an open shop the new timer.
  shop_ = s;
}

// Replaces the timer instead of updating it: the old one is removed, the new count is stored, and
// then a fresh one is built from the stored values.
void StageSetting::buyBrush(int count) {
  if (brush_) brush_->removeFromParent();
  brush_ = nullptr;
  RaziDodeData* state = RaziDodeData::sharedInstance();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  {
    DataStorageHub::Batch batch(hub);
    state->brushCount += count;
    hub->setIntegerForKey(kDSH_Key_brushCount, state->brushCount);
    // With 3 brushes and 5 bought the count is 8, so the brush time becomes -1 both in memory and
    // in the save. At 4 it would be left unchanged.
    if (state->brushCount >= 5) {
      state->brushTime = -1;
      hub->setIntegerForKey(kDSH_Key_brushTime, -1);
    }
  }
  addBrushTime();
  // An open shop still refers to the removed timer and must be pointed to the new one.
  if (ShopLayer* s = shop()) s->setInfBrushReceiver(brush_, pf::sel(&BrushTime::boughtInfBrush));
}

void StageSetting::removeAd() {
  // init added the ad with its z order as its tag as well, which is why it is found by that
  // constant.
  if (auto* ad = static_cast<TempAd*>(childByTag(TempAd::kZOrder))) ad->refrash();
}

void StageSetting::goChapter() {
  replaceWithChapterSelect();
}

void StageSetting::changedStage(int stage) {
  info_->changeStage(stage);
}

// Closes the three ways in: this scene's menu, the stage selector and the panel, whose handlers
// act in mode 1. Whatever is hidden here must be shown again in changeNormalMode, so the two have
// to be changed together.
void StageSetting::changePopupMode() {
  accepting_ = false;
  selector_->mode = 2;
  selector_->pictures()->setVisible(false);
  selector_->buttons()->setVisible(false);
  info_->mode = 2;
  if (info_->currentView()) info_->currentView()->setVisible(false);
  if (info_->rightPart()) info_->rightPart()->setVisible(false);
}

void StageSetting::changeNormalMode() {
  accepting_ = true;
  selector_->mode = 1;
  selector_->pictures()->setVisible(true);
  selector_->buttons()->setVisible(true);
  info_->mode = 1;
  if (info_->currentView()) info_->currentView()->setVisible(true);
  if (info_->rightPart()) info_->rightPart()->setVisible(true);
}
