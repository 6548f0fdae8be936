// View 3 of the stage info panel: the selected pet, the pet list and the buy, mix and delete
// buttons, with the pet popup's callbacks.
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "front/pet_pocket.h"
#include "front/pet_shop_popup_layer.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "stages/stages_common.h"
#include "stages/viewing_info.h"

// Reads the selected slot from the save and then the pet code stored for that slot. setRecentPet
// runs before the buttons are made because it sets selectedPet_, which decides whether delete is
// shown.
void ViewingInfo::buildPet(pf::Node* node) {
  viewOffset_ = kViewOffset_pet;
  stages::addSprite(node, "stagesetting_petshop_case.png", {160, 205});
  addEdges(node);
  setRecentPet(hub_->getIntegerForKey(kDSH_Key_slotPetCode, hub_->getIntegerForKey(kDSH_Key_lastSelectedPet)),
               node);
  if (PetPocket* list = PetPocket::create()) {
    node->addChild(list, 0, kPetList);
    list->myInit(54, 108, 131, 110, this, static_cast<PetRowFactory>(&ViewingInfo::createPetPocketCell));
    // Loads one row more than there are open slots, as every later reload of the list does.
    list->loadTable(hub_->getIntegerForKey(kDSH_Key_openSlotCount) + 1);
  }
  const struct {
    const char* stem;
    int item, menu, y;
  } buttons[] = {
      {"stagesetting_petshop_buy", kBuyItem, kBuyMenu, 202},
      {"stagesetting_petshop_mix_gray", kMixItem, kMixMenu, 162},
      {"stagesetting_petshop_del", kDelItem, kDelMenu, 122},
  };
  for (const auto& b : buttons) {
    pf::Menu* m = stages::imageMenu(b.stem, b.item, this, pf::sel(&ViewingInfo::menuAction));
    // A button whose pictures fail is left out, so the lookups by tag below must allow for null.
    if (!m) continue;
    m->setPosition(235, static_cast<float>(b.y));
    node->addChild(m, 0, b.menu);
  }
  if (auto* mix = static_cast<pf::Menu*>(node->childByTag(kMixMenu))) mix->setEnabled(false);
  if (pf::Node* del = node->childByTag(kDelMenu)) del->setVisible(selectedPet_ != 0);
  // Each open slot row holds three pets: with 2 open, buying disappears at 6 pets.
  if (pf::Node* buy = node->childByTag(kBuyMenu))
    buy->setVisible(hub_->getIntegerForKey(kDSH_Key_petCount) <
                    3 * hub_->getIntegerForKey(kDSH_Key_openSlotCount));
}

// Replaces picture and name by their tags, so repeated calls do not stack them. The view is passed
// in because buildPet fills one that refreshPetView would reach through current_.
void ViewingInfo::setRecentPet(int code, pf::Node* view) {
  if (!view) return;
  view->removeChildByTag(kPetPicture);
  view->removeChildByTag(kPetName);
  selectedPet_ = code;
  pf::Sprite* pet = getPetDetailSprite(code);
  pet->setPosition(80, 253);
  view->addChild(pet, 0, kPetPicture);
  int key = petNameKey(code);
  // A code without a name key gives an empty label.
  std::string name = key ? MyLocal::sharedInstance()->getLocalForKey(key) : std::string();
  if (pf::TrueTypeLabel* l = pf::TrueTypeLabel::create(name, RaziDodeData::getFont(), 18, {155, 50},
                                                       pf::HAlign::Center, pf::VAlign::Center)) {
    l->setAnchor({0.5f, 0.5f});
    l->setPosition(170, 252);
    view->addChild(l, 0, kPetName);
  }
}

// The node's tag is the row number, from which rowCodes picks the pets of that row.
PetPocketCell* ViewingInfo::createPetPocketCell(pf::Node* node) {
  std::vector<int> codes = rowCodes(hub_->getIntegerForKey(kDSH_Key_petCount),
                                    hub_->getIntegerForKey(kDSH_Key_openSlotCount), node->tag());
  return PetPocketCell::create(codes, this, static_cast<PetSlotSelector>(&ViewingInfo::selectPet));
}

// Ignored unless mode is 1, which StageSetting takes away while a popup is open. Slot -2 asks for
// a new slot and leaves the selection alone.
void ViewingInfo::selectPet(int slot) {
  if (mode != 1) return;
  if (slot == -2) {
    addChild(PetShopPopupLayer::create(kPSPL_addSlot, this, pf::sel(&ViewingInfo::addSlot),
                                       pf::sel(&ViewingInfo::goShop)));
    return;
  }
  // Must be saved before refreshPetView, which reads the selected slot back from the save.
  hub_->setIntegerForKey(kDSH_Key_lastSelectedPet, slot);
  selectedPet_ = hub_->getIntegerForKey(kDSH_Key_slotPetCode, slot);
  refreshPetView();
  if (PetPocket* list = petList()) list->refreshSelectedMark();
}

// The code is taken afresh from the save, so this also works after a purchase or deletion. The pet
// view is redrawn just when it is current, but the pet on the right is renewed in either case.
void ViewingInfo::refreshPetView() {
  selectedPet_ =
      hub_->getIntegerForKey(kDSH_Key_slotPetCode, hub_->getIntegerForKey(kDSH_Key_lastSelectedPet));
  if (current_ && current_->tag() == kViewOffset_pet) {
    setRecentPet(selectedPet_, current_);
    if (pf::Node* del = current_->childByTag(kDelMenu)) del->setVisible(selectedPet_ != 0);
  }
  addRightPet();
}

void ViewingInfo::showBuyMenu() {
  if (!current_ || current_->tag() != kViewOffset_pet) return;
  if (pf::Node* buy = current_->childByTag(kBuyMenu))
    buy->setVisible(hub_->getIntegerForKey(kDSH_Key_petCount) <
                    3 * hub_->getIntegerForKey(kDSH_Key_openSlotCount));
}

// Serves deletion too, since everything shown is rebuilt from the saved values. The list is reset
// before its rows are loaded again.
void ViewingInfo::buyPet() {
  refreshPetView();
  if (PetPocket* list = petList()) {
    list->reset();
    list->loadTable(hub_->getIntegerForKey(kDSH_Key_openSlotCount) + 1);
  }
  showBuyMenu();
}

void ViewingInfo::delPet() {
  buyPet();
}

void ViewingInfo::addSlot() {
  // The count must rise before the reload and the buy check; going from 2 to 3 slots lifts the
  // limit from 6 to 9 pets.
  hub_->setIntegerForKey(kDSH_Key_openSlotCount, hub_->getIntegerForKey(kDSH_Key_openSlotCount) + 1);
  if (PetPocket* list = petList()) {
    list->reset();
    list->loadTable(hub_->getIntegerForKey(kDSH_Key_openSlotCount) + 1);
  }
  showBuyMenu();
}
