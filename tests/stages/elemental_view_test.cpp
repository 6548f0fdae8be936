// Tests stages/viewing_info.h, the elemental view: what each element shows by the levels, the
// taps that select or open the upgrade popup, a purchase, and the chapter's hint.
#include <cmath>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "front/upgrade_popup_layer.h"
#include "platform/scene/menu.h"
#include "stages/stage_setting.h"
#include "stages/viewing_info.h"
#include "stages_fixture.h"

namespace {

// Element positions on the hexagon.
struct Spot {
  // 0 to 6 in the order empty, life, fire, water, wind, lightning, plasma.
  int code;
  pf::Point at;
};
// The entries stand in the order of their codes, because the tests index the table with the code.
// Code 0 is the centre and the others surround it.
const Spot kSpots[] = {{0, {160, 195}},    {1, {214, 157.8f}}, {2, {160, 257.4f}}, {3, {106, 157.8f}},
                       {4, {214, 220.2f}}, {5, {160, 132.6f}}, {6, {106, 220.2f}}};

// Rounds to the nearest whole number, so float noise does not reach the expected texts, and always
// writes a sign: 3 becomes "+3", -10 stays "-10" and 0 becomes "+0".
std::string offset(float d) {
  int v = static_cast<int>(std::lround(d));
  return (v >= 0 ? "+" : "") + std::to_string(v);
}

class Elemental : public StagesTest {
 protected:
  // Asked for anew on each use, because a purchase rebuilds what the panel shows and a kept
  // pointer could go stale.
  pf::Node* view() { return panel()->currentView(); }
  // "open", or the lock and what stands at it: arrows by rotation, pictures by offset.
  std::string shown(int code) {
    pf::Point p = kSpots[code].at;
    // An open element has a menu with tag 2 * (code + 1), such as 6 for fire. Its level badge
    // carries the tag one below, 5.
    if (view()->childByTag(2 * (code + 1))) return "open";
    std::string out;
    for (pf::Node* c : view()->children()) {
      float dx = c->position().x - p.x, dy = c->position().y - p.y;
      // Keeps only what stands right at this element: pictures up to 7 to the side and 3 above,
      // level signs 10 below. The bouncing hint, at least 20 above its element, falls outside, and
      // so do the neighbours.
      if (std::fabs(dx) > 8 || dy > 4 || dy < -11) continue;
      std::string f = fileOf(c);
      // "elemental_" has 10 characters, so "elemental_small_lock.png" yields "small". For the
      // other pictures a prefix of 20 characters and the 4 of ".png" are cut off, hence size - 24.
      // A name shorter than 20 characters would make substr throw.
      if (f == "elemental_small_lock.png" || f == "elemental_big_lock.png")
        out += f.substr(10, f.find("_lock") - 10) + " lock";
      else if (f == "elemental_lock_arrow.png")
        out += "|arrow " + std::to_string(static_cast<int>(c->rotation()));
      else if (!f.empty())
        out += "|" + f.substr(20, f.size() - 24) + " " + offset(dx) + "," + offset(dy);
    }
    // The parts follow the order of the view's children, so the expected texts depend on the order
    // in which lock, arrows and pictures were added.
    return out;
  }
  // Null for a locked element, which has no menu.
  pf::MenuItem* item(int code) {
    auto* m = static_cast<pf::Menu*>(view()->childByTag(2 * (code + 1)));
    return m ? static_cast<pf::MenuItem*>(m->children().at(0)) : nullptr;
  }
  void tapElement(int code) {
    // A fatal check ends only this helper; the calling test runs on.
    ASSERT_NE(item(code), nullptr);
    // The middle of the item in its own coordinates, turned into the world position that a tap
    // needs.
    tp.tap(item(code)->toWorldSpace(
        {item(code)->contentSize().width / 2, item(code)->contentSize().height / 2}));
    tp.step();
  }
  // The popup hangs on the panel, not on the view, so it is independent of the view being rebuilt
  // or hidden.
  UpgradePopupLayer* popup() {
    for (pf::Node* n : panel()->children())
      if (auto* u = dynamic_cast<UpgradePopupLayer*>(n)) return u;
    return nullptr;
  }
};

struct HexCase {
  // Becomes part of the test's name, so it has to be unique in its suite and made of letters,
  // digits and underscores.
  const char* name;
  std::vector<int> levels;         // empty, life, fire, water
  // Indexed by element code; each text is what shown() returns for that element.
  std::vector<std::string> shown;  // empty, life, fire, water, wind, lightning, plasma
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const HexCase& c, std::ostream* os) {
  *os << c.name;
}

class Hexagon : public Elemental, public ::testing::WithParamInterface<HexCase> {};

TEST_P(Hexagon, EachElementIsOpenLockedOrShowsWhatItNeeds) {
  // Stored before the view opens, since the view is built from these levels.
  levels(GetParam().levels);
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  for (int code = 0; code <= 6; ++code) {
    SCOPED_TRACE(ViewingInfo::elementWord(code));
    EXPECT_EQ(shown(code), GetParam().shown[static_cast<std::size_t>(code)]);
  }
}

// A lock on its own, without any sign of what it needs: small for life, fire and water, big for
// the three outer combinations.
const std::string kSmall = "small lock", kBig = "big lock";
// Fire opens at plain level 2, water at 3 and life at 4, and only the next of them shows its need.
// Wind takes life and fire, lightning water and life, plasma fire and water, each at level 2;
// their needs appear once both parents are open. In FireMissingForWind (4, 2, 1, 2) lightning is
// open, while wind and plasma each point only at fire with "lv2".
INSTANTIATE_TEST_SUITE_P(
    Cases, Hexagon,
    ::testing::Values(
        HexCase{"FirstStart",
                {0, 0, 0, 0},
                {"open", kSmall, "small lock|arrow 0|empty +0,+3|lv2 +0,-10", kSmall, kBig, kBig, kBig}},
        HexCase{"PlainLevelTwoFireNotOwned",
                {2, 0, 0, 0},
                {"open", kSmall, "open", "small lock|arrow -120|empty +0,+3|lv3 +0,-10", kBig, kBig, kBig}},
        HexCase{"PlasmaOpensBeforeLife",
                {3, 0, 2, 2},
                {"open", "small lock|arrow -240|empty +0,+3|lv4 +0,-10", "open", "open", kBig, kBig, "open"}},
        HexCase{"LevelFourLifeOneFireTwo",
                {4, 1, 2, 0},
                {"open", "open", "open", "open", "big lock|arrow 0|life +0,+3|lv2 +0,-10",
                 "big lock|arrow -240|arrow -120|water -7,+3|life +7,+3|lv2 +0,-10",
                 "big lock|arrow 0|water +0,+3|lv2 +0,-10"}},
        HexCase{
            "LevelFourAllFirstRingAtOne",
            {4, 1, 1, 1},
            {"open", "open", "open", "open", "big lock|arrow -240|arrow 0|life -7,+3|fire +7,+3|lv2 +0,-10",
             "big lock|arrow -240|arrow -120|water -7,+3|life +7,+3|lv2 +0,-10",
             "big lock|arrow -120|arrow 0|fire -7,+3|water +7,+3|lv2 +0,-10"}},
        HexCase{"FireMissingForWind",
                {4, 2, 1, 2},
                {"open", "open", "open", "open", "big lock|arrow -240|fire +0,+3|lv2 +0,-10", "open",
                 "big lock|arrow -120|fire +0,+3|lv2 +0,-10"}},
        HexCase{"AllOpen", {4, 2, 2, 2}, {"open", "open", "open", "open", "open", "open", "open"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Elemental, FirstStartRaisesThePlainMissileToLevelOne) {
  levels({0});
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  // Opening the view is enough to raise the stored level; nothing is bought.
  EXPECT_EQ(key(kDSH_Key_elementLevelEmpty), 1);
  auto* badge = dynamic_cast<LevelImg*>(view()->childByTag(1));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->level(), 1);
  // 5 to the left of and 15 below the element's centre at (160, 195).
  EXPECT_EQ(badge->position(), pf::Point(155, 180));
}

TEST_F(Elemental, AnElementNotOwnedIsGreyedWithBadgeZero) {
  // Plain level 2 unlocks fire while its own level is still 0, so it can be tapped but is not
  // owned.
  levels({2, 0, 0});
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  auto* fire = static_cast<pf::ImageItem*>(item(2));
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->tag(), 5);
  EXPECT_EQ(fire->normalImage()->color(), pf::Color3B(166, 166, 166));
  // The pressed picture is darker than the normal one in both states: grey turns black here, and
  // white turns grey for the owned element below.
  EXPECT_EQ(fire->selectedImage()->color(), pf::Color3B(0, 0, 0));
  EXPECT_EQ(static_cast<LevelImg*>(view()->childByTag(5))->level(), 0);
  auto* plain = static_cast<pf::ImageItem*>(item(0));
  EXPECT_EQ(plain->normalImage()->color(), pf::Color3B(255, 255, 255));
  EXPECT_EQ(plain->selectedImage()->color(), pf::Color3B(166, 166, 166));
}

TEST_F(Elemental, TapSelectsAnOwnedElementAndOpensThePopupOfTheSelectedOrOfOneNotOwned) {
  levels({4, 0, 2, 0});
  setKey(kDSH_Key_lastSelectedElement, 0);
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  // Kept to show that selecting an element does not rebuild the view.
  pf::Node* before = view();
  tapElement(2);
  EXPECT_EQ(key(kDSH_Key_lastSelectedElement), 2);
  EXPECT_EQ(panel()->selectedElement(), 2);
  EXPECT_EQ(fileOf(panel()->rightPart()->childByTag(ViewingInfo::kRightIcon)),
            "s_stagesetting_elementselect_fire.png");
  EXPECT_EQ(view(), before);
  EXPECT_EQ(popup(), nullptr);

  tapElement(3);  // water, not owned
  ASSERT_NE(popup(), nullptr);
  // Opening the popup for water leaves fire selected; only a purchase would move the selection.
  EXPECT_EQ(key(kDSH_Key_lastSelectedElement), 2);
  popup()->removeFromParent();
  // Puts the panel back from popup mode, so that the next tap reaches the elements again.
  panel()->popupCloseAction();

  tapElement(2);  // the selected one
  EXPECT_NE(popup(), nullptr);
  // Mode 2 means that a popup is open; closing it returns to 1.
  EXPECT_EQ(panel()->mode, 2);
}

TEST_F(Elemental, APurchaseRaisesTheLevelSelectsItAndKeepsTheViewHiddenUntilThePopupCloses) {
  levels({2, 0, 0});
  setKey(kDSH_Key_lastSelectedElement, 0);
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  tapElement(2);
  ASSERT_NE(popup(), nullptr);
  // Stands for the popup's report of a completed purchase, so neither gold nor a tap on its button
  // is needed.
  panel()->popupBuySuccess();
  EXPECT_EQ(key(kDSH_Key_elementLevelFire), 1);
  EXPECT_EQ(key(kDSH_Key_lastSelectedElement), 2);
  EXPECT_EQ(panel()->mode, 2);
  // The new level is already in place, but view and right part stay hidden behind the popup until
  // popupCloseAction().
  EXPECT_FALSE(view()->isVisible());
  EXPECT_FALSE(panel()->rightPart()->isVisible());
  EXPECT_EQ(static_cast<LevelImg*>(view()->childByTag(5))->level(), 1);  // rebuilt
  EXPECT_EQ(fileOf(panel()->rightPart()->childByTag(ViewingInfo::kRightIcon)),
            "s_stagesetting_elementselect_fire.png");
  panel()->popupCloseAction();
  EXPECT_EQ(panel()->mode, 1);
  EXPECT_TRUE(view()->isVisible());
  EXPECT_TRUE(panel()->rightPart()->isVisible());
}

TEST_F(Elemental, APurchaseNeverRaisesALevelAboveNine) {
  levels({9});
  setKey(kDSH_Key_lastSelectedElement, 0);
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  // Opens the popup directly for code 0, without going through a tap.
  panel()->showPopup(0);
  panel()->popupBuySuccess();
  EXPECT_EQ(key(kDSH_Key_elementLevelEmpty), 9);
}

TEST_F(Elemental, ThePopupsShopAnswerRestoresTheSceneAndOpensTheGoldTab) {
  ASSERT_NE(openStageSelect(2, kViewOffset_elemental), nullptr);
  panel()->showPopup(0);
  panel()->popupGoShop();
  // Leaving for the shop also ends popup mode, and the scene must accept touches again.
  EXPECT_EQ(panel()->mode, 1);
  EXPECT_TRUE(scene->isAccepting());
  ASSERT_NE(scene->shop(), nullptr);
}

struct HintCase {
  const char* name;
  int chapter;
  // An element code, used as the index into kSpots.
  int element;
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.name;
}

class Hint : public Elemental, public ::testing::WithParamInterface<HintCase> {};

TEST_P(Hint, BouncesAboveTheChaptersElement) {
  ASSERT_NE(openStageSelect(GetParam().chapter, kViewOffset_elemental), nullptr);
  std::vector<pf::Node*> hints = childrenShowing(view(), "elemental_hint.png");
  // Fatal, because the lines below read hints[0].
  ASSERT_EQ(hints.size(), 1u);
  pf::Point p = kSpots[GetParam().element].at;
  pf::Point h = hints[0]->position();
  EXPECT_FLOAT_EQ(h.x, p.x);
  // The hint moves between 20 and 40 above the element; 0.01 allows for float rounding at the two
  // ends.
  EXPECT_GE(h.y, p.y + 20 - 0.01f);
  EXPECT_LE(h.y, p.y + 40 + 0.01f);
  // The position is read before and after a tenth of a second: it must have changed and still lie
  // within the same range.
  tp.stepSeconds(0.1);
  EXPECT_NE(hints[0]->position().y, h.y);  // it bounces
  EXPECT_GE(hints[0]->position().y, p.y + 20 - 0.01f);
  EXPECT_LE(hints[0]->position().y, p.y + 40 + 0.01f);
}

// Chapter and element are both in the name, so a failing row can be told from the test's name
// alone, for example Chapter3Water.
INSTANTIATE_TEST_SUITE_P(Cases, Hint,
                         ::testing::Values(HintCase{"Chapter1Fire", 1, 2}, HintCase{"Chapter2Fire", 2, 2},
                                           HintCase{"Chapter3Water", 3, 3}, HintCase{"Chapter5Life", 5, 1},
                                           HintCase{"Chapter8Life", 8, 1}, HintCase{"Chapter9Water", 9, 3},
                                           HintCase{"Chapter10Water", 10, 3},
                                           HintCase{"Chapter11Fire", 11, 2},
                                           HintCase{"Chapter15Life", 15, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
