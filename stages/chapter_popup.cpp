/*
 * Builds the popup of one chapter and carries out its buttons. myInit reads whether the chapter is
 * open and puts either the opened or the locked form on the same body, close button and boss case.
 * Both forms fill the same two members, the action menu and the info panel, so unlocking can take
 * one form away and add the other. The layer claims touches and hands them to the menu that
 * accepted the beginning; a completed press comes back as menuAction, which acts by tag.
 */
#include "stages/chapter_popup.h"

#include <string>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "stages/stage_setting.h"

namespace {

constexpr const char* kClick = "sound_buttonClick_Low.m4a";
constexpr const char* kNumberFont = "etc_font.fnt";

// Gives null and adds nothing when the picture cannot be made; the caller decides whether it can
// go on without it.
pf::Sprite* addSprite(pf::Node* parent, const std::string& file, pf::Point at) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

pf::BitmapLabel* addNumber(pf::Node* parent, int value, const char* font, pf::Point at) {
  pf::BitmapLabel* l = pf::BitmapLabel::create(std::to_string(value), font);
  if (!l) return nullptr;
  l->setPosition(at);
  parent->addChild(l);
  return l;
}

// Each button gets a menu of its own, because touches are forwarded menu by menu. The tag goes on
// the item, which menuAction receives as its sender.
pf::Menu* addButton(pf::Node* parent, const char* normal, const char* selected, int tag, pf::Object* target,
                    pf::SelObj fn, pf::Point at) {
  pf::ImageItem* item = pf::ImageItem::create(normal, selected, target, fn);
  if (!item) return nullptr;
  item->setTag(tag);
  pf::Menu* menu = pf::Menu::create(item);
  menu->setPosition(at);
  parent->addChild(menu);
  return menu;
}

}  // namespace

ChapterPopup* ChapterPopup::create(int chapter, pf::Object* okTarget, pf::SelVoid okSelector) {
  return pf::made<ChapterPopup>(
      [&](ChapterPopup& p) { return p.init() && p.myInit(chapter, okTarget, okSelector); });
}

ChapterPopup::~ChapterPopup() {
  // The dialog raised by unlock() names this popup as its target, so it must be cut loose before
  // the popup is gone.
  AlertEngine::sharedInstance()->removeTarget(this);
}

bool ChapterPopup::myInit(int chapter, pf::Object* okTarget, pf::SelVoid okSelector) {
  ok_ = {okTarget, okSelector};
  chapter_ = chapter;
  touchedMenu_ = 0;
  hub_ = DataStorageHub::sharedInstance();

  body_ = addSprite(this, "chapter_popup_body.png", {160, 250});
  if (!body_) return false;
  closeMenu_ = addButton(body_, "chapter_popup_close.png", "chapter_popup_close.png", kClose, this,
                         pf::sel(&ChapterPopup::menuAction), {209, 172});
  // The place within the difficulty, then the difficulty: chapter 14 gives (14 - 1) % 10 + 1 = 4
  // and (14 - 1) / 10 + 1 = 2.
  addNumber(body_, (chapter - 1) % 10 + 1, kNumberFont, {125, 170});
  addNumber(body_, (chapter - 1) / 10 + 1, kNumberFont, {160, 170});
  // Its place depends on the form, so the branches below set it.
  bossCase_ = addSprite(body_, "chapter_popup_boss_case.png", {});

  // Chapter 1 is open from the start without a stored flag.
  bool opened = chapter == 1 || hub_->getBoolForKey(kDSH_Key_chapterOpened, chapter);
  if (opened) {
    if (bossCase_) bossCase_->setPosition(112, 108);
    addBoss();
    addOkForm("small_yellow_font.fnt");
  } else {
    if (bossCase_) bossCase_->setPosition(60, 108);
    addBoss();
    addLockedForm();
  }

  setScale(0.1f);
  isAnimating_ = true;
  runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.1f, 1.0f), pf::CallMember::create(this, pf::sel(&ChapterPopup::endAnimation))}));
  setTouchEnabled(true);
  return true;
}

void ChapterPopup::addBoss() {
  // The boss is a child of the case, so without the case there is nothing to hang it on and the
  // popup goes on without a boss.
  if (!bossCase_) return;
  pf::Size cs = bossCase_->contentSize();
  pf::Sprite* boss =
      addSprite(bossCase_, "chapter" + std::to_string(chapter_) + "_boss.png", {cs.width / 2, cs.height / 2});
  // For chapters 10 and 20 the remainder is 9 and the ring follows; chapter 14 gives 3 and stops
  // here.
  if (!boss || (chapter_ - 1) % 10 != 9) return;
  // The last chapter of each difficulty rings its boss with ten turned copies of the outside picture.
  pf::Size bs = boss->contentSize();
  // Copy i is turned by 36 * i degrees, from 0 to 324, so the ten copies close the circle.
  for (int i = 0; i < 10; ++i) {
    if (pf::Sprite* ring = addSprite(boss, "chapter" + std::to_string(chapter_) + "_boss_outside.png",
                                     {bs.width / 2, bs.height / 2}))
      ring->setRotation(36.0f * float(i));
  }
}

// Used when an open chapter is shown and again by unlock() after payment; the two calls differ
// only in the star font.
void ChapterPopup::addOkForm(const char* starFont) {
  actionMenu_ = addButton(body_, "chapter_popup_ok_normal.png", "chapter_popup_ok_selected.png", kOk, this,
                          pf::sel(&ChapterPopup::menuAction), {164, 40});
  infoPanel_ = addSprite(body_, "chapter_popup_star_score.png", {57, 40});
  if (!infoPanel_) return;
  int stars = 0, score = 0;
  // Both totals run over the five stages of the chapter, from the values stored per stage.
  for (int stage = 1; stage <= 5; ++stage) {
    stars += hub_->getIntegerForKey(kDSH_Key_stageRank, chapter_, stage);
    score += hub_->getIntegerForKey(kDSH_Key_stageHighScore, chapter_, stage);
  }
  addNumber(infoPanel_, stars, starFont, {41, 29});
  addNumber(infoPanel_, score, kNumberFont, {50, 12});
}

void ChapterPopup::addLockedForm() {
  actionMenu_ = addButton(body_, "chapter_popup_unlock_normal.png", "chapter_popup_unlock_selected.png",
                          kUnlock, this, pf::sel(&ChapterPopup::menuAction), {164, 40});
  infoPanel_ = addSprite(body_, "chapter_popup_unlock_price.png", {57, 40});
  if (!infoPanel_) return;
  // Chapter 11 costs 11 * 2000 - 20000 = 2000 gold, chapter 20 costs 20000.
  addNumber(infoPanel_, unlockPrice(chapter_), kNumberFont, {50, 12});
  if (pf::TrueTypeLabel* notice = pf::TrueTypeLabel::create(
          MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_shieldDisappear), RaziDodeData::getFont(), 15,
          {100, 100}, pf::HAlign::Left, pf::VAlign::Center)) {
    notice->setColor({0, 0, 0});
    notice->setPosition(155, 90);
    infoPanel_->addChild(notice);
  }
  // The gold display hangs on the price panel, so removing that panel in unlock() takes the
  // display and the notice away with it.
  if (pf::Sprite* icon = addSprite(infoPanel_, "maingame_gold.png", {-40, 240})) {
    if (pf::BitmapLabel* gold =
            pf::BitmapLabel::create(std::to_string(hub_->getIntegerForKey(kDSH_Key_savedGold)), kNumberFont,
                                    pf::kAutoWidth, pf::HAlign::Left)) {
      // Anchored at its left edge, so a longer number grows to the right, away from the icon.
      gold->setAnchor({0, 0.5f});
      gold->setPosition(17, 8);
      icon->addChild(gold);
    }
  }
}

void ChapterPopup::endAnimation() {
  isAnimating_ = false;
}

// Nothing follows the dialog about missing gold; the method is there because the alert takes a
// target and a selector.
void ChapterPopup::alertAction(int, int) {}

void ChapterPopup::menuAction(pf::Object* sender) {
  if (isAnimating_) return;
  AudioEngine::sharedInstance()->playEffect(kClick);
  switch (static_cast<pf::Node*>(sender)->tag()) {
    case kClose:
      // This may drop the scene's last reference to the popup; the one held by the touch method
      // keeps it alive until the touch is passed on.
      removeFromParent(true);
      break;
    case kOk: {
      // The owner is told first, then the choice is stored, and the scene is replaced last, so the
      // next one finds the chapter already set.
      ok_();
      SelectedMapData* selected = SelectedMapData::sharedInstance();
      selected->selectedChapter = chapter_;
      selected->hub->setIntegerForKey(kDSH_Key_lastSelectedChapter, chapter_);
      pf::Director::shared()->replaceScene(StageSetting::scene());
      break;
    }
    case kUnlock:
      unlock();
      break;
    default:
      break;
  }
}

void ChapterPopup::unlock() {
  // Read from the store at the press, not taken from the label, which dates from when the form was
  // built.
  int gold = hub_->getIntegerForKey(kDSH_Key_savedGold);
  int price = unlockPrice(chapter_);
  // Having exactly the price is enough: 2000 gold at chapter 11 pays and leaves 0.
  if (gold < price) {
    AlertEngine::sharedInstance()->addSingleAlert(
        "error", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_notEnoughGold), "Ok", 1, this,
        static_cast<AlertSelector>(&ChapterPopup::alertAction));
    return;
  }
  RaziDodeData::sharedInstance()->setGold(gold - price);
  hub_->setBoolForKey(kDSH_Key_chapterOpened, chapter_, true);
  // The removed nodes may be destroyed here, so both members are nulled before addOkForm fills
  // them again.
  if (actionMenu_) body_->removeChild(actionMenu_);
  if (infoPanel_) body_->removeChild(infoPanel_);
  actionMenu_ = nullptr;
  infoPanel_ = nullptr;
  if (bossCase_) bossCase_->setPosition(112, 108);
  addOkForm(kNumberFont);
}

void ChapterPopup::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool ChapterPopup::touchBegan(pf::Touch& touch) {
  pf::Ref<ChapterPopup> keep(this);
  // If neither menu accepts, touchedMenu_ keeps the 0 left by the last end or cancel, and the
  // touch is swallowed without effect.
  if (closeMenu_ && closeMenu_->touchBegan(touch))
    touchedMenu_ = 1;
  else if (actionMenu_ && actionMenu_->touchBegan(touch))
    touchedMenu_ = 2;
  return true;
}

void ChapterPopup::touchMoved(pf::Touch& touch) {
  pf::Ref<ChapterPopup> keep(this);
  if (touchedMenu_ == 1 && closeMenu_)
    closeMenu_->touchMoved(touch);
  else if (touchedMenu_ == 2 && actionMenu_)
    actionMenu_->touchMoved(touch);
}

void ChapterPopup::touchEnded(pf::Touch& touch) {
  // A button may close the popup or swap its own menu while the touch is passed on.
  pf::Ref<ChapterPopup> keep(this);
  if (touchedMenu_ == 1 && closeMenu_)
    closeMenu_->touchEnded(touch);
  else if (touchedMenu_ == 2 && actionMenu_)
    actionMenu_->touchEnded(touch);
  // Still a valid write after the close button has run, because keep holds the popup until the
  // method returns.
  touchedMenu_ = 0;
}

void ChapterPopup::touchCancelled(pf::Touch& touch) {
  pf::Ref<ChapterPopup> keep(this);
  if (touchedMenu_ == 1 && closeMenu_)
    closeMenu_->touchCancelled(touch);
  else if (touchedMenu_ == 2 && actionMenu_)
    actionMenu_->touchCancelled(touch);
  touchedMenu_ = 0;
}
