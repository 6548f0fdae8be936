/*
 * Shows one page node at a time and swaps pages by a page-turn action. forward and backward close
 * the input, put the new page in nextPage_ and start the turn; its callback changePage drops the
 * old page, makes the new one current and opens the input again. Building a grid page refills
 * tiles_ from the stored ranks, and taps, swipes and picture pages all look tags up there, so a
 * grid page has to be built first. shownTag_ tells where the next swipe starts.
 */
#include "front/gallery.h"

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

constexpr pf::Color3B kPressedTint{166, 166, 166};

// A button whose pressed look is a second copy of its picture, tinted; in its own menu at `at`.
pf::Menu* pictureButton(const std::string& file, int tag, pf::Object* target, pf::Point at) {
  // Returns null when the picture cannot be loaded; the callers then add no button.
  pf::Sprite* normal = pf::Sprite::create(file);
  pf::Sprite* pressed = pf::Sprite::create(file);
  if (!normal || !pressed) return nullptr;
  pressed->setColor(kPressedTint);
  pf::ImageItem* item = pf::ImageItem::withSprites(normal, pressed, target, pf::sel(&Gallery::menuAction));
  if (!item) return nullptr;
  item->setTag(tag);
  pf::Menu* menu = pf::Menu::create(item);
  if (menu) menu->setPosition(at);
  return menu;
}

}  // namespace

// Tags 2 and 3 give stage 1 of chapters 1 and 11. Tag 4 has index 2 and gives chapter 1 stage 5,
// tag 5 chapter 11 stage 5, and so on to tag 23 with chapter 20 stage 5. Other tags give {0, 0},
// which is no stage.
Gallery::Stage Gallery::stageOf(int tag) {
  int i = tag - kFirstTileTag;
  if (i < 0 || i >= kTileCount) return {0, 0};
  if (i < 2) return {i == 0 ? 1 : 11, 1};
  // From index 2 on: chapter c, then c + 10, stage 5, for c = 1 to 10.
  int c = (i - 2) / 2 + 1;
  return {i % 2 == 0 ? c : c + 10, 5};
}

// Four columns, counted from the top left. Tags 2 and 3 move to places 0 and 1, which leaves the
// right half of the top row free for the home button at (261, 375). Tag 23 lands in column 3 of
// row 5, at (261, 55).
pf::Point Gallery::tilePosition(int tag) {
  int place = tag < 4 ? tag - 2 : tag;
  return {60.0f + 67.0f * static_cast<float>(place % 4), 375.0f - 64.0f * static_cast<float>(place / 4)};
}

std::string Gallery::tileFile(Stage s) {
  return "c" + std::to_string(s.chapter) + "_s" + std::to_string(s.stage) + "_frame.png";
}

std::string Gallery::pictureFile(Stage s) {
  return "c" + std::to_string(s.chapter) + "_s" + std::to_string(s.stage) + "_visible.png";
}

pf::Scene* Gallery::scene() {
  return pf::sceneWith<Gallery>();
}

Gallery* Gallery::create() {
  return pf::createWith<Gallery>();
}

bool Gallery::init() {
  if (!Layer::init()) return false;
  if (TempAd* ad = TempAd::create()) addChild(ad, TempAd::kZOrder);
  isInputOpen_ = false;
  isGridShown_ = true;
  revealCover_ = nullptr;
  // Must be set before createPage, which reads the stored ranks through it.
  hub_ = DataStorageHub::sharedInstance();
  currentPage_ = createPage();
  addChild(currentPage_, 2);
  shownTag_ = kGridTag;
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

// Has side effects beyond the returned page: it rebuilds tiles_ and uses up the gallery target
// left by the result screen.
pf::Node* Gallery::createPage() {
  pf::Node* page = pf::Node::create();
  tiles_.clear();
  if (pf::Sprite* back = pf::Sprite::create("gallery_backImg.png")) {
    back->setPosition(160, 240);
    page->addChild(back, 0);
  }
  if (pf::ImageItem* home = pf::ImageItem::create("gallery_home_normal.png", "gallery_home_selected.png",
                                                  this, pf::sel(&Gallery::menuAction))) {
    home->setTag(kHomeTag);
    pf::Menu* menu = pf::Menu::create(home);
    menu->setPosition(261, 375);
    page->addChild(menu, 2);
  }

  // Only the first grid page after the result screen uncovers its new tile.
  RaziDodeData* state = RaziDodeData::sharedInstance();
  Stage target{state->galleryChapter, state->galleryStage};
  // Once cleared, the target {0, 0} matches no tile, because real stages count from 1.
  state->galleryChapter = state->galleryStage = 0;

  for (int i = 0; i < kTileCount; ++i) {
    // The tag follows from the table size, so each pass must add exactly one entry, also for a
    // missing picture, or the next tile would get the same tag.
    int tag = static_cast<int>(tiles_.size()) + kFirstTileTag;
    Stage s = stageOf(tag);
    pf::Point at = tilePosition(tag);
    if (hub_->getIntegerForKey(kDSH_Key_stageRank, s.chapter, s.stage) <= 2) {
      tiles_[tag] = kMissing;
      if (pf::Sprite* cover = pf::Sprite::create(kCover)) {
        cover->setPosition(at);
        page->addChild(cover, 1);
      }
      continue;
    }
    // The entry is made even when the button below cannot be, so swipes still reach the picture.
    tiles_[tag] = pictureFile(s);
    if (pf::Menu* button = pictureButton(tileFile(s), tag, this, at)) page->addChild(button, 1);
    // Comes after the button is added, so that the cover at the same z order lies over it.
    if (s.chapter == target.chapter && s.stage == target.stage) addUncoveredImage(page, at);
  }
  return page;
}

pf::Node* Gallery::createPage(const std::string& file) {
  pf::Node* page = pf::Node::create();
  if (pf::Sprite* picture = pf::Sprite::create(file)) {
    picture->setPosition(160, 240);
    page->addChild(picture);
  }
  // Shares its tag with the grid's home button; menuAction tells the two apart by isGridShown_.
  if (pf::Menu* back = pictureButton("chapter_gallery_menu.png", kHomeTag, this, {295, 375}))
    page->addChild(back);
  return page;
}

void Gallery::addUncoveredImage(pf::Node* page, pf::Point at) {
  pf::Sprite* cover = pf::Sprite::create(kCover);
  if (!cover) return;
  cover->setPosition(at);
  page->addChild(cover, 1);
  revealCover_ = cover;
}

// Ends the reveal begun in onEnter. The pointer is cleared because the cover is gone, and only now
// does the gallery take input.
void Gallery::removeUncoverdImage() {
  if (revealCover_) revealCover_->removeFromParent(true);
  revealCover_ = nullptr;
  openInput();
}

void Gallery::onEnter() {
  Layer::onEnter();
  // Input stays closed during the reveal, since a page change would remove the page, and with it
  // the cover, in the middle of its action.
  if (revealCover_) {
    revealCover_->runAction(
        pf::Sequence::create({pf::PageTurn::create(kRevealSeconds, kTurnGridX, kTurnGridY),
                              pf::CallMember::create(this, pf::sel(&Gallery::removeUncoverdImage))}));
  } else {
    openInput();
  }
}

void Gallery::onExit() {
  tiles_.clear();
  Layer::onExit();
}

// The flag and the touch setting change together: one stops taps that arrive through menuAction,
// the other the layer's own touches.
void Gallery::openInput() {
  isInputOpen_ = true;
  setTouchEnabled(true);
}

void Gallery::closeInput() {
  isInputOpen_ = false;
  setTouchEnabled(false);
}

// ---- page changes

pf::Node* Gallery::pageOf(int tag) {
  if (tag == kGridTag) return createPage();
  auto entry = tiles_.find(tag);
  return createPage(entry != tiles_.end() ? entry->second : std::string());
}

// The new page goes in at z order 1, under the current page at 2, and shows as that page turns
// away.
void Gallery::forward(pf::Node* next, int shownTag) {
  closeInput();
  nextPage_ = next;
  shownTag_ = shownTag;
  isGridShown_ = shownTag == kGridTag;
  addChild(nextPage_, 1);
  currentPage_->runAction(
      pf::Sequence::create({pf::PageTurn::create(kTurnSeconds, kTurnGridX, kTurnGridY),
                            pf::CallMember::create(this, pf::sel(&Gallery::changePage))}));
}

// The current page is lowered to 1 and the new one added above it, where the reversed turn lays it
// down. Here the new page carries the action, so cleanPage follows changePage to replace it.
void Gallery::backward(pf::Node* next, int shownTag) {
  closeInput();
  nextPage_ = next;
  shownTag_ = shownTag;
  isGridShown_ = shownTag == kGridTag;
  reorderChild(currentPage_, 1);
  addChild(nextPage_, 2);
  pf::TimedAction* turn = pf::PageTurn::create(kTurnSeconds, kTurnGridX, kTurnGridY)->reversed();
  nextPage_->runAction(
      pf::Sequence::create({turn, pf::CallMember::create(this, pf::sel(&Gallery::changePage)),
                            pf::CallMember::create(this, pf::sel(&Gallery::cleanPage))}));
}

// Puts the page at z order 2, so that the next forward change can slip its page in below at 1.
// Does nothing when no page is waiting.
void Gallery::changePage() {
  if (!nextPage_) return;
  if (currentPage_) currentPage_->removeFromParent(true);
  reorderChild(nextPage_, 2);
  currentPage_ = nextPage_;
  nextPage_ = nullptr;
  openInput();
}

// Uses changePage a second time for the swap, which also opens the input again. A rebuilt grid
// shows no second reveal, as its target was cleared before.
void Gallery::cleanPage() {
  closeInput();
  // The page that carried the turn is replaced by an untouched copy.
  nextPage_ = pageOf(shownTag_);
  addChild(nextPage_, 1);
  changePage();
}

// ---- input

void Gallery::menuAction(pf::Object* sender) {
  // A tap during a turn is dropped; a second change would overwrite nextPage_ while the first page
  // is still on its way.
  if (!isInputOpen_) return;
  auto* item = dynamic_cast<pf::Node*>(sender);
  if (!item) return;
  int tag = item->tag();
  if (tag == kHomeTag) {
    if (isGridShown_) {
      AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
      pf::Director::shared()->replaceScene(Loading::buildScene(kSceneCode_chapterSelect));
    } else {
      backward(createPage(), kGridTag);
    }
    return;
  }
  if (isGridShown_ && isWon(tag)) forward(pageOf(tag), tag);
}

bool Gallery::isWon(int tag) const {
  auto entry = tiles_.find(tag);
  return entry != tiles_.end() && entry->second != kMissing;
}

void Gallery::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, false);
}

bool Gallery::touchBegan(pf::Touch& touch) {
  // A touch from the top band is not the gallery's: its moves must not be measured from the start
  // of an earlier touch.
  if (touch.location().y > kTopBand) return false;
  touchStart_ = touch.location();
  return true;
}

// From a start at x 200, a move to 149 swipes forward and one to 251 backward, while 150 and 250
// do nothing yet.
void Gallery::touchMoved(pf::Touch& touch) {
  if (!isInputOpen_) return;
  pf::Point p = touch.location();
  if (p.y > kTopBand) return;
  if (p.x < touchStart_.x - kSwipePoints)
    swipeForward();
  else if (p.x > touchStart_.x + kSwipePoints)
    swipeBackward();
}

// Looks for the next won tag: from picture 4 with 5 and 6 missing it goes to 7. From the grid it
// starts at tag 2; if nothing is won there, the grid stays.
void Gallery::swipeForward() {
  int from = isGridShown_ ? kFirstTileTag - 1 : shownTag_;
  for (int tag = from + 1; tag < kFirstTileTag + kTileCount; ++tag)
    if (isWon(tag)) {
      forward(pageOf(tag), tag);
      return;
    }
  if (!isGridShown_) forward(createPage(), kGridTag);
}

// The mirror of swipeForward: from the grid it starts at tag 23 and so opens the last won picture,
// and before the first one it returns to the grid.
void Gallery::swipeBackward() {
  int from = isGridShown_ ? kFirstTileTag + kTileCount : shownTag_;
  for (int tag = from - 1; tag >= kFirstTileTag; --tag)
    if (isWon(tag)) {
      backward(pageOf(tag), tag);
      return;
    }
  if (!isGridShown_) backward(createPage(), kGridTag);
}
