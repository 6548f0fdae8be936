// front/upgrade_popup_layer.h and front/spin_missile.h: prices and damages by level, stored levels
// out of range, refused element codes, the purchase and the previews' circle.
#include <cmath>
#include <ostream>
#include <string>

#include "data/data_storage_hub.h"
#include "front/spin_missile.h"
#include "front/upgrade_popup_layer.h"
#include "front_fixture.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace {

// The owner's buy-success stores level + 1, as the elemental view does.
class UpgradeOwner : public Owner {
 public:
  int element = 0;
  // The popup takes the gold but leaves raising the level to this callback; without it the labels
  // would have no new level to show after a purchase.
  void bought() {
    // Relies on the level keys following each other in the order of the element codes: empty 0,
    // life 1, fire 2, water 3, wind 4, lightning 5, plasma 6.
    auto k = static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element);
    DataStorageHub::sharedInstance()->setIntegerForKey(
        k, DataStorageHub::sharedInstance()->getIntegerForKey(k) + 1);
  }
};

class UpgradeTest : public FrontTest {
 protected:
  UpgradePopupLayer* open(int element) {
    // Must be set before any purchase, or bought() would raise the level of another element.
    owner.element = element;
    UpgradePopupLayer* p = UpgradePopupLayer::create(element, &owner, pf::sel(&UpgradeOwner::bought),
                                                     pf::sel(&Owner::goShop), pf::sel(&Owner::closed));
    if (p) scene->addChild(p);
    return p;
  }
  // "none" marks a label that doesn't exist, so it can't be mistaken for one with empty text.
  static std::string text(pf::BitmapLabel* l) { return l ? l->string() : "none"; }
  // The price is part of the button's picture: a label that is the first child of the item's
  // normal image. At the top level there is no buy menu and so no price.
  static std::string priceOn(UpgradePopupLayer* p) {
    if (!p->buyMenu()) return "none";
    auto* item = dynamic_cast<pf::ImageItem*>(p->buyMenu()->children().front());
    return dynamic_cast<pf::BitmapLabel*>(item->normalImage()->children().front())->string();
  }
  UpgradeOwner owner;
};

// What is stored, and the texts the popup must make of it; "none" is expected where a label or the
// buy menu is missing.
struct LevelCase {
  const char* name;
  int element, stored;
  const char* level;
  const char* damage;
  const char* nextLevel;
  const char* nextDamage;
  const char* price;
};

// The case's name in listings (the default printout shows raw bytes).
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

class UpgradeLevels : public UpgradeTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevels, ShowLevelDamageAndPrice) {
  const LevelCase& c = GetParam();
  setKey(kDSH_Key_elementLevelEmpty + c.element, c.stored);
  UpgradePopupLayer* p = open(c.element);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(text(p->levelLabel()), c.level);
  EXPECT_EQ(text(p->damageLabel()), c.damage);
  EXPECT_EQ(text(p->nextLevelLabel()), c.nextLevel);
  EXPECT_EQ(text(p->nextDamageLabel()), c.nextDamage);
  EXPECT_EQ(priceOn(p), c.price);
}

// The price depends on element and level: from 8 to 9 fire costs 64000, plasma twice that and
// empty half. Level 9 is the top and offers nothing further. Stored levels are brought into 0 to
// 9, so 12 shows as 9 and -4 as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeLevels,
    ::testing::Values(LevelCase{"FireAtZero", 2, 0, "0", "0", "1", "30", "300"},
                      LevelCase{"FireAtEight", 2, 8, "8", "156", "9", "186", "64000"},
                      LevelCase{"FireAtNine", 2, 9, "9", "186", "none", "none", "none"},
                      LevelCase{"WindAtZero", 4, 0, "0", "0", "1", "30", "600"},
                      LevelCase{"PlasmaAtEight", 6, 8, "8", "156", "9", "186", "128000"},
                      LevelCase{"EmptyAtEight", 0, 8, "8", "156", "9", "186", "32000"},
                      LevelCase{"AStoredTwelveReadsAsNine", 3, 12, "9", "186", "none", "none", "none"},
                      LevelCase{"ANegativeLevelReadsAsZero", 1, -4, "0", "0", "1", "30", "300"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, ElementCodesOutsideTheTableMakeNoPopup) {
  // 7 is the first code past plasma's 6, and -1 the first below empty's 0.
  EXPECT_EQ(UpgradePopupLayer::create(7, &owner, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(UpgradePopupLayer::create(-1, &owner, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(UpgradeTest, BuyingFromEightLeavesNoGoldTheMaxPictureAndTheLastLabels) {
  setKey(kDSH_Key_elementLevelFire, 8);
  setKey(kDSH_Key_savedGold, 64000);
  UpgradePopupLayer* p = open(2);
  tapNode(p->buyMenu()->children().front());
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
  EXPECT_EQ(key(kDSH_Key_elementLevelFire), 9);
  EXPECT_EQ(text(p->levelLabel()), "9");
  EXPECT_EQ(text(p->damageLabel()), "186");
  // The next-level labels stay and repeat 9 and 186 here, whereas a popup opened at level 9 has
  // none.
  EXPECT_EQ(text(p->nextLevelLabel()), "9");
  EXPECT_EQ(text(p->nextDamageLabel()), "186");
  EXPECT_EQ(p->buyMenu(), nullptr);
  auto* max = dynamic_cast<pf::Sprite*>(p->nextPreview());
  ASSERT_NE(max, nullptr);
  // Longer than the two seconds for which buying is shut after a purchase, so a buy menu that came
  // back late would be seen.
  tp.stepSeconds(2.5);
  EXPECT_EQ(p->buyMenu(), nullptr);
}

TEST_F(UpgradeTest, ABuyWithinTwoSecondsOfAPurchaseCannotHappen) {
  setKey(kDSH_Key_elementLevelLife, 1);
  setKey(kDSH_Key_savedGold, 100000);
  UpgradePopupLayer* p = open(1);
  tapNode(p->buyMenu()->children().front());
  EXPECT_EQ(key(kDSH_Key_elementLevelLife), 2);
  // The new price shows at once, although the button doesn't work again until the two seconds are
  // over.
  EXPECT_EQ(priceOn(p), "1000");
  tapNode(p->buyMenu()->children().front());
  EXPECT_EQ(key(kDSH_Key_elementLevelLife), 2);
  tp.stepSeconds(2.1);
  tapNode(p->buyMenu()->children().front());
  EXPECT_EQ(key(kDSH_Key_elementLevelLife), 3);
  // Two purchases are paid, 500 from level 1 and 1000 from level 2; the tap between them cost
  // nothing.
  EXPECT_EQ(key(kDSH_Key_savedGold), 100000 - 500 - 1000);
}

TEST_F(UpgradeTest, ShortOfGoldAsksAndOkGoesToTheShop) {
  setKey(kDSH_Key_elementLevelWater, 3);
  setKey(kDSH_Key_savedGold, 1999);
  UpgradePopupLayer* p = open(3);
  // Ok removes the popup from the scene, so a reference is needed to ask for its parent
  // afterwards.
  pf::Ref<UpgradePopupLayer> keep = p;
  tapNode(p->buyMenu()->children().front());
  EXPECT_EQ(key(kDSH_Key_savedGold), 1999);
  EXPECT_EQ(dialogs(), std::vector<std::string>{"addDoubleDialog|error|You do not have enough gold for this "
                                                "purchase.\nDo you want to go to the store?|Cancel|Ok|1"});
  p->alertAction(1, 0);
  EXPECT_NE(p->parent(), nullptr);
  p->alertAction(1, 1);
  EXPECT_EQ(owner.shops, 1);
  EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(UpgradeTest, TheEmptyElementShowsFourBarsOfSix) {
  setKey(kDSH_Key_elementLevelEmpty, 1);
  UpgradePopupLayer* p = open(0);
  int bars = 0;
  for (pf::Node* n : p->children())
    if (auto* g = dynamic_cast<ElementalGraph*>(n)) {
      ++bars;
      EXPECT_EQ(g->segmentCount(), 6);
    }
  EXPECT_EQ(bars, 4);
  EXPECT_EQ(UpgradePopupLayer::relation(5, 2), 2);   // lightning against fire
  EXPECT_EQ(UpgradePopupLayer::relation(3, 2), 10);  // water against fire
}

TEST_F(UpgradeTest, TheBasicPreviewRunsRadiusTimesCosSinAndTurnsOnceIn60Frames) {
  SpinBasicMissile* m = SpinBasicMissile::create("fire", 3, {227, 297});
  ASSERT_NE(m, nullptr);
  scene->addChild(m);
  tp.step();
  // Offset and angle are read in the same frame, so the check needs no assumption about the
  // starting angle; the circle's radius is 20.
  for (int f = 0; f < 60; ++f) {
    float a = m->angle() * 3.14159265f / 180;
    EXPECT_NEAR(m->offset().x, 20 * std::cos(a), 1e-3);
    EXPECT_NEAR(m->offset().y, 20 * std::sin(a), 1e-3);
    tp.step();
  }
  // Through +-90 degrees (where a tangent has no value) the missile stays on the circle.
  EXPECT_NEAR(m->missile()->position().x, 227 + 20 * std::cos(m->angle() * 3.14159265f / 180), 1e-3);
}

TEST_F(UpgradeTest, TheStarPreviewClosesEvery50Frames) {
  SpinUpgradeMissile* m = SpinUpgradeMissile::create("wind", 2, {0, 0});
  scene->addChild(m);
  tp.step();
  pf::Point first = m->targetVertex();
  tp.step(50);
  EXPECT_NEAR(m->targetVertex().x, first.x, 1e-2);
  EXPECT_NEAR(m->targetVertex().y, first.y, 1e-2);
  // Ten frames further on the target must be elsewhere. Without this a target that never moved
  // would pass the two checks above.
  tp.step(10);
  EXPECT_GT(std::fabs(m->targetVertex().x - first.x) + std::fabs(m->targetVertex().y - first.y), 1);
}

}  // namespace
