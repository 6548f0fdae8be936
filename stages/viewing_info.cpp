/*
 * Runs a panel of three views, preview, element and pet, arranged as a ring and shown one at a
 * time above a fixed strip with the chosen element and pet. Swipes, strip buttons and stage
 * changes go through setMain, which builds the new view beside the old one and slides both. While
 * they move, incoming_ is set and mode is 2, so swipes and button actions are ignored until
 * endSlide makes the new view current_. Each view node carries its view number as its tag, which
 * the slide, touches and petList rely on.
 */
#include "stages/viewing_info.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/pet_pocket.h"
#include "front/pet_shop_popup_layer.h"
#include "front/shop_layer.h"
#include "front/spin_missile.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/texture.h"
#include "play/balance_data.h"
#include "stages/stages_common.h"

namespace {

constexpr pf::Point kElementMenu{166, 45};
constexpr pf::Point kElementIcon{150, 25};
constexpr pf::Point kPreviewCentre{166, 48};
constexpr pf::Point kPetMenu{97, 45};
constexpr pf::Point kRightPetAt{97, 47};
constexpr float kTouchTop = 318;
constexpr float kTouchBottom = 92;
constexpr float kNoStart = -200;

std::string format(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// The picture of a sprite changes to another file, whole.
void swapPicture(pf::Sprite* s, const std::string& file) {
  pf::Texture* t = pf::TextureCache::shared().add(file);
  if (!s || !t) return;
  s->setTexture(t);
  pf::Size size = t->contentSize();
  s->setTextureRect({0, 0, size.width, size.height});
}

// An empty name removes the tagged sprite, an existing sprite gets the new texture where it
// stands, and a missing one is created at the given point.
void placePicture(pf::Node* node, int tag, const std::string& file, pf::Point at) {
  pf::Sprite* s = static_cast<pf::Sprite*>(node->childByTag(tag));
  if (file.empty()) {
    if (s) node->removeChild(s);
  } else if (s) {
    swapPicture(s, file);
  } else {
    stages::addSprite(node, file, at, 0, tag);
  }
}

}  // namespace

// ---- LevelImg

LevelImg* LevelImg::create(int level) {
  return pf::made<LevelImg>(
      [&](LevelImg& l) { return l.initWithFile("stagesetting_element_lv.png") && l.myInit(level); });
}

bool LevelImg::myInit(int level) {
  level_ = level;
  digits_ = pf::DigitLabel::create(std::to_string(level), "stagesetting_element_number.png", 13, 15, '0');
  if (!digits_) return false;
  digits_->setPosition(20, 0);
  addChild(digits_);
  return true;
}

// ---- tables

std::string ViewingInfo::elementWord(int element) {
  static const char* const kWords[] = {"empty", "life", "fire", "water", "wind", "lightning", "plasma"};
  return element >= 0 && element <= 6 ? kWords[element] : "";
}

ViewingInfo::PreviewPictures ViewingInfo::previewPictures(int chapter, int stage) {
  PreviewPictures p;
  // Chapters 1, 11, 21 and so on have their own first-stage pictures: chapter 11 stage 1 gives
  // c11_1_boss_element.png and c11_1_monster_element.png, while its stage 2 gives
  // c11_boss_element.png.
  bool firstOfCycle = chapter % 10 == 1 && stage == 1;
  p.boss = format(firstOfCycle ? "c%d_1_boss_element.png" : "c%d_boss_element.png", chapter);
  if (chapter == 1) {
    if (stage == 2 || stage == 4 || stage == 5) p.minion = format("c%d_monster_element.png", 1);
  } else if (firstOfCycle) {
    p.minion = format("c%d_1_monster_element.png", chapter);
  } else {
    p.minion = format("c%d_monster_element.png", chapter);
  }
  int t = BalanceData::sharedInstance()->getSecondSubCumberType(chapter, stage);
  // A second minion appears only when its type differs from the chapter: chapter 7 with type 4
  // adds c4_monster_element.png, with type 7 nothing.
  if (chapter != 1 && t != chapter && !firstOfCycle) p.secondMinion = format("c%d_monster_element.png", t);
  return p;
}

int ViewingInfo::petNameKey(int petCode) {
  static const int kKeys[] = {76, 77, 80, 79, 81, 78};
  return petCode >= 0 && petCode <= 5 ? kKeys[petCode] : 0;
}

pf::Sprite* ViewingInfo::getPetDetailSprite(int petCode) {
  const PetShopPopupLayer::PetPicture* p = PetShopPopupLayer::bigPicture(petCode);
  pf::Sprite* s = p ? animatedPet(p->file, p->w, p->h) : nullptr;
  // An empty sprite stands in when the pet has no picture, so addRightPet can position the result
  // without a null check.
  return s ? s : pf::Sprite::create();
}

// Codes count from 1 in threes, -1 fills an empty place and -2 alone marks a row that is not open.
// With 4 pets and 2 open rows, row 0 gives 1, 2, 3, row 1 gives 4, -1, -1 and row 2 gives -2.
std::vector<int> ViewingInfo::rowCodes(int petCount, int openRows, int row) {
  if (row >= openRows) return {-2};
  int n = std::clamp(petCount - 3 * row, 0, 3);
  std::vector<int> codes;
  for (int i = 1; i <= n; ++i) codes.push_back(3 * row + i);
  while (codes.size() < 3) codes.push_back(-1);
  return codes;
}

// ---- the panel

ViewingInfo* ViewingInfo::create(int chapter, int stage) {
  return pf::made<ViewingInfo>([&](ViewingInfo& v) { return v.init() && v.myInit(chapter, stage); });
}

bool ViewingInfo::myInit(int chapter, int stage) {
  mode = 1;
  hub_ = DataStorageHub::sharedInstance();
  chapter_ = chapter;
  stage_ = stage;
  selectedPet_ =
      hub_->getIntegerForKey(kDSH_Key_slotPetCode, hub_->getIntegerForKey(kDSH_Key_lastSelectedPet));
  initRight();
  int first = kViewOffset_preview;
  // The preview opens about half the time; the other half splits one to two, so elements open in
  // about 1 of 6 cases and pets in 1 of 3.
  if (!(lrand48() % 2)) first = lrand48() % 3 == 0 ? kViewOffset_elemental : kViewOffset_pet;
  initMain(first);
  return true;
}

void ViewingInfo::setOwner(pf::Object* owner, pf::SelVoid popupOpen, pf::SelVoid popupClose) {
  owner_ = owner;
  popupOpen_ = popupOpen;
  popupClose_ = popupClose;
}

void ViewingInfo::onEnter() {
  setTouchEnabled(true);
  Layer::onEnter();
}

void ViewingInfo::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, false);
}

bool ViewingInfo::touchBegan(pf::Touch& touch) {
  pf::Point p = touch.location();
  if (mode != 1 || !(p.x > 0 && p.x < 320 && p.y > kTouchBottom && p.y < kTouchTop)) return false;
  touchStart_ = p;
  return true;
}

void ViewingInfo::touchMoved(pf::Touch& touch) {
  // Once a swipe has fired, the start is parked at -200 on both axes, so the rest of the same drag
  // is ignored and one drag turns one view.
  if (touchStart_.x < -100 && touchStart_.y < -100) return;
  if (mode != 1) return;
  float x = touch.location().x;
  int view = current_ ? current_->tag() : viewOffset_;
  if (x > touchStart_.x + kSwipe) {
    touchStart_ = {kNoStart, kNoStart};
    setMain(view == 1 ? 3 : view - 1);
  } else if (x < touchStart_.x - kSwipe) {
    touchStart_ = {kNoStart, kNoStart};
    setMain(view == 3 ? 1 : view + 1);
  }
}

void ViewingInfo::setMain(int view) {
  if (view < kViewOffset_preview || view > kViewOffset_pet) return;
  if (incoming_) {  // a slide runs: a stage change waits for its end
    if (view == kViewOffset_preview) stagePending_ = true;
    return;
  }
  mode = 2;
  // On the ring a distance of 2 is one step the other way: 3 to 1 counts as next and starts at
  // kSlideStart, 1 to 3 counts as previous and starts at -kSlideStart.
  int d = std::abs(viewOffset_ - view);
  bool next = (d == 1 && viewOffset_ < view) || (d == 2 && viewOffset_ > view);
  bool previous = (d == 1 && viewOffset_ > view) || (d == 2 && viewOffset_ < view);
  if (next) {
    startSlide(view, kSlideStart, pf::sel(&ViewingInfo::moveAnimationLeft));
  } else if (previous) {
    startSlide(view, -kSlideStart, pf::sel(&ViewingInfo::moveAnimationRight));
  } else {
    // The asked view is already showing: only the preview is redrawn in place, since the stage may
    // have changed, and mode is released here because no endSlide will do it.
    if (view == kViewOffset_preview) refreshPreview();
    mode = 1;
  }
}

void ViewingInfo::startSlide(int view, float from, pf::SelFloat step) {
  incoming_ = pf::Node::create();
  incoming_->setPosition(from, 0);
  addChild(incoming_, 0, view);
  setMainInner(view, incoming_);
  schedule(step);
}

void ViewingInfo::moveViews(float dx) {
  for (pf::Node* n : {current_, incoming_}) {
    if (!n) continue;
    n->setPositionX(n->position().x + dx);
    // The pet list's clip is set separately from the node's position, so it is moved along on
    // every step; otherwise the list would be cut at its old place.
    if (n->tag() == kViewOffset_pet)
      if (auto* list = static_cast<PetPocket*>(n->childByTag(kPetList))) list->setClipX(n->position().x + 54);
  }
}

void ViewingInfo::moveAnimationLeft(float) {
  // The 0.1 margin absorbs float rounding from the repeated steps, so the slide still ends when
  // the position stops just beside 0.
  if (incoming_->position().x > 0.1f)
    moveViews(-kSlideStep);
  else
    endSlide(pf::sel(&ViewingInfo::moveAnimationLeft));
}

void ViewingInfo::moveAnimationRight(float) {
  if (incoming_->position().x < -0.1f)
    moveViews(kSlideStep);
  else
    endSlide(pf::sel(&ViewingInfo::moveAnimationRight));
}

void ViewingInfo::endSlide(pf::SelFloat step) {
  unschedule(step);
  if (current_) current_->removeFromParent();
  current_ = incoming_;
  // Cleared before the pending setMain below, which would otherwise see a running slide and just
  // set stagePending_ again.
  incoming_ = nullptr;
  mode = 1;
  if (stagePending_) {
    stagePending_ = false;
    setMain(kViewOffset_preview);
  }
}

void ViewingInfo::changeStage(int stage) {
  // Stored before setMain because the preview is built from stage_. During a slide only a flag is
  // set, so several quick changes end in one preview of the latest stage.
  stage_ = stage;
  setMain(kViewOffset_preview);
}

void ViewingInfo::initMain(int view) {
  viewOffset_ = view;
  current_ = pf::Node::create();
  addChild(current_, 0, view);
  setMainInner(view, current_);
}

void ViewingInfo::setMainInner(int view, pf::Node* node) {
  if (view == kViewOffset_preview)
    buildPreview(node);
  else if (view == kViewOffset_elemental)
    buildElemental(node);
  else
    buildPet(node);
}

void ViewingInfo::addEdges(pf::Node* node) {
  if (pf::Sprite* l = stages::addSprite(node, "stagesetting_case_right_little.png", {0, 205}))
    l->setAnchor({0, 0.5f});
  if (pf::Sprite* r = stages::addSprite(node, "stagesetting_case_left_little.png", {320, 205}))
    r->setAnchor({1, 0.5f});
}

void ViewingInfo::buildPreview(pf::Node* node) {
  viewOffset_ = kViewOffset_preview;
  stages::addSprite(node, "stagesetting_preview_case.png", {160, 205});
  addEdges(node);
  PreviewPictures p = previewPictures(chapter_, stage_);
  stages::addSprite(node, p.boss, {160, 200}, 0, kBoss);
  if (!p.minion.empty()) stages::addSprite(node, p.minion, {90, 170}, 0, kMinion);
  storeStage();
  if (!p.secondMinion.empty()) stages::addSprite(node, p.secondMinion, {230, 170}, 0, kSecondMinion);
}

void ViewingInfo::refreshPreview() {
  if (!current_) return;
  PreviewPictures p = previewPictures(chapter_, stage_);
  placePicture(current_, kBoss, p.boss, {160, 200});
  placePicture(current_, kMinion, p.minion, {90, 170});
  storeStage();
  placePicture(current_, kSecondMinion, p.secondMinion, {230, 170});
}

void ViewingInfo::storeStage() {
  // The chapter used for the saved stage comes from SelectedMapData, not from chapter_, so that
  // shared value must already be the panel's chapter when a preview is built or refreshed.
  SelectedMapData* map = SelectedMapData::sharedInstance();
  map->selectedStage = stage_;
  hub_->setIntegerForKey(kDSH_Key_lastSelectedStage, map->selectedChapter, stage_);
}

int ViewingInfo::elementLevel(int element) {
  t_DSH_Key key = static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element);
  int level = hub_->getIntegerForKey(key);
  // Element 0 is usable from the start, so a stored 0 is raised to 1 and saved on first read; the
  // others may return 0, which menuAction does not let the player select.
  if (element == 0 && level == 0) {
    hub_->setIntegerForKey(key, 1);
    level = 1;
  }
  return level;
}

void ViewingInfo::initRight() {
  right_ = pf::Node::create();
  if (pf::Menu* m = stages::imageMenu("stagesetting_info", 1, this, pf::sel(&ViewingInfo::menuAction))) {
    m->setPosition(kElementMenu);
    right_->addChild(m, 1);
  }
  selectedElement_ = hub_->getIntegerForKey(kDSH_Key_lastSelectedElement);
  addElementSlot();
  if (pf::Menu* m = stages::imageMenu("stagesetting_info", 2, this, pf::sel(&ViewingInfo::menuAction))) {
    m->setPosition(kPetMenu);
    right_->addChild(m, 1);
  }
  selectedPet_ =
      hub_->getIntegerForKey(kDSH_Key_slotPetCode, hub_->getIntegerForKey(kDSH_Key_lastSelectedPet));
  addRightPet();
  addChild(right_, 0);
}

void ViewingInfo::addElementSlot() {
  right_->removeChildByTag(kRightIcon);
  right_->removeChildByTag(kRightPreview);
  std::string word = elementWord(selectedElement_);
  if (word.empty()) return;  // a stored code outside the table shows no element
  int level = elementLevel(selectedElement_);
  if (pf::Sprite* icon = stages::addSprite(right_, "s_stagesetting_elementselect_" + word + ".png",
                                           kElementIcon, 2, kRightIcon)) {
    if (LevelImg* badge = LevelImg::create(level)) {
      pf::Size s = icon->contentSize();
      badge->setPosition(s.width / 2 + 15, s.height / 2);
      icon->addChild(badge);
    }
  }
  // Codes 0 to 3 use the basic missile and 4 to 6 the upgrade one. The cast gives both branches
  // one pointer type, which the conditional needs.
  pf::Node* preview =
      selectedElement_ <= 3
          ? static_cast<pf::Node*>(SpinBasicMissile::create(word, level, kPreviewCentre, kPanelRadiusBasic))
          : SpinUpgradeMissile::create(word, level, kPreviewCentre, kPanelRadiusUpgrade);
  if (preview) right_->addChild(preview, 2, kRightPreview);
}

void ViewingInfo::addRightPet() {
  right_->removeChildByTag(kRightPet);
  pf::Sprite* pet = getPetDetailSprite(selectedPet_);
  pet->setPosition(kRightPetAt);
  right_->addChild(pet, 2, kRightPet);
}

void ViewingInfo::menuAction(pf::Object* sender) {
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  if (mode != 1) return;
  int tag = static_cast<pf::Node*>(sender)->tag();
  if (tag == 1) {
    if (viewOffset_ == kViewOffset_elemental)
      showPopup(selectedElement_);
    else
      setMain(kViewOffset_elemental);
  } else if (tag == 2) {
    if (viewOffset_ != kViewOffset_pet) setMain(kViewOffset_pet);
  } else if (tag >= 3 && tag <= 9) {
    // Tags 3 to 9 stand for elements 0 to 6, so tag 5 is element 2. Tapping the chosen element or
    // a locked one opens its popup; otherwise the tap selects it, saves the choice and redraws the
    // slot.
    int t = tag - 3;
    int level = hub_->getIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + t));
    if (t == selectedElement_ || (t > 0 && level < 1)) {
      showPopup(t);
    } else {
      selectedElement_ = t;
      hub_->setIntegerForKey(kDSH_Key_lastSelectedElement, t);
      addElementSlot();
    }
  } else if (tag == kBuyItem) {
    addChild(PetShopPopupLayer::create(kPSPL_buyEgg, this, pf::sel(&ViewingInfo::buyPet),
                                       pf::sel(&ViewingInfo::goShop)));
  } else if (tag == kDelItem) {
    addChild(PetShopPopupLayer::create(kPSPL_deletePet, this, pf::sel(&ViewingInfo::delPet),
                                       pf::sel(&ViewingInfo::goShop)));
  }
}

void ViewingInfo::goShop() {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  pf::Object* target = state->openShopTarget;
  OpenShopSelector open = state->openShopSelector;
  // Both halves of the stored callback are needed, as calling through a null object or member
  // pointer is undefined; with either missing the request is dropped.
  if (target && open) (target->*open)(kShopCode_gold);
}

// Null unless the pet view is current; while that view slides in, current_ is still the old one,
// so its list is reachable only after endSlide.
PetPocket* ViewingInfo::petList() const {
  return current_ && current_->tag() == kViewOffset_pet
             ? static_cast<PetPocket*>(current_->childByTag(kPetList))
             : nullptr;
}
