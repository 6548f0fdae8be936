/*
 * Runs one popup for three deals: opening a row of slots, buying an egg, deleting the selected
 * pet. myInit dresses the shared case by kind, and menuAction carries out the deal on OK. Opening
 * and deleting report to the owner and close at once. An egg is paid for and stored first; then
 * EggBar fills, buyActionFinal bursts the egg, buyActionEnd brings OK back, and a second OK
 * reports and closes. Too little gold leads to an alert whose answer arrives in alertAction.
 */
#include "front/pet_shop_popup_layer.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/clipping.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"

namespace {

constexpr int kShortOfGoldTag = 1;
constexpr int kSlotsPerRow = 3;
constexpr const char* kBuySound = "sound_pet_buy.wav";

pf::Sprite* addSprite(pf::Node* parent, const char* file, pf::Point at, int z = 0,
                      int tag = pf::Node::kNoTag) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s, z, tag);
  return s;
}

pf::Menu* buttonMenu(const char* word, int tag, pf::Object* target) {
  // The word selects both pictures: "ok" gives petshop_popup_ok_normal.png and
  // petshop_popup_ok_selected.png.
  std::string base = std::string("petshop_popup_") + word;
  pf::ImageItem* item = pf::ImageItem::create(base + "_normal.png", base + "_selected.png", target,
                                              pf::sel(&PetShopPopupLayer::menuAction));
  if (!item) return nullptr;
  // This tag sits on the item, which is the sender menuAction sees. The menu around it gets a
  // separate tag when added to the case.
  item->setTag(tag);
  return pf::Menu::create(item);
}

pf::TrueTypeLabel* caption(const std::string& text) {
  pf::TrueTypeLabel* l = pf::TrueTypeLabel::create(text, RaziDodeData::getFont(), 30, {0, 0},
                                                   pf::HAlign::Center, pf::VAlign::Center);
  if (l) l->setAnchor({0.5f, 0.5f});
  return l;
}

void addPrice(pf::Node* parent, const char* price) {
  if (pf::BitmapLabel* l =
          pf::BitmapLabel::create(price, "pet_shop.fnt", pf::kAutoWidth, pf::HAlign::Right)) {
    // Anchored at its right edge, so prices of different length end at the same x.
    l->setAnchor({1, 0.5f});
    l->setPosition(180, 165);
    parent->addChild(l);
  }
}

pf::RepeatForever* framesForever(const char* file, const std::vector<pf::Rect>& rects) {
  pf::Animation* a = pf::Animation::fromRects(file, rects, 0.1f);
  return a ? pf::RepeatForever::create(pf::FrameAnimation::create(a)) : nullptr;
}

}  // namespace

pf::Sprite* animatedPet(const char* file, float w, float h) {
  pf::Sprite* s = pf::Sprite::create(file, {0, 0, w, h});
  if (!s) return nullptr;
  // The frames stand side by side in the file: for a width of 15 they begin at 0, 15 and 30.
  if (pf::RepeatForever* r = framesForever(file, {{0, 0, w, h}, {w, 0, w, h}, {2 * w, 0, w, h}}))
    s->runAction(r);
  return s;
}

EggBar* EggBar::create() {
  return pf::made<EggBar>(
      [](EggBar& b) { return b.initWithFile("petshop_popup_eggbar_bar.png") && b.myInit(); });
}

bool EggBar::myInit() {
  // The visible strip in screen points, not relative to the bar's parent, so it does not follow if
  // the popup is placed elsewhere. It begins 5 wide.
  clip_ = {72, 101, 5, 14};
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  pixelScale_ = pf::Director::shared()->contentScaleFactor() * hub->screenScale;
  offset_ = hub->letterboxOffset;
  frames_ = 0;
  return true;
}

void EggBar::start(pf::Sprite* shaker, pf::Object* owner, pf::SelVoid callback) {
  // The pointer is kept as given and may be null; otherwise the sprite must live until the bar has
  // finished. In buyEgg both hang on the same case.
  shaker_ = shaker;
  done_ = {owner, callback};
  schedule(pf::sel(&EggBar::myAction));
}

void EggBar::myAction(float) {
  ++frames_;
  // The strip's right edge and the shaker advance by the same 2 points, which keeps the shaker at
  // the end of the filled part. After 10 steps the strip is 25 wide.
  clip_.size.width += 2;
  if (shaker_) shaker_->setPositionX(shaker_->position().x + 2);
  if (frames_ > kLastFrame) {
    AudioEngine::sharedInstance()->stopLoopEffect(kBuySound);
    // Unscheduled before the callback, so done_ runs once per start.
    unschedule(pf::sel(&EggBar::myAction));
    done_();
  }
}

// The bar's picture is complete from the beginning; widening the scissor rectangle uncovers it
// from left to right.
void EggBar::visit(pf::Renderer& r) {
  float s = pixelScale_;
  pf::ScissorScope clip(r, static_cast<int>(std::floor(clip_.origin.x * s + offset_.width)),
                        static_cast<int>(std::floor(clip_.origin.y * s + offset_.height)),
                        static_cast<int>(std::ceil(clip_.size.width * s)),
                        static_cast<int>(std::ceil(clip_.size.height * s)));
  pf::Sprite::visit(r);
}

const PetShopPopupLayer::PetPicture* PetShopPopupLayer::bigPicture(int petCode) {
  // Ordered by pet code like the table in PP_CellInCell::smallPicture; a new pet needs a row in
  // both, and the range check below widened.
  static const PetPicture kPictures[] = {
      {"pet_empty_ladybug_big.png", 30, 27},   {"pet_attack_genie_big.png", 29, 40},
      {"pet_silence_pierrot_big.png", 29, 40}, {"pet_fast_fairy_big.png", 40, 35},
      {"pet_slow_mud_big.png", 31, 27},        {"pet_gold_bird_big.png", 35, 32},
  };
  return petCode >= 0 && petCode <= 5 ? &kPictures[petCode] : nullptr;
}

int PetShopPopupLayer::nameKey(int petCode) {
  switch (petCode) {
    case 1:
      return kMyLocalKey_petAttack;
    case 2:
      return kMyLocalKey_petSilence;
    case 3:
      return kMyLocalKey_petFast;
    case 4:
      return kMyLocalKey_petSlow;
    case 5:
      return kMyLocalKey_petGold;
    default:
      // Code 0 has no name key here. The reveal does not need one, as buyEgg draws from 1 to 5.
      return 0;
  }
}

PetShopPopupLayer* PetShopPopupLayer::create(int kind, pf::Object* owner, pf::SelVoid ok,
                                             pf::SelVoid goShop) {
  return pf::made<PetShopPopupLayer>(
      [&](PetShopPopupLayer& p) { return p.init() && p.myInit(kind, owner, ok, goShop); });
}

PetShopPopupLayer::~PetShopPopupLayer() {
  // An alert may still be open with this popup as its target, and its answer must not reach a
  // destroyed object.
  AlertEngine::sharedInstance()->removeTarget(this);
}

bool PetShopPopupLayer::myInit(int kind, pf::Object* owner, pf::SelVoid ok, pf::SelVoid goShop) {
  // Tested as a range, so kPSPL_addSlot must stay the lowest kind and kPSPL_deletePet the highest.
  if (kind < kPSPL_addSlot || kind > kPSPL_deletePet) return false;
  setTouchEnabled(true);
  eggBought_ = false;
  kind_ = kind;
  ok_ = {owner, ok};
  goShop_ = {owner, goShop};
  case_ = pf::Sprite::create("petshop_popup_case.png");
  if (!case_) return false;
  case_->setPosition(160, 215);
  addChild(case_);
  okMenu_ = buttonMenu("ok", kOkTag, this);
  cancelMenu_ = buttonMenu("cancel", kCancelTag, this);
  // The touch handlers use both menus without a null check, so a popup lacking either must not
  // come into being.
  if (!okMenu_ || !cancelMenu_) return false;
  case_->addChild(okMenu_, 0, kOkMenu);
  case_->addChild(cancelMenu_, 0, kCancelMenu);
  // Deleting swaps the buttons: OK goes to the left at 73 and Cancel to the right at 189.
  bool swapped = kind_ == kPSPL_deletePet;
  okMenu_->setPosition(swapped ? 73 : 189, 46);
  cancelMenu_->setPosition(swapped ? 189 : 73, 46);
  if (kind_ == kPSPL_addSlot) {
    addSprite(case_, "petshop_popup_addslot.png", {131, 218});
    // Display text alone. The amount charged comes from kSlotPrice, as that of the egg comes from
    // kEggPrice, so text and constant have to be changed together.
    addPrice(case_, "20000");
    if (pf::TrueTypeLabel* l = caption("Add slot X 3")) {
      l->setPosition(131, 114);
      case_->addChild(l, 0, kCaption);
    }
  } else if (kind_ == kPSPL_buyEgg) {
    // Z order 2 keeps the egg in front of the cover (0) and of the hatched pet (1), both added
    // later. buyEgg and buyActionFinal find it by its tag.
    addSprite(case_, "petshop_popup_petegg.png", {131, 218}, 2, kEgg);
    addPrice(case_, "15000");
    if (pf::TrueTypeLabel* l = caption("Buy pet")) {
      l->setPosition(131, 114);
      case_->addChild(l, 0, kCaption);
    }
  } else {
    addSprite(case_, "petshop_popup_cover.png", {131, 169});
    if (pf::TrueTypeLabel* l = caption("Delete pet")) {
      l->setPosition(131, 114);
      case_->addChild(l, 0, kCaption);
    }
    addDelPetIndex(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedPet));
  }
  // Blocks menuAction during the growth; the sequence ends it through endPopAnimation.
  isPopAnimating = true;
  setScale(0.1f);
  runAction(
      pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                            pf::CallMember::create(this, pf::sel(&PetShopPopupLayer::endPopAnimation))}));
  return true;
}

void PetShopPopupLayer::endPopAnimation() {
  PopupAnimationBase::endPopAnimation();
}

void PetShopPopupLayer::addDelPetIndex(int slot) {
  const PetPicture* pic =
      bigPicture(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_slotPetCode, slot));
  // A code without a picture shows just the delete sign, which is added in either case.
  if (pic) {
    if (pf::Sprite* pet = animatedPet(pic->file, pic->w, pic->h)) {
      pet->setPosition(131, 206);
      case_->addChild(pet, 0, kPet);
    }
  }
  addSprite(case_, "petshop_popup_delpet.png", {131, 206});
}

void PetShopPopupLayer::shortOfGold() {
  MyLocal* t = MyLocal::sharedInstance();
  // The tag comes back in alertAction, which uses it to recognise this question.
  AlertEngine::sharedInstance()->addDoubleAlert(
      "Error", t->getLocalForKey(kMyLocalKey_notEnoughGold) + t->getLocalForKey(kMyLocalKey_goToStore),
      "Cancel", "Ok", kShortOfGoldTag, this, static_cast<AlertSelector>(&PetShopPopupLayer::alertAction));
}

void PetShopPopupLayer::menuAction(pf::Object* sender) {
  if (isPopAnimating) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  auto* item = dynamic_cast<pf::Node*>(sender);
  int tag = item ? item->tag() : 0;
  if (tag == kCancelTag) {
    startPopdownAnimation();
    return;
  }
  if (tag != kOkTag) return;
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  if (kind_ == kPSPL_addSlot) {
    int gold = hub->getIntegerForKey(kDSH_Key_savedGold);
    if (gold < kSlotPrice) {
      shortOfGold();
      return;
    }
    {
      // The owner opens the row: gold and row count in one write.
      DataStorageHub::Batch batch(hub);
      // Gold is set before the owner is called, so ok_ runs with the price already deducted.
      RaziDodeData::sharedInstance()->setGold(gold - kSlotPrice);
      ok_();
    }
    startPopdownAnimation();
  } else if (kind_ == kPSPL_buyEgg) {
    // The egg was paid for by an earlier OK, so this one just reports and closes.
    if (eggBought_) {
      ok_();
      startPopdownAnimation();
    } else {
      // The popup stays open whatever the result: on success for the animation, on refusal so the
      // player can still cancel.
      buyEgg();
    }
  } else if (deletePet()) {
    ok_();
    startPopdownAnimation();
  }
}

bool PetShopPopupLayer::buyEgg() {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  int gold = hub->getIntegerForKey(kDSH_Key_savedGold);
  if (gold < kEggPrice) {
    shortOfGold();
    return false;
  }
  int pets = hub->getIntegerForKey(kDSH_Key_petCount);
  // openSlotCount counts rows of three: with 2 open rows a sixth pet is still sold, a seventh is
  // not.
  if (pets >= hub->getIntegerForKey(kDSH_Key_openSlotCount) * kSlotsPerRow) {
    pf::log("PetShopPopupLayer: every opened slot holds a pet, no egg sold");
    return false;
  }
  // Remainders 0 to 4 become codes 1 to 5, so code 0 is never drawn.
  drawnPet_ = static_cast<int>(lrand48() % 5) + 1;
  // Pets fill the slots from 1 upwards without gaps, which deletePet preserves, so the next free
  // slot is the count plus one.
  int slot = pets + 1;
  {
    // Price, count, pet and selection belong together in one batch. The block closes it before the
    // animation begins, so the purchase does not depend on the animation finishing.
    DataStorageHub::Batch batch(hub);
    RaziDodeData::sharedInstance()->setGold(gold - kEggPrice);
    hub->setIntegerForKey(kDSH_Key_petCount, slot);
    hub->setIntegerForKey(kDSH_Key_slotPetCode, slot, drawnPet_);
    hub->setIntegerForKey(kDSH_Key_lastSelectedPet, slot);
  }
  eggBought_ = true;

  addSprite(case_, "petshop_popup_cover.png", {131, 169});
  // Both buttons vanish while the egg hatches. buyActionEnd shows OK again; Cancel stays hidden,
  // as the purchase is done.
  okMenu_->setVisible(false);
  cancelMenu_->setVisible(false);
  if (pf::Node* egg = case_->childByTag(kEgg)) {
    if (pf::RepeatForever* r = framesForever("petshop_popup_petegg_shake.png",
                                             {{0, 0, 52, 54}, {52, 0, 52, 54}, {104, 0, 52, 54}}))
      egg->runAction(r);
  }
  addSprite(case_, "petshop_popup_eggbar_back.png", {131, 46}, 0, kBarBack);
  EggBar* bar = EggBar::create();
  if (bar) {
    bar->setPosition(131, 46);
    case_->addChild(bar, 0, kBar);
  }
  pf::Sprite* shaker = pf::Sprite::create("petshop_popup_eggbar_shake.png", {0, 0, 18, 19});
  if (shaker) {
    shaker->setPosition(48, 46);
    case_->addChild(shaker, 0, kShaker);
    if (pf::RepeatForever* r = framesForever("petshop_popup_eggbar_shake.png",
                                             {{0, 0, 18, 19}, {18, 0, 18, 19}, {36, 0, 18, 19}}))
      shaker->runAction(r);
  }
  // Played as a loop; EggBar::myAction stops it when the bar is full.
  AudioEngine::sharedInstance()->playEffect(kBuySound, true);
  if (bar)
    bar->start(shaker, this, pf::sel(&PetShopPopupLayer::buyActionFinal));
  else
    buyActionFinal();
  return true;
}

bool PetShopPopupLayer::deletePet() {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  int s = hub->getIntegerForKey(kDSH_Key_lastSelectedPet);
  int n = hub->getIntegerForKey(kDSH_Key_petCount);
  // Slot 1 holds the ladybug, and a selection outside the filled slots names no pet.
  if (s < 2 || s > n) {
    pf::log("PetShopPopupLayer: slot %d of %d pets cannot be deleted", s, n);
    return false;
  }
  DataStorageHub::Batch batch(hub);
  // Closes the gap by moving later pets down one slot. With codes 0, 3, 5, 2 and slot 2 deleted,
  // slots 2 and 3 become 5 and 2, and the count drops to 3. Slot 4 keeps its old code but lies
  // beyond the count.
  for (int i = s; i < n; ++i)
    hub->setIntegerForKey(kDSH_Key_slotPetCode, i, hub->getIntegerForKey(kDSH_Key_slotPetCode, i + 1));
  hub->setIntegerForKey(kDSH_Key_petCount, n - 1);
  // Selects the pet before the deleted one; deleting slot 2 selects slot 1.
  hub->setIntegerForKey(kDSH_Key_lastSelectedPet, std::max(1, s - 1));
  return true;
}

void PetShopPopupLayer::buyActionFinal() {
  AudioEngine::sharedInstance()->playEffect("sound_pet_buy_end.wav");
  pf::Node* egg = case_->childByTag(kEgg);
  pf::Point eggAt{131, 218};
  if (egg) {
    eggAt = egg->position();
    // Ends the endless shaking so that it does not compete with the burst for the egg's picture.
    egg->stopAllActions();
    pf::Animation* burst = pf::Animation::fromRects(
        "petshop_popup_petegg_bomb.png",
        {{0, 0, 128, 90}, {128, 0, 128, 90}, {0, 90, 128, 90}, {128, 90, 128, 90}}, 0.1f);
    std::vector<pf::TimedAction*> steps;
    // With the burst, buyActionEnd comes after about 1.4 s: four frames of 0.1 s and a fade of 1
    // s. Without it the fade and the call still run.
    if (burst) steps.push_back(pf::FrameAnimation::create(burst));
    steps.push_back(pf::FadeOut::create(1.0f));
    steps.push_back(pf::CallMember::create(this, pf::sel(&PetShopPopupLayer::buyActionEnd)));
    egg->runAction(pf::Sequence::create(steps));
  }
  for (int tag : {kBarBack, kBar, kShaker})
    if (pf::Node* n = case_->childByTag(tag)) n->runAction(pf::FadeOut::create(1.0f));
  if (const PetPicture* pic = bigPicture(drawnPet_)) {
    if (pf::Sprite* pet = animatedPet(pic->file, pic->w, pic->h)) {
      pet->setPosition(eggAt);
      // Behind the egg at z order 1, so the pet appears as the egg fades.
      case_->addChild(pet, 1, kPet);
    }
  }
  // The call normally sits at the end of the egg's sequence; with no egg it must be made here or
  // OK would stay hidden.
  if (!egg) buyActionEnd();
}

void PetShopPopupLayer::buyActionEnd() {
  if (auto* l = dynamic_cast<pf::TrueTypeLabel*>(case_->childByTag(kCaption)))
    l->setString(MyLocal::sharedInstance()->getLocalForKey(nameKey(drawnPet_)));
  // OK now stands alone, so it moves to the middle, where the bar was.
  okMenu_->setPosition(131, 46);
  okMenu_->setVisible(true);
}

void PetShopPopupLayer::alertAction(int tag, int button) {
  // Any answer but button 1 leaves the popup open and unchanged.
  if (tag != kShortOfGoldTag || button != 1) return;
  goShop_();
  startPopdownAnimation();
}

void PetShopPopupLayer::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}

void PetShopPopupLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

pf::Menu* PetShopPopupLayer::touchedMenu() const {
  // touched_ holds 0 for no button, 1 for OK and 2 for Cancel.
  return touched_ == 1 ? okMenu_ : touched_ == 2 ? cancelMenu_ : nullptr;
}

bool PetShopPopupLayer::touchBegan(pf::Touch& touch) {
  touched_ = 0;
  // Cancel is asked just when OK refused, so one touch never drives both menus. The touch is
  // claimed even if neither takes it.
  if (okMenu_->touchBegan(touch))
    touched_ = 1;
  else if (cancelMenu_->touchBegan(touch))
    touched_ = 2;
  return true;
}

void PetShopPopupLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = touchedMenu()) m->touchMoved(touch);
}

void PetShopPopupLayer::touchEnded(pf::Touch& touch) {
  pf::Menu* m = touchedMenu();
  // Cleared before the menu is told, since its action may run inside that call and begin closing
  // the popup.
  touched_ = 0;
  if (m) m->touchEnded(touch);
}

void PetShopPopupLayer::touchCancelled(pf::Touch& touch) {
  pf::Menu* m = touchedMenu();
  touched_ = 0;
  if (m) m->touchCancelled(touch);
}
