/*
 * Plays a fixed sequence of pages from a table: each OK press looks up the row for the current
 * step, applies its removals, text, picture and frames, and advances the step by one. Children are
 * tracked by tag alone, so a row has to know which tags earlier rows left behind. The press after
 * the last row hands over to the loading scene through the shared state.
 */
#include "front/tutorial2.h"

#include <vector>

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "ui/bounding_box.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

// The centre of the 320 by 480 stage coordinates these pages use, where every picture replaces the
// one before it.
constexpr pf::Point kScreenshotAt{160, 240};
constexpr int kScreenshotZ = 1, kFrameZ = 3;
constexpr int kLastPage = 14;
// The page pressed at step 9 lowers the text from y 420 to 390, and it stays there. That page and
// later ones put frames at y 396, close to where the text began.
constexpr int kTextMovesAtPage = 9;
constexpr float kTextDrop = 30;

struct HighlightFrame {
  pf::Rect rect;  // x, y, width, height in points
  int thickness;
  int tag;
};

// One OK press: pressed at `step`, it removes the tags, shows the text, puts up the screenshot and
// adds the frames, and the tour moves to the next step.
struct Page {
  int step;
  std::vector<int> removes;
  int text;
  const char* screenshot;  // null: the picture stays
  std::vector<HighlightFrame> frames;
};

// Tags 2 to 5 are reused from page to page, so a row must remove a tag before adding it again.
// Rows 9 and 11 remove only the picture, tag 1: frame 2 from the row before stays over the new
// picture, and the new frames therefore take 3 and 4. The steps must run without gaps up to
// kLastPage - 1, as a step without a row would pass with no visible change.
const std::vector<Page> kPages = {
    {2,
     {},
     kMyLocalKey_tutorialChapter,
     nullptr,
     {{{88, 260, 60, 60}, 3, 2},
      {{70, 363, 60, 60}, 3, 3},
      {{203, 290, 60, 60}, 3, 4},
      {{193, 145, 60, 60}, 3, 5}}},
    {3, {2, 3, 4, 5}, kMyLocalKey_tutorialFacebookLogin, nullptr, {{{57, 10, 250, 85}, 4, 2}}},
    {4,
     {2, 1},
     kMyLocalKey_tutorialLoginHint,
     "screenshot_chapter2.png",
     {{{150, 7, 55, 40}, 3, 2}, {{168, 53, 36, 36}, 3, 3}}},
    {5, {2, 3, 1}, kMyLocalKey_tutorialStageScreen, "screenshot_stage1.png", {}},
    {6, {}, kMyLocalKey_tutorialStage, nullptr, {{{2, 320, 316, 72}, 4, 2}}},
    {7, {2}, kMyLocalKey_tutorialStageInfo, nullptr, {{{24, 105, 190, 190}, 4, 2}}},
    {8, {2}, kMyLocalKey_tutorialSelectedProperty, nullptr, {{{240, 235, 60, 60}, 3, 2}}},
    {9,
     {1},
     kMyLocalKey_tutorialProperty,
     "screenshot_stage2.png",
     {{{35, 105, 170, 190}, 4, 3}, {{8, 396, 75, 28}, 4, 4}}},
    {10, {2, 3, 4}, kMyLocalKey_tutorialSelectedItem, nullptr, {{{240, 108, 60, 125}, 4, 2}}},
    {11,
     {1},
     kMyLocalKey_tutorialItem,
     "screenshot_stage3.png",
     {{{25, 105, 190, 190}, 4, 3}, {{93, 396, 105, 28}, 4, 4}}},
    {12,
     {2, 3, 4},
     kMyLocalKey_tutorialStartButton,
     nullptr,
     {{{144, 5, 170, 75}, 4, 2}, {{205, 396, 90, 28}, 4, 3}}},
    {13, {2, 3}, kMyLocalKey_tutorialEnd, nullptr, {}},
};

// Loaded while the tour is built, so the pages turn without reading a file.
constexpr const char* kLaterScreenshots[] = {"screenshot_chapter2.png", "screenshot_stage1.png",
                                             "screenshot_stage2.png", "screenshot_stage3.png"};

// Every picture gets the same tag, which is how a page finds the previous one to remove. When the
// file cannot be made nothing is added and the tour goes on without a picture.
pf::Sprite* addScreenshot(pf::Node* parent, const char* file) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(kScreenshotAt);
  parent->addChild(s, kScreenshotZ, Tutorial2::kTag_screenshot);
  return s;
}

}  // namespace

pf::Scene* Tutorial2::scene() {
  return pf::sceneWith<Tutorial2>();
}

Tutorial2* Tutorial2::create() {
  return pf::createWith<Tutorial2>();
}

// The text label and the OK menu are required because later methods use them untested; pictures,
// title and the paper behind the text may be missing.
bool Tutorial2::init() {
  if (!Layer::init()) return false;
  addChild(TempAd::create(), TempAd::kZOrder);
  addScreenshot(this, "screenshot_chapter1.png");

  const std::string font = RaziDodeData::getFont();
  if (pf::TrueTypeLabel* title = pf::TrueTypeLabel::create("TUTORIAL", font, 40)) {
    title->setOpacity(100);
    title->setPosition(160, 120);
    addChild(title, 2);
  }
  textLabel_ =
      pf::TrueTypeLabel::create(MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_tutorialChapterScreen),
                                font, 15, {0, 0}, pf::HAlign::Left, pf::VAlign::Top);
  if (!textLabel_) return false;
  textLabel_->setAnchor({0, 1});
  textLabel_->setPosition(20, 420);
  addChild(textLabel_, 5, kTag_text);
  pf::Size box = textLabel_->contentSize();
  textBack_ = pf::Sprite::create("whitePaper.png", {0, 0, box.width, box.height});
  if (textBack_) {
    textBack_->setColor({120, 120, 120});
    textBack_->setOpacity(170);
    textBack_->setAnchor({0, 1});
    textBack_->setPosition(textLabel_->position());
    addChild(textBack_, 4);
  }

  pf::ImageItem* ok = pf::ImageItem::create("tutorial_ok_normal.png", "tutorial_ok_selected.png", this,
                                            pf::sel(&Tutorial2::menuAction));
  okMenu_ = pf::Menu::create(ok);
  if (!okMenu_) return false;
  okMenu_->setPosition(280, 350);
  okMenu_->setVisible(false);
  addChild(okMenu_, 6, kTag_ok);

  // No row has step 1 and the gate is still closed, so nothing can turn a page before onEnter sets
  // step 2.
  step_ = 1;
  for (const char* file : kLaterScreenshots) pf::TextureCache::shared().add(file);
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

void Tutorial2::onEnter() {
  Layer::onEnter();
  step_ = 2;
  okMenu_->setVisible(true);
  okGate_ = true;
}

void Tutorial2::onExit() {
  // This clears the whole shared cache, not just the four pictures added in init.
  pf::TextureCache::shared().removeAll();
  Layer::onExit();
}

void Tutorial2::setText(int key) {
  textLabel_->setString(MyLocal::sharedInstance()->getLocalForKey(key));
  // Read after the string is set, so the paper takes the size of the new text.
  pf::Size box = textLabel_->contentSize();
  if (textBack_) textBack_->setTextureRect({0, 0, box.width, box.height});
}

void Tutorial2::menuAction(pf::Object*) {
  // The gate is tested before the sound, so an ignored press is silent.
  if (!okGate_) return;
  okGate_ = false;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  if (step_ == kLastPage) {
    okMenu_->setVisible(false);
    // A step beyond the table, with the gate left closed, keeps a further press from starting the
    // scene change twice.
    step_ = kLastPage + 1;
    RaziDodeData* state = RaziDodeData::sharedInstance();
    state->loadingImgType = 1;
    // The destination is stored before Loading::scene() builds the next scene.
    state->nextScene = kSceneCode_chapterSelect;
    if (pf::Scene* next = Loading::scene()) pf::Director::shared()->replaceScene(next);
    return;
  }
  for (const Page& page : kPages) {
    if (page.step != step_) continue;
    // Removal comes first because the page may add the same tags again: the page for step 7 drops
    // frame 2 and then adds its own frame 2.
    for (int tag : page.removes) removeChildByTag(tag);
    setText(page.text);
    if (page.screenshot) addScreenshot(this, page.screenshot);
    for (const HighlightFrame& f : page.frames)
      if (BoundingBox* frame = BoundingBox::create(f.rect, f.thickness)) addChild(frame, kFrameZ, f.tag);
    if (page.step == kTextMovesAtPage) {
      textLabel_->setPositionY(textLabel_->position().y - kTextDrop);
      // The paper is a separate child and has to be moved along with the label.
      if (textBack_) textBack_->setPosition(textLabel_->position());
    }
    break;
  }
  ++step_;
  okGate_ = true;
}
