// Tests stages/viewing_info.h: the first view, swipes and their thresholds, the slide, view 1's
// pictures by stage, the stage change and the right-hand part.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "front/spin_missile.h"
#include "platform/scene/menu.h"
#include "stages/stage_setting.h"
#include "stages/viewing_info.h"
#include "stages_fixture.h"

namespace {

// Lies well inside the band of start heights, which runs from 92 to 318 with both edges excluded,
// so a swipe from here is judged by its distance alone.
constexpr pf::Point kInside{200, 200};

class Panel : public StagesTest {
 protected:
  // View tags are the view numbers: 1 the preview, 2 the elements, 3 the pets. openStageSelect
  // must have succeeded first.
  int shown() { return panel()->currentView()->tag(); }
  // A swipe, then the slide run to its end.
  void swipeAndSettle(float dx) {
    swipe(kInside, dx);
    // The incoming view starts 275 points away and moves 25 a frame, so it arrives after eleven
    // frames; the twelfth makes it the current view. With fewer steps shown() would still give the
    // old one.
    tp.step(12);
  }
};

TEST_F(Panel, FirstViewIsDrawnOneHalfOneSixthOneThird) {
  for (int view : {1, 2, 3}) {
    SCOPED_TRACE(view);
    ASSERT_NE(openStageSelect(2, view), nullptr);
    EXPECT_EQ(shown(), view);
    EXPECT_EQ(panel()->viewOffset(), view);
  }
  // Over many seeds the three views come up about 1/2, 1/6 and 1/3 of the time.
  int counts[4] = {};
  for (long seed = 1; seed <= 600; ++seed) {
    // A fixed seed for every round makes the counts repeatable. The bounds allow more than three
    // standard deviations: for view 1, sqrt(600 * 1/2 * 1/2) is about 12 against an allowance of
    // 45.
    srand48(seed);
    ViewingInfo* v = ViewingInfo::create(2, 1);
    ++counts[v->currentView()->tag()];
  }
  EXPECT_NEAR(counts[1], 300, 45);
  EXPECT_NEAR(counts[2], 100, 30);
  EXPECT_NEAR(counts[3], 200, 40);
}

struct SwipeCase {
  const char* name;
  float dx;
  int after;  // from view 1
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes, so it has to stay in the namespace of SwipeCase.
void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class PanelSwipe : public Panel, public ::testing::WithParamInterface<SwipeCase> {};

// The comparison is strict on both sides: 50 and -50 stay on view 1, while 51 goes back past the
// first view to 3 and -51 goes on to 2.
TEST_P(PanelSwipe, OnlyAMoveOfMoreThanFiftyPointsSwitches) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  swipeAndSettle(GetParam().dx);
  EXPECT_EQ(shown(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelSwipe,
                         ::testing::Values(SwipeCase{"RightExactlyFifty", 50, 1},
                                           SwipeCase{"LeftExactlyFifty", -50, 1},
                                           SwipeCase{"RightFiftyOneShowsThePrevious", 51, 3},
                                           SwipeCase{"LeftFiftyOneShowsTheNext", -51, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BandCase {
  const char* name;
  float y;
  bool switches;
};

void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class PanelBand : public Panel, public ::testing::WithParamInterface<BandCase> {};

TEST_P(PanelBand, TouchesStartStrictlyInsideTheBand) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  // Eighty points is beyond the fifty-point threshold, so only the start height can keep the view
  // at 1.
  swipe({200, GetParam().y}, -80);
  tp.step(12);
  EXPECT_EQ(shown(), GetParam().switches ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelBand,
                         ::testing::Values(BandCase{"AtTheBottomEdge", 92, false},
                                           BandCase{"JustAboveIt", 93, true},
                                           BandCase{"JustBelowTheTop", 317, true},
                                           BandCase{"AtTheTopEdge", 318, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panel, OneTouchSwitchesOnce) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  tp.touchDown(kInside);
  tp.touchMove({140, 200});
  tp.step(12);
  // The slide is over, so it can't be what holds these moves back: 180 points left and 100 right
  // of the start would both pass the threshold, but this touch has already made its switch.
  tp.touchMove({20, 200});
  tp.touchMove({300, 200});
  tp.step(12);
  tp.touchUp({300, 200});
  EXPECT_EQ(shown(), 2);
  // Once the touch has ended, the start point reads (-200, -200), which lies outside the band.
  EXPECT_EQ(panel()->touchStart(), pf::Point(-200, -200));
}

// The views form a ring, so 3 and 1 are neighbours. The swipe itself runs no frame, and the
// positions read right after it are the starting ones.
TEST_F(Panel, LeftOnThePetsBringsThePreviewFromTheRightAndRightOnThePreviewThePetsFromTheLeft) {
  ASSERT_NE(openStageSelect(2, 3), nullptr);
  swipe(kInside, -60);
  ASSERT_NE(panel()->incomingView(), nullptr);
  EXPECT_EQ(panel()->incomingView()->tag(), 1);
  EXPECT_FLOAT_EQ(panel()->incomingView()->position().x, 275);
  tp.step(12);
  EXPECT_EQ(shown(), 1);
  swipe(kInside, 60);
  ASSERT_NE(panel()->incomingView(), nullptr);
  EXPECT_EQ(panel()->incomingView()->tag(), 3);
  EXPECT_FLOAT_EQ(panel()->incomingView()->position().x, -275);
}

TEST_F(Panel, TheSlideMovesTwentyFivePointsAFrameAndSwapsOnTheTwelfth) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  pf::Node* old = panel()->currentView();
  swipe(kInside, -60);
  EXPECT_EQ(panel()->mode, 2);
  tp.step();
  EXPECT_FLOAT_EQ(panel()->incomingView()->position().x, 250);
  EXPECT_FLOAT_EQ(old->position().x, -25);
  // Eleven frames in all: 275 - 11 * 25 = 0. The new view is in place, but the old one stays
  // current until the next frame.
  tp.step(10);
  ASSERT_NE(panel()->incomingView(), nullptr);
  EXPECT_FLOAT_EQ(panel()->incomingView()->position().x, 0);
  EXPECT_EQ(panel()->currentView(), old);
  tp.step();
  EXPECT_EQ(panel()->incomingView(), nullptr);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(panel()->mode, 1);
}

TEST_F(Panel, TheSlidingPetListMovesItsClipWithIt) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  // The clip's left edge in pixels (two a point) of the drawn frame; none when nothing clips.
  auto clipLeft = [&]() -> int {
    // Takes the first scissor of the frame, so it gives the list's clip only as long as nothing
    // drawn earlier clips.
    for (const auto& op : tp.renderer().ops())
      if (op.kind == pf::RecordingRenderer::Kind::ScissorOn) return op.scissor[0];
    return 9999;
  };
  swipe(kInside, 60);  // the pets come in from the left, at -275
  tp.step();           // at -250: the list's 54 points lie at -196
  EXPECT_EQ(clipLeft(), -392);
  tp.step(10);  // at 0
  EXPECT_EQ(clipLeft(), 108);
  tp.step();
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(clipLeft(), 108);
  swipe(kInside, -60);  // the pets leave to the left
  tp.step();
  // One frame to the left: 54 - 25 = 29 points, or 58 pixels.
  EXPECT_EQ(clipLeft(), 58);
}

TEST_F(Panel, TouchesAndButtonsDuringASlideDoNothing) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  swipe(kInside, -60);
  tp.step(3);
  swipe(kInside, -60);
  pf::Node* sender = pf::Node::create();
  sender->setTag(2);
  panel()->menuAction(sender);  // the pet button
  // Three frames plus these nine are the twelve of the first slide. Had the second swipe or the
  // button been queued, another view would be incoming now.
  tp.step(9);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(panel()->incomingView(), nullptr);
}

TEST_F(Panel, ElementAndPetButtonsShowTheirViews) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  pf::Ref<pf::Node> element = pf::Node::create();
  // Button tags are not view numbers: tag 1 leads to view 2 and tag 2 to view 3.
  element->setTag(1);
  pf::Ref<pf::Node> pet = pf::Node::create();
  pet->setTag(2);
  panel()->menuAction(element.get());
  tp.step(12);
  EXPECT_EQ(shown(), 2);
  panel()->menuAction(pet.get());
  tp.step(12);
  EXPECT_EQ(shown(), 3);
  panel()->menuAction(pet.get());  // already shown
  EXPECT_EQ(panel()->incomingView(), nullptr);
  EXPECT_EQ(panel()->mode, 1);
}

struct PreviewCase {
  const char* name;
  int chapter, stage;
  const char* boss;
  const char* minion;
  const char* second;
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
  *os << c.name;
}

class PreviewPictures : public Panel, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewPictures, BossAndMinionsByStage) {
  const PreviewCase& c = GetParam();
  setKey(kDSH_Key_lastSelectedStage, c.chapter, c.stage);
  // Opens every stage that needs a flag, so the stored stage is a selectable one in every case;
  // stage 1 is open without one.
  for (int s = 2; s <= 5; ++s) setFlag(kDSH_Key_stageOpened, c.chapter, s, true);
  ASSERT_NE(openStageSelect(c.chapter, 1), nullptr);
  pf::Node* v = panel()->currentView();
  EXPECT_EQ(fileOf(v->childByTag(ViewingInfo::kBoss)), c.boss);
  EXPECT_EQ(fileOf(v->childByTag(ViewingInfo::kMinion)), c.minion);
  EXPECT_EQ(fileOf(v->childByTag(ViewingInfo::kSecondMinion)), c.second);
  EXPECT_EQ(SelectedMapData::sharedInstance()->selectedStage, c.stage);
}

// The second minion kinds of the balance table: chapter 2 stage 1 is 4, chapter 3 stage 2 is 1,
// chapter 5 stage 1 is 1 and chapter 3 stage 1 is 3 (the chapter itself); hard chapters add 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewPictures,
    ::testing::Values(
        PreviewCase{"Chapter1Stage1", 1, 1, "c1_1_boss_element.png", "", ""},
        PreviewCase{"Chapter1Stage2", 1, 2, "c1_boss_element.png", "c1_monster_element.png", ""},
        PreviewCase{"Chapter1Stage3BossOnly", 1, 3, "c1_boss_element.png", "", ""},
        PreviewCase{"Chapter11Stage1", 11, 1, "c11_1_boss_element.png", "c11_1_monster_element.png", ""},
        PreviewCase{"Chapter2Stage1", 2, 1, "c2_boss_element.png", "c2_monster_element.png",
                    "c4_monster_element.png"},
        PreviewCase{"Chapter3Stage2", 3, 2, "c3_boss_element.png", "c3_monster_element.png",
                    "c1_monster_element.png"},
        PreviewCase{"Chapter3Stage1SecondKindIsTheChapter", 3, 1, "c3_boss_element.png",
                    "c3_monster_element.png", ""},
        PreviewCase{"Chapter12Stage1", 12, 1, "c12_boss_element.png", "c12_monster_element.png",
                    "c14_monster_element.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panel, StageChangeOnViewOneReloadsThePicturesInPlaceAndStoresTheStage) {
  ASSERT_NE(openStageSelect(1, 1), nullptr);
  pf::Node* v = panel()->currentView();
  panel()->changeStage(2);
  EXPECT_EQ(panel()->currentView(), v);
  EXPECT_EQ(panel()->incomingView(), nullptr);
  EXPECT_EQ(fileOf(v->childByTag(ViewingInfo::kBoss)), "c1_boss_element.png");
  EXPECT_EQ(fileOf(v->childByTag(ViewingInfo::kMinion)), "c1_monster_element.png");
  // Stage 3 of chapter 1 has only a boss, so the minion node left from stage 2 has to go.
  panel()->changeStage(3);
  EXPECT_EQ(v->childByTag(ViewingInfo::kMinion), nullptr);
  // Puts another number in the save and then picks the stage already shown: the stage is written
  // back even when it does not change.
  setKey(kDSH_Key_lastSelectedStage, 1, 5);
  panel()->changeStage(3);
  EXPECT_EQ(key(kDSH_Key_lastSelectedStage, 1), 3);
  EXPECT_EQ(panel()->mode, 1);
}

// The change waits for the running slide to end on its twelfth frame (4 + 8). The same frame
// starts a second slide, back to view 1, which takes twelve more.
TEST_F(Panel, AStageChangeDuringASlideShowsTheNewStageOnceTheSlideEnds) {
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  swipe(kInside, -60);
  tp.step(4);
  panel()->changeStage(4);
  tp.step(8);  // the slide to view 2 ends
  EXPECT_EQ(shown(), 2);
  ASSERT_NE(panel()->incomingView(), nullptr);  // view 1 comes back from the left
  tp.step(12);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(fileOf(panel()->currentView()->childByTag(ViewingInfo::kBoss)), "c2_boss_element.png");
  // Stages 1 and 4 of chapter 2 share the boss file, so the stored number is what shows that the
  // change arrived.
  EXPECT_EQ(key(kDSH_Key_lastSelectedStage, 2), 4);
}

TEST_F(Panel, NeverUpgradedPlainMissileShowsLevelOneAndStoresIt) {
  // A saved level of 0 is shown as level 1, and opening the scene writes that 1 back to the save.
  levels({0});
  setKey(kDSH_Key_lastSelectedElement, 0);
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  pf::Node* icon = panel()->rightPart()->childByTag(ViewingInfo::kRightIcon);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(fileOf(icon), "s_stagesetting_elementselect_empty.png");
  auto* badge = dynamic_cast<LevelImg*>(icon->children().at(0));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->level(), 1);
  EXPECT_EQ(key(kDSH_Key_elementLevelEmpty), 1);
  EXPECT_NE(panel()->rightPart()->childByTag(ViewingInfo::kRightPreview), nullptr);
}

TEST_F(Panel, RightPartShowsTheSelectedElementAndPet) {
  levels({3, 2, 0, 0, 4});
  setKey(kDSH_Key_lastSelectedElement, 4);
  // Codes of the owned pets, the selected slot counted from 1, and the opened rows: slot 2 holds
  // code 3, the fast fairy.
  pets({0, 3}, 2, 1);
  ASSERT_NE(openStageSelect(2, 1), nullptr);
  pf::Node* right = panel()->rightPart();
  EXPECT_EQ(fileOf(right->childByTag(ViewingInfo::kRightIcon)), "s_stagesetting_elementselect_wind.png");
  EXPECT_NE(dynamic_cast<SpinUpgradeMissile*>(right->childByTag(ViewingInfo::kRightPreview)), nullptr);
  EXPECT_EQ(fileOf(right->childByTag(ViewingInfo::kRightPet)), "pet_fast_fairy_big.png");
  EXPECT_EQ(right->childByTag(ViewingInfo::kRightPet)->contentSize(), pf::Size(40, 35));
}

TEST_F(Panel, PetPictureOfAnUnknownCodeIsEmpty) {
  // A code without a picture still yields a sprite, only one without a file.
  pf::Sprite* s = ViewingInfo::getPetDetailSprite(6);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(fileOf(s), "");
}

}  // namespace
