// front/pet_shop_popup_layer.h: adding a row, buying an egg, deleting a pet, and an egg purchase
// that a killed process leaves whole or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/save_data.h"
#include "front/pet_shop_popup_layer.h"
#include "front_fixture.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"

namespace {

// Holds the steps the pet popup tests share. A press goes straight to menuAction with the OK item,
// past touch delivery, so what refuses it is the popup's own state. The owner counts what reaches
// it: calls for a finished action, shops for a trip to the store.
class PetShopTest : public FrontTest {
 protected:
  PetShopPopupLayer* open(int kind) {
    PetShopPopupLayer* p =
        PetShopPopupLayer::create(kind, &owner, pf::sel(&Owner::called), pf::sel(&Owner::goShop));
    if (!p) return nullptr;
    scene->addChild(p);
    // Presses made before the pop-in has ended are ignored, so a helper that returned earlier
    // would make each following ok() do nothing.
    tp.step(8);  // the pop-in
    return p;
  }
  void ok(PetShopPopupLayer* p) { p->menuAction(p->okMenu()->children().front()); }
  Owner owner;
};

TEST_F(PetShopTest, AnEggForExactly15000IsStoredBeforeItHatches) {
  // Exactly the price, so the balance must land on 0. The next test's 14999 is refused, which pins
  // the limit from both sides.
  setKey(kDSH_Key_savedGold, 15000);
  pets({0, 3}, 1, 1);
  // Seeds the drand48 family. The checks below still accept any code from 1 to 5, so they don't
  // depend on which pet this seed gives.
  srand48(7);
  PetShopPopupLayer* p = open(kPSPL_buyEgg);
  ok(p);
  // Read right after the press with no frame stepped: gold, count, selection and pet code are
  // stored before the hatching is shown, so an end during the animation can't lose the pet.
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
  EXPECT_EQ(key(kDSH_Key_petCount), 3);
  EXPECT_EQ(key(kDSH_Key_lastSelectedPet), 3);
  int drawn = key(kDSH_Key_slotPetCode, 3);
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 5);
  // The pet shown hatching must be the one already stored in slot 3.
  EXPECT_EQ(drawn, p->drawnPet());
  EXPECT_FALSE(p->okMenu()->isVisible());
  EXPECT_FALSE(p->cancelMenu()->isVisible());
  EXPECT_EQ(owner.calls, 0);
  auto* bar = dynamic_cast<EggBar*>(p->caseSprite()->childByTag(PetShopPopupLayer::kBar));
  ASSERT_NE(bar, nullptr);
  // One step short of the bar's end, so the pet's sprite must not exist yet.
  tp.step(81);
  EXPECT_EQ(p->caseSprite()->childByTag(PetShopPopupLayer::kPet), nullptr);
  tp.step(1);  // the 82nd step of the bar ends it: 169 points wide, the shaker at x 212
  EXPECT_FLOAT_EQ(bar->clip().size.width, 169);
  EXPECT_FLOAT_EQ(p->caseSprite()->childByTag(PetShopPopupLayer::kShaker)->position().x, 212);
  ASSERT_NE(p->caseSprite()->childByTag(PetShopPopupLayer::kPet), nullptr);
  // Further steps must not widen the bar past its end at 169.
  tp.step(5);
  EXPECT_FLOAT_EQ(bar->clip().size.width, 169);
  tp.stepSeconds(1.5);  // the burst and the fade
  EXPECT_TRUE(p->okMenu()->isVisible());
  EXPECT_FALSE(p->cancelMenu()->isVisible());
  // The owner hears of the egg from this second press, not from the purchase, which left its count
  // at 0.
  ok(p);
  EXPECT_EQ(owner.calls, 1);
}

TEST_F(PetShopTest, ShortOfGoldOpensTheDialogAndItsOkGoesToTheShop) {
  setKey(kDSH_Key_savedGold, 14999);
  PetShopPopupLayer* p = open(kPSPL_buyEgg);
  ok(p);
  EXPECT_EQ(key(kDSH_Key_savedGold), 14999);
  EXPECT_EQ(key(kDSH_Key_petCount), 1);
  EXPECT_EQ(dialogs(), std::vector<std::string>{"addDoubleDialog|Error|You do not have enough gold for this "
                                                "purchase.Do you want to go to the store?|Cancel|Ok|1"});
  // The first argument repeats the number that ends the dialog's record; the second is the button,
  // 0 for Cancel and 1 for Ok.
  p->alertAction(1, 0);
  EXPECT_EQ(owner.shops, 0);
  p->alertAction(1, 1);
  EXPECT_EQ(owner.shops, 1);
  EXPECT_EQ(owner.calls, 0);
}

TEST_F(PetShopTest, NoEggWhenEveryOpenedSlotHoldsAPet) {
  setKey(kDSH_Key_savedGold, 50000);
  // Three pets fill the one opened row, so with gold to spare the lack of a free slot is what
  // refuses the egg.
  pets({0, 1, 2}, 2, 1);
  PetShopPopupLayer* p = open(kPSPL_buyEgg);
  ok(p);
  EXPECT_EQ(key(kDSH_Key_savedGold), 50000);
  EXPECT_EQ(key(kDSH_Key_petCount), 3);
  EXPECT_FALSE(p->isEggBought());
}

TEST_F(PetShopTest, AddingARowCosts20000AndCancelCallsNobody) {
  setKey(kDSH_Key_savedGold, 20000);
  PetShopPopupLayer* p = open(kPSPL_addSlot);
  p->menuAction(p->cancelMenu()->children().front());
  EXPECT_EQ(owner.calls, 0);
  PetShopPopupLayer* q = open(kPSPL_addSlot);
  ok(q);
  // Reaching 0 from 20000 also shows that the cancelled popup before it took nothing.
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
  EXPECT_EQ(owner.calls, 1);
}

TEST_F(PetShopTest, ATapDuringThePopInDoesNothing) {
  setKey(kDSH_Key_savedGold, 20000);
  auto* p =
      PetShopPopupLayer::create(kPSPL_addSlot, &owner, pf::sel(&Owner::called), pf::sel(&Owner::goShop));
  scene->addChild(p);
  // No frame has been stepped since the popup was added, so it is still popping in although the
  // gold would suffice.
  ok(p);
  EXPECT_EQ(key(kDSH_Key_savedGold), 20000);
  EXPECT_EQ(owner.calls, 0);
}

struct DeleteCase {
  const char* name;
  std::vector<int> codes;
  int selected;
  bool deleted;
  // Includes the old last slot, which a deletion doesn't clear: removing slot 3 of {0, 1, 2, 5}
  // copies the 5 down and leaves the other 5 in slot 4, beyond the new count of 3.
  std::vector<int> expectCodes;  // every slot that was filled before
  int expectCount, expectSelected;
};

// The case's name in listings (the default printout shows raw bytes).
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class PetDelete : public PetShopTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(PetDelete, ShiftsTheLaterSlotsDownOrRefuses) {
  const DeleteCase& c = GetParam();
  pets(c.codes, c.selected, 2);
  PetShopPopupLayer* p = open(kPSPL_deletePet);
  ok(p);
  EXPECT_EQ(owner.calls, c.deleted ? 1 : 0);
  EXPECT_EQ(petCodes(static_cast<int>(c.codes.size())), c.expectCodes);
  EXPECT_EQ(key(kDSH_Key_petCount), c.expectCount);
  EXPECT_EQ(key(kDSH_Key_lastSelectedPet), c.expectSelected);
}

// Slots count from 1, and slot 1 holds the ladybug, code 0. A deletion selects the slot before the
// deleted one, so 3 becomes 2. A refusal leaves even an impossible selection, such as 3 of 2 pets,
// as it was stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PetDelete,
    ::testing::Values(DeleteCase{"ThirdOfFour", {0, 1, 2, 5}, 3, true, {0, 1, 5, 5}, 3, 2},
                      DeleteCase{"TheLastSlot", {0, 1, 2}, 3, true, {0, 1, 2}, 2, 2},
                      DeleteCase{"SlotTwoSelectsTheLadybug", {0, 4, 3}, 2, true, {0, 3, 3}, 2, 1},
                      DeleteCase{"TheLadybugIsRefused", {0, 4}, 1, false, {0, 4}, 2, 1},
                      DeleteCase{"NoSelectionIsRefused", {0, 4}, 0, false, {0, 4}, 2, 0},
                      DeleteCase{"ASlotBeyondThePetsIsRefused", {0, 4}, 3, false, {0, 4}, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The child buys eggs until it is killed; each purchase is announced once stored.
[[noreturn]] void buyEggsUntilKilled(int announce) {
  for (int k = 0;; ++k) {
    PetShopPopupLayer* p = PetShopPopupLayer::create(kPSPL_buyEgg, nullptr, nullptr, nullptr);
    // The exit codes 3, 4 and 5 tell the parent which step failed. _exit skips the exit handlers
    // and stdio buffers that the child copied from the test program.
    if (!p) ::_exit(3);
    p->isPopAnimating = false;  // off the stage its pop-in never ends
    p->menuAction(p->okMenu()->children().front());
    if (!p->isEggBought()) ::_exit(4);
    // The first purchase alone is announced, after which the pipe is closed; later eggs are bought
    // silently until the kill.
    if (k == 0) {
      char one = 1;
      if (::write(announce, &one, 1) != 1) ::_exit(5);
      ::close(announce);
    }
  }
}

TEST_F(PetShopTest, AKilledEggPurchaseNeverLeavesGoldSpentWithoutAPet) {
  // Fits a 32-bit int, whose limit is 2147483647, and pays for 133333 eggs over the 40 rounds
  // together.
  constexpr int kStartGold = 2000000000;
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  SaveData* shared = hub->saveData;
  SaveData file;  // a store of the fixture's own folder
  file.createJSON();
  hub->saveData = &file;
  setKey(kDSH_Key_savedGold, kStartGold);
  // The million rows keep the free-slot check from stopping the child. The single starting pet is
  // why the sums below use count - 1.
  pets({0}, 1, 1000000);
  // The delay before the kill is 97 microseconds in round 1, 2910 in round 30 and, through the
  // modulo, 7 in round 31, so the kills are spread over different moments of a purchase.
  for (int round = 1; round <= 40; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      buyEggsUntilKilled(fds[1]);
    }
    ::close(fds[1]);
    char one = 0;
    // Blocks until one egg is stored. The parent has closed its own write end, so a child that
    // ends early makes read return 0 and fail here instead of hanging.
    ASSERT_EQ(::read(fds[0], &one, 1), 1) << "the child failed its first purchase";
    ::usleep(static_cast<useconds_t>(round * 97 % 3000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " child ended with " << WEXITSTATUS(status);

    // A fresh store reads what is on disk. The parent's own objects can't show it, since the child
    // changed its own copy of the memory after the fork.
    SaveData after;
    after.createJSON();
    hub->saveData = &after;
    int count = key(kDSH_Key_petCount);
    int gold = key(kDSH_Key_savedGold);
    ASSERT_GT(count, 1) << "round " << round;
    // Gold and pets must agree wherever the kill fell: 2 pets mean one egg and 1999985000 gold.
    // Gold gone without a pet, or a pet without payment, breaks the equation.
    ASSERT_EQ(gold, kStartGold - 15000 * (count - 1)) << "round " << round << " pets " << count;
    ASSERT_EQ(key(kDSH_Key_lastSelectedPet), count) << "round " << round;
    int last = key(kDSH_Key_slotPetCode, count);
    ASSERT_TRUE(last >= 1 && last <= 5) << "round " << round << " slot " << count << " holds " << last;
    file.createJSON();  // the next child goes on from what this one left
    hub->saveData = &file;
  }
  hub->saveData = shared;
}

}  // namespace
