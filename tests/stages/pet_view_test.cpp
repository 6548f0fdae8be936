// Tests stages/viewing_info.h, the pet view: the list's rows from the save, the buy and delete
// buttons, selecting a pet, and the pet popup's callbacks.
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "front/pet_pocket.h"
#include "front/pet_shop_popup_layer.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "stages/stage_setting.h"
#include "stages/viewing_info.h"
#include "stages_fixture.h"

namespace {

struct RowCase {
  const char* name;
  // The number of pets owned, the rows opened so far, and the index of the row asked for, counted
  // from 0.
  int pets, rows, row;
  std::vector<int> codes;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

class PetRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(PetRows, SlotsThenEmptiesThenTheAddRow) {
  const RowCase& c = GetParam();
  // A row has three slots numbered from 1, so row 1 starts at slot 4. With four pets in two rows
  // it gives 4, then -1 twice for opened but empty slots. The row after the last opened one is the
  // single code -2, the button that adds a row.
  EXPECT_EQ(ViewingInfo::rowCodes(c.pets, c.rows, c.row), c.codes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PetRows,
                         ::testing::Values(RowCase{"OnePetOneRow", 1, 1, 0, {1, -1, -1}},
                                           RowCase{"AddRowAfterTheOpenedRow", 1, 1, 1, {-2}},
                                           RowCase{"FullRow", 3, 1, 0, {1, 2, 3}},
                                           RowCase{"FourPetsSecondRow", 4, 2, 1, {4, -1, -1}},
                                           RowCase{"FourPetsAddRow", 4, 2, 2, {-2}},
                                           RowCase{"SecondRowEmpty", 3, 2, 1, {-1, -1, -1}},
                                           RowCase{"SixPetsSecondRow", 6, 2, 1, {4, 5, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

class PetView : public StagesTest {
 protected:
  pf::Node* view() { return panel()->currentView(); }
  pf::Node* menu(int tag) { return view()->childByTag(tag); }
  std::string name() {
    // Works only while the pet view is current, since the label is looked up there and cast
    // without a check.
    return static_cast<pf::TrueTypeLabel*>(view()->childByTag(ViewingInfo::kPetName))->string();
  }
  // Popups are children of the panel, and the first one found is returned, so a test that opens a
  // second popup has to remove the first one before.
  PetShopPopupLayer* popup() {
    for (pf::Node* n : panel()->children())
      if (auto* p = dynamic_cast<PetShopPopupLayer*>(n)) return p;
    return nullptr;
  }
};

TEST_F(PetView, FirstStartShowsTheLadybugOneRowAndTheAddRow) {
  pets({0}, 1, 1);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  PetPocket* list = panel()->petList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rowCount(), 2);
  ASSERT_EQ(list->rows().size(), 2u);
  EXPECT_EQ(list->rows()[0]->petButtonCount(), 1);
  EXPECT_NE(list->rows()[1]->addRowMenu(), nullptr);
  EXPECT_TRUE(menu(ViewingInfo::kBuyMenu)->isVisible());
  EXPECT_FALSE(menu(ViewingInfo::kDelMenu)->isVisible());
  EXPECT_FALSE(static_cast<pf::Menu*>(menu(ViewingInfo::kMixMenu))->isEnabled());
  EXPECT_EQ(name(), "Empty");
  EXPECT_EQ(fileOf(view()->childByTag(ViewingInfo::kPetPicture)), "pet_empty_ladybug_big.png");
}

TEST_F(PetView, NamesByPetCode) {
  const struct {
    int code;
    const char* name;
  } names[] = {{1, "Attack"}, {2, "Silence"}, {3, "Fast"}, {4, "Slow"}, {5, "Gold"}, {9, ""}};
  // Seven pets need three rows of three. Names go by pet code, not by slot, and 9 is a code
  // without a name.
  pets({0, 1, 2, 3, 4, 5, 9}, 1, 3);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  for (const auto& n : names) {
    SCOPED_TRACE(n.code);
    panel()->setRecentPet(n.code, view());
    EXPECT_EQ(name(), n.name);
  }
}

TEST_F(PetView, SelectingAPetStoresItsSlotAndShowsDeleteUnlessItIsTheLadybug) {
  pets({0, 1, 5}, 1, 1);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  // The argument is a slot counted from 1, and the save keeps that slot; selectedPet() gives the
  // pet's code, here 5 from slot 3.
  panel()->selectPet(3);
  EXPECT_EQ(key(kDSH_Key_lastSelectedPet), 3);
  EXPECT_EQ(panel()->selectedPet(), 5);
  EXPECT_EQ(name(), "Gold");
  EXPECT_TRUE(menu(ViewingInfo::kDelMenu)->isVisible());
  EXPECT_EQ(fileOf(panel()->rightPart()->childByTag(ViewingInfo::kRightPet)), "pet_gold_bird_big.png");
  panel()->selectPet(1);
  EXPECT_EQ(key(kDSH_Key_lastSelectedPet), 1);
  // Slot 1 holds code 0, the ladybug, for which the delete button is hidden again.
  EXPECT_FALSE(menu(ViewingInfo::kDelMenu)->isVisible());
  EXPECT_EQ(fileOf(panel()->rightPart()->childByTag(ViewingInfo::kRightPet)), "pet_empty_ladybug_big.png");
}

TEST_F(PetView, APetButtonTappedInTheListSelectsIt) {
  pets({0, 4}, 1, 1);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  pf::Node* second = nullptr;
  tp.find([&](pf::Node* n) {
    auto* c = dynamic_cast<PP_CellInCell*>(n);
    if (c && c->slot() == 2) second = c->menu()->children().at(0);
    return second != nullptr;
  });
  ASSERT_NE(second, nullptr);
  // toWorldSpace takes a point in the node's own space, so half the content size is the button's
  // middle.
  tp.tap(second->toWorldSpace({second->contentSize().width / 2, second->contentSize().height / 2}));
  tp.step();
  EXPECT_EQ(key(kDSH_Key_lastSelectedPet), 2);
  EXPECT_EQ(name(), "Slow");
}

TEST_F(PetView, APetTapDuringASlideSelectsNothing) {
  pets({0, 4}, 1, 1);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  swipe({200, 200}, -60);
  // The slide is still running because no frame has passed, so the call is dropped and the slot
  // stored by pets() stays.
  panel()->selectPet(2);
  EXPECT_EQ(key(kDSH_Key_lastSelectedPet), 1);
}

TEST_F(PetView, BuyIsHiddenWithEveryOpenedSlotFilledAndShownAgainOnceARowIsAdded) {
  pets({0, 1, 2}, 1, 1);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  EXPECT_FALSE(menu(ViewingInfo::kBuyMenu)->isVisible());
  // The add row's code from rowCodes, not a slot: it opens the popup.
  panel()->selectPet(-2);
  PetShopPopupLayer* p = popup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind(), kPSPL_addSlot);
  // Two opened rows give six slots for three pets, so buying is possible again, and the list has
  // those two rows plus the add row.
  panel()->addSlot();
  EXPECT_EQ(key(kDSH_Key_openSlotCount), 2);
  EXPECT_TRUE(menu(ViewingInfo::kBuyMenu)->isVisible());
  EXPECT_EQ(panel()->petList()->rowCount(), 3);
}

TEST_F(PetView, AfterABuyOrADeleteTheViewShowsTheStoredSelection) {
  pets({0, 1}, 2, 1);
  ASSERT_NE(openStageSelect(2, kViewOffset_pet), nullptr);
  pf::Ref<pf::Node> buy = pf::Node::create();
  buy->setTag(ViewingInfo::kBuyItem);
  panel()->menuAction(buy.get());
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->kind(), kPSPL_buyEgg);
  // popup() returns the first match, so a leftover here would hide the delete popup opened below.
  popup()->removeFromParent();
  pets({0, 1, 3}, 3, 1);  // what the popup stores for a hatched fairy
  // The view takes its state from the save written by hand above: slot 3, the fairy, is selected,
  // and three pets fill the single row, so the buy button goes.
  panel()->buyPet();
  EXPECT_EQ(name(), "Fast");
  EXPECT_FALSE(menu(ViewingInfo::kBuyMenu)->isVisible());
  EXPECT_EQ(fileOf(panel()->rightPart()->childByTag(ViewingInfo::kRightPet)), "pet_fast_fairy_big.png");
  EXPECT_EQ(panel()->petList()->rows()[0]->petButtonCount(), 3);

  pf::Ref<pf::Node> del = pf::Node::create();
  del->setTag(ViewingInfo::kDelItem);
  panel()->menuAction(del.get());
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->kind(), kPSPL_deletePet);
  popup()->removeFromParent();
  // The pet in slot 3 is gone and the selection is back on slot 1, so the view must show the
  // ladybug and, with a slot free, the buy button.
  pets({0, 1}, 1, 1);
  panel()->delPet();
  EXPECT_EQ(name(), "Empty");
  EXPECT_FALSE(menu(ViewingInfo::kDelMenu)->isVisible());
  EXPECT_TRUE(menu(ViewingInfo::kBuyMenu)->isVisible());
  EXPECT_EQ(panel()->petList()->rows()[0]->petButtonCount(), 2);
}

}  // namespace
