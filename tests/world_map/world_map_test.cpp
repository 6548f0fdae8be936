// Tests stages/new_chapter_selector.h: dragging, flicks, inertia and spring-backs; the lands,
// buttons, ratings, marker and next-chapter arrow built from the save; scrolling to a chapter;
// drawing only the lands on screen; withdrawing the owners' callbacks.
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "net/bramble.h"
#include "platform/scene/menu.h"
#include "social/fb_delegator.h"
#include "social/fb_message_manager.h"
#include "stages/chapter_popup.h"
#include "stages/new_chapter_selector.h"
#include "ui/point_to_arrow.h"
#include "world_map_fixture.h"

namespace {

using WorldMap = WorldMapTest;

// Asks the scheduler rather than isMoving, so that a case can tell inertia from a spring-back.
bool coasting(NewChapterSelector* m) {
  return m->isScheduled(pf::sel(&NewChapterSelector::moveAnimation));
}

// Each end of the map has its own spring-back selector, and either one counts.
bool springing(NewChapterSelector* m) {
  return m->isScheduled(pf::sel(&NewChapterSelector::moveAnimationLeft)) ||
         m->isScheduled(pf::sel(&NewChapterSelector::moveAnimationRight));
}

// ---- Dragging and flicks

struct MoveCase {
  const char* name;
  float dx;
  float x;  // the map's x after one move, from -498 (chapter 5's place)
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

// Moves the map with a single touch move and no lift, so neither a flick nor inertia has a part in
// the result.
class ClampedMove : public WorldMapTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClampedMove, OneMoveInTheBandMovesAtMostTenPoints) {
  setKey(kDSH_Key_lastSelectedChapter, 5);
  opened({5});
  ASSERT_NE(openMap(), nullptr);
  // The expected positions are absolute, so a different starting place has to stop the case here
  // instead of looking like a wrong clamp.
  ASSERT_FLOAT_EQ(mapX(), -498);
  press(160);
  moveTo(160 + GetParam().dx);
  EXPECT_FLOAT_EQ(mapX(), GetParam().x);
}

// The clamp works alike in both directions: 25 becomes 10, giving -488 or -508, while 4 passes
// unchanged and gives -494.
INSTANTIATE_TEST_SUITE_P(Cases, ClampedMove,
                         ::testing::Values(MoveCase{"TwentyFiveRightMovesTen", 25, -488},
                                           MoveCase{"TwentyFiveLeftMovesTen", -25, -508},
                                           MoveCase{"FourRightMovesFour", 4, -494}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlickCase {
  const char* name;
  float dx;
  double seconds;
  float speed;  // flickSpeed after the lift
  bool coasts;
};

void PrintTo(const FlickCase& c, std::ostream* os) {
  *os << c.name;
}

class Flick : public WorldMapTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(Flick, SpeedFromDistanceAndTime) {
  const FlickCase& c = GetParam();
  setKey(kDSH_Key_lastSelectedChapter, 5);
  ASSERT_NE(openMap(), nullptr);
  press(100);
  letPass(c.seconds);
  lift(100 + c.dx);
  // Read before any frame runs, because the first frame of inertia already lowers the speed.
  EXPECT_FLOAT_EQ(map->flickSpeed, c.speed);
  EXPECT_EQ(coasting(map), c.coasts);
}

// The values fit distance over time divided by 100, brought 2 nearer to zero and cut to a whole
// number: 100 / 0.1 / 100 - 2 = 8, and -3.7 + 2 = -1.7 gives -1. At 25 points only 0.5 is left,
// which counts as no flick. With no time passed there is no speed to work out, and the result is
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flick,
    ::testing::Values(FlickCase{"HundredPointsIn100msGivesEight", 100, 0.1, 8, true},
                      FlickCase{"TwentyFivePointsIn100msGivesNone", 25, 0.1, 0, false},
                      FlickCase{"MinusThirtySevenIn100msGivesMinusOne", -37, 0.1, -1, true},
                      FlickCase{"TwoHundredPointsIn100msGivesEighteen", 200, 0.1, 18, true},
                      FlickCase{"NoTimePassedGivesNone", 100, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldMap, InertiaLosesATenthPerFrameAndStops) {
  setKey(kDSH_Key_lastSelectedChapter, 5);
  ASSERT_NE(openMap(), nullptr);
  press(100);
  letPass(0.1);
  lift(200);  // the lift's own move: 10 points
  // The finger travelled 100 points, but the clamp holds for the move made by the lift too: -498 +
  // 10 = -488.
  EXPECT_FLOAT_EQ(mapX(), -488);
  tp.step();
  // The speed drops before the map moves: 8 becomes 7.9 and -488 + 7.9 = -480.1. The next frame
  // adds 7.8. Repeated float subtraction is why these checks allow a small error.
  EXPECT_NEAR(mapX(), -480.1f, 1e-3);
  EXPECT_TRUE(map->isMoving);
  tp.step();
  EXPECT_NEAR(mapX(), -472.3f, 1e-3);
  // A speed of 8 losing 0.1 a frame lasts 80 frames, so these are more than enough.
  tp.step(100);
  EXPECT_FALSE(coasting(map));
  EXPECT_FALSE(map->isMoving);
  EXPECT_FLOAT_EQ(map->flickSpeed, 0);
  // 7.9 + 7.8 + ... + 0.1 = 316 points of coasting in all.
  EXPECT_NEAR(mapX(), -488 + 316, 0.25);
}

// The ten-point limit cuts the distance of a frame, not the stored speed: the map goes from -488
// to -478 while the speed falls from 18 to 17.9 as usual.
TEST_F(WorldMap, AFastFlickCoastsTenPointsAFrame) {
  setKey(kDSH_Key_lastSelectedChapter, 5);
  ASSERT_NE(openMap(), nullptr);
  press(100);
  letPass(0.1);
  lift(300);  // speed 18
  tp.step();
  EXPECT_FLOAT_EQ(mapX(), -478);
  EXPECT_NEAR(map->flickSpeed, 17.9f, 1e-4);
}

// Chapter 2 lies close enough to the left end for the coast to run over it: the lift leaves the
// map at -63, and a speed of 8 would carry it 316 points further.
TEST_F(WorldMap, InertiaPastTheLeftEndSpringsBack) {
  setKey(kDSH_Key_lastSelectedChapter, 2);
  opened({2});
  ASSERT_NE(openMap(), nullptr);
  ASSERT_FLOAT_EQ(mapX(), -73);
  press(100);
  letPass(0.1);
  lift(200);
  float furthest = mapX();
  for (int i = 0; i < 40; ++i) {
    tp.step();
    // Keeps the largest x. Without it, a map that merely stopped at 0 would pass as one that went
    // beyond and came back.
    furthest = std::max(furthest, mapX());
  }
  EXPECT_GT(furthest, 0);
  EXPECT_FLOAT_EQ(mapX(), 0);
  EXPECT_FALSE(coasting(map));
  EXPECT_FALSE(springing(map));
  EXPECT_FALSE(map->isMoving);
}

struct SpringCase {
  const char* name;
  int chapter;                // key 0: where the map starts
  std::vector<float> moves;   // each within the ten-point clamp
  // The start plus the sum of the moves, for example -1320 - 23 = -1343.
  float released;             // the map's x at the lift
  std::vector<float> frames;  // its x after each following frame
};

void PrintTo(const SpringCase& c, std::ostream* os) {
  *os << c.name;
}

class SpringBack : public WorldMapTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringBack, ReleasedSlowlyBeyondAnEnd) {
  const SpringCase& c = GetParam();
  setKey(kDSH_Key_lastSelectedChapter, c.chapter);
  ASSERT_NE(openMap(), nullptr);
  float x = 200;
  press(x);
  for (float dx : c.moves) moveTo(x += dx);
  // A full second makes the release too slow for a flick, so inertia cannot mix with the
  // spring-back.
  letPass(1.0);
  // Lifts at the last point of the drag, so the lift adds no movement of its own.
  lift(x);
  ASSERT_FLOAT_EQ(mapX(), c.released);
  for (float expected : c.frames) {
    tp.step();
    EXPECT_FLOAT_EQ(mapX(), expected);
  }
  // One frame more than the case lists: the map must rest at the end and not run past it, and the
  // spring-back must have been unscheduled.
  tp.step();
  EXPECT_FLOAT_EQ(mapX(), c.frames.back());
  EXPECT_FALSE(springing(map));
  EXPECT_FALSE(map->isMoving);
}

// The map returns ten points a frame and the last step is shortened to what is left: 25, 15, 5, 0
// on the left, and 3 points from -1323 to -1320 on the right.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpringBack,
    ::testing::Values(SpringCase{"TwentyFiveBeyondTheLeftEnd", 0, {10, 10, 5}, 25, {15, 5, 0}},
                      SpringCase{
                          "TwentyThreeBeyondTheRightEnd", 10, {-10, -10, -3}, -1343, {-1333, -1323, -1320}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldMap, ATouchBelowTheBandStopsAMovementButMovesNothing) {
  setKey(kDSH_Key_lastSelectedChapter, 5);
  ASSERT_NE(openMap(), nullptr);
  press(100);
  letPass(0.1);
  lift(200);
  tp.step(2);
  // Makes sure there is a coast to stop; otherwise the rest of the case would prove nothing.
  ASSERT_TRUE(coasting(map));
  float x = mapX();
  // The earlier touch's start must not turn this one into a flick.
  press(100, 100);
  // The 80 points that follow in 0.1 s would make a flick if this touch counted as a drag.
  letPass(0.1);
  moveTo(180, 100);
  moveTo(180, 200);  // into the band: still no drag
  tp.step(5);
  lift(180, 100);
  tp.step(5);
  // The position is unchanged since just before the press, so the press itself stopped the coast
  // and later moves added nothing.
  EXPECT_FLOAT_EQ(mapX(), x);
  EXPECT_FALSE(coasting(map));
  EXPECT_FALSE(springing(map));
}

// The save names no last chapter, so the map starts at 0, its left end, and any pull to the right
// goes beyond it.
TEST_F(WorldMap, DraggedPastTheLeftEndSpringsBackOnLeavingTheBand) {
  ASSERT_NE(openMap(), nullptr);
  press(100);
  moveTo(110);
  moveTo(120);
  ASSERT_FLOAT_EQ(mapX(), 20);
  moveTo(120, 140);  // below the band, the finger still down
  tp.step();
  EXPECT_FLOAT_EQ(mapX(), 10);
  tp.step();
  EXPECT_FLOAT_EQ(mapX(), 0);
  // The spring-back ran with the touch still held, so leaving the band started it and not a lift.
  EXPECT_TRUE(tp.director().touches().isDown(0));
}

TEST_F(WorldMap, ATapThatStopsACoastBeyondAnEndStillSpringsBack) {
  setKey(kDSH_Key_lastSelectedChapter, 2);
  opened({2});
  ASSERT_NE(openMap(), nullptr);
  press(100);
  letPass(0.1);
  lift(200);
  while (mapX() <= 0 && coasting(map)) tp.step();
  // The loop above also ends if the coast dies out first, so this confirms that the map really
  // passed the end.
  ASSERT_GT(mapX(), 0);
  tp.tap({160, 100});  // below the band
  // A frame moves the map at most ten points, so it lies no more than ten beyond the end. One
  // frame of springing back covers that and five leave room.
  tp.step(5);
  EXPECT_FLOAT_EQ(mapX(), 0);
}

// ---- Scrolling to a chapter and the edge arrows

struct OffsetCase {
  const char* name;
  int chapter;
  float x;  // from -498
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << c.name;
}

class InitOffset : public WorldMapTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(InitOffset, ScrollsToTheChaptersPlace) {
  setKey(kDSH_Key_lastSelectedChapter, 5);
  ASSERT_NE(openMap(), nullptr);
  ASSERT_FLOAT_EQ(mapX(), -498);
  // The map jumps at once; no frame is needed before its new position can be read.
  map->initOffset(GetParam().chapter);
  EXPECT_FLOAT_EQ(mapX(), GetParam().x);
}

// Chapters 0, 1 and 11 leave the map where it is, so a caller cannot use them to return to the
// left end. Hard chapters have places of their own: 12 goes to -63 while 2 goes to -73.
INSTANTIATE_TEST_SUITE_P(Cases, InitOffset,
                         ::testing::Values(OffsetCase{"ElevenKeepsTheMap", 11, -498},
                                           OffsetCase{"ZeroKeepsTheMap", 0, -498},
                                           OffsetCase{"OneKeepsTheMap", 1, -498},
                                           OffsetCase{"TenGoesToTheRightEnd", 10, -1320},
                                           OffsetCase{"TwelveGoesToMinus63", 12, -63},
                                           OffsetCase{"SeventeenGoesToMinus868", 17, -868}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldMap, EdgeArrowsShowWhileTheNextChapterIsOutOfView) {
  ASSERT_NE(openMap(), nullptr);
  // Chapter 1's button lies 90 points into land 1, whose left edge is the map's 0.
  EXPECT_FLOAT_EQ(map->pointToArrow()->targetX, 90);
  EXPECT_EQ(map->pointToArrow()->arrowState, 0);
  // At -1320 the button stands at 90 - 1320 = -1230 on the screen, far past the left side.
  map->initOffset(10);
  EXPECT_EQ(map->pointToArrow()->arrowState, 1);  // beyond the left side
  EXPECT_NE(map->pointToArrow()->arrow1, nullptr);
  // Chapter 2 is used for the way back because initOffset(1) would not move the map. At -73 the
  // button is at 90 - 73 = 17, in view again, and the arrow must be removed.
  map->initOffset(2);
  EXPECT_EQ(map->pointToArrow()->arrowState, 0);
  EXPECT_EQ(map->pointToArrow()->arrow1, nullptr);
}

// ---- Lands, buttons, ratings, marker and arrow from the save

std::vector<int> buttonsShown(NewChapterSelector* m) {
  // Probes the chapters in rising order, so the list comes out sorted and can be compared
  // directly. A chapter without a button gives null and is passed over.
  std::vector<int> out;
  for (int c = 1; c <= 20; ++c)
    if (m->innerMap()->button(c)) out.push_back(c);
  return out;
}

// With nothing but the default save, chapter 1 alone has a button and a rating. No marker is
// shown, as the last selected chapter is 0.
TEST_F(WorldMap, NewPlayer) {
  ASSERT_NE(openMap(), nullptr);
  EXPECT_EQ(fileOf(map->innerMap()->land(1)), "map_land_1_1.png");
  for (int j = 2; j <= 5; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(fileOf(map->innerMap()->land(j)), "map_land_" + std::to_string(j) + "_0.png");
    EXPECT_TRUE(onLand(j, "zeph.png").empty());
  }
  EXPECT_EQ(buttonsShown(map), std::vector<int>{1});
  std::vector<pf::Node*> stars = onLand(1, "chapter_rating_empty_star.png");
  // The size is asserted before the sprites are indexed; onLand returns them left to right, 13
  // points apart around the button's x of 90.
  ASSERT_EQ(stars.size(), 3u);
  EXPECT_EQ(stars[0]->position(), (pf::Point{77, 140}));
  EXPECT_EQ(stars[1]->position(), (pf::Point{90, 140}));
  EXPECT_EQ(stars[2]->position(), (pf::Point{103, 140}));
  EXPECT_TRUE(onLand(1, "chapter_rating_clear.png").empty());
  EXPECT_TRUE(onLand(1, "zeph.png").empty());
  EXPECT_FLOAT_EQ(mapX(), 0);
  // The arrow bobs between 20 and 50 points above the button, half a second each way.
  std::vector<pf::Node*> arrow = onLand(1, "last_open_arrow.png");
  ASSERT_EQ(arrow.size(), 1u);
  EXPECT_EQ(map->arrowTarget(), arrow[0]);
  // openMap has already run one frame, so 29 more make the 30 of half a second. The arrow is then
  // at its top, 160 + 50 = 210, and 30 further frames bring it back to 160 + 20 = 180.
  tp.step(29);
  EXPECT_EQ(arrow[0]->position(), (pf::Point{90, 210}));
  tp.step(30);
  EXPECT_EQ(arrow[0]->position(), (pf::Point{90, 180}));
}

TEST_F(WorldMap, ChapterOneWithThreeStarsRevealsItsHardChapter) {
  // Fifteen stars in chapter 1 make the button of chapter 11 appear even though 11 has not been
  // opened. Shown and opened are separate states, which is why its popup still offers the unlock.
  ranks(1, {3, 3, 3, 3, 3});
  setKey(kDSH_Key_lastSelectedChapter, 1);
  ASSERT_NE(openMap(), nullptr);
  EXPECT_EQ(fileOf(map->innerMap()->land(1)), "map_land_1_2.png");
  EXPECT_EQ(fileOf(map->innerMap()->land(2)), "map_land_2_0.png");
  EXPECT_EQ(buttonsShown(map), (std::vector<int>{1, 11}));
  // Chapter 1 shows the perfect picture alone; chapter 11, not opened, no rating.
  std::vector<pf::Node*> perfect = onLand(1, "chapter_rating_perfect.png");
  ASSERT_EQ(perfect.size(), 1u);
  EXPECT_EQ(perfect[0]->position(), (pf::Point{90, 133}));
  for (const char* f : {"chapter_rating_empty_star.png", "chapter_rating_half_star.png",
                        "chapter_rating_full_star.png", "chapter_rating_clear.png"})
    EXPECT_TRUE(onLand(1, f).empty()) << f;
  std::vector<pf::Node*> marker = onLand(1, "zeph.png");
  ASSERT_EQ(marker.size(), 1u);
  EXPECT_EQ(marker[0]->position(), (pf::Point{90, 148}));
  // Its popup offers the unlock.
  tp.step(2);
  tapItemOf(map->innerMap()->button(11));
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->chapter(), 11);
  EXPECT_EQ(popup()->actionMenu()->children()[0]->tag(), ChapterPopup::kUnlock);
}

TEST_F(WorldMap, AfterChapterTenEveryLandShowsAllButtons) {
  // Only the fifth stage has a rank and chapters 2 to 9 stay closed, so it is clearing chapter 10
  // that reveals every button.
  ranks(10, {0, 0, 0, 0, 1});
  ASSERT_NE(openMap(), nullptr);
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(fileOf(map->innerMap()->land(j)), "map_land_" + std::to_string(j) + "_2.png");
  std::vector<int> all;
  for (int c = 1; c <= 20; ++c) all.push_back(c);
  EXPECT_EQ(buttonsShown(map), all);
}

TEST_F(WorldMap, ButtonsAndStatesOfAMiddleLand) {
  opened({2, 3, 4, 13});
  // Chapters 1 and 2 have no stars, so 11 and 12 stay hidden. Chapter 3 has none either, but 13
  // shows because it is opened.
  ranks(4, {3, 3, 3, 3, 3});
  ASSERT_NE(openMap(), nullptr);
  EXPECT_EQ(fileOf(map->innerMap()->land(2)), "map_land_2_2.png");
  EXPECT_EQ(fileOf(map->innerMap()->land(3)), "map_land_3_0.png");
  // 13 is opened, 14 shown for chapter 4's three stars.
  EXPECT_EQ(buttonsShown(map), (std::vector<int>{1, 2, 3, 4, 13, 14}));
}

TEST_F(WorldMap, MarkerOnTheLastSelectedChapter) {
  opened({2, 3});
  setKey(kDSH_Key_lastSelectedChapter, 3);
  ASSERT_NE(openMap(), nullptr);
  std::vector<pf::Node*> marker = onLand(2, "zeph.png");
  ASSERT_EQ(marker.size(), 1u);
  // The marker stands 12 points below the centre of its button, which is at (80, 180).
  EXPECT_EQ(marker[0]->position(), (pf::Point{80, 168}));
  EXPECT_TRUE(onLand(1, "zeph.png").empty());
  EXPECT_FLOAT_EQ(mapX(), -186);
}

struct StarCase {
  const char* name;
  std::vector<int> ranks;  // chapter 1
  const char* left;        // null: the perfect picture alone
  const char* middle;
  const char* right;
  bool clear;  // the cleared picture (stage 5 has a rank)
};

void PrintTo(const StarCase& c, std::ostream* os) {
  *os << c.name;
}

class Rating : public WorldMapTest, public ::testing::WithParamInterface<StarCase> {};

// The rows of the Rating table use these three names in the order left, middle, right.
constexpr const char* E = "chapter_rating_empty_star.png";
constexpr const char* H = "chapter_rating_half_star.png";
constexpr const char* F = "chapter_rating_full_star.png";

TEST_P(Rating, StarsByTheChaptersTotal) {
  const StarCase& c = GetParam();
  ranks(1, c.ranks);
  ASSERT_NE(openMap(), nullptr);
  // One slot for each star position. A slot left empty matches none of the pictures and fails the
  // comparison below.
  std::vector<std::string> shown(3);
  int stars = 0;
  for (const char* f : {E, H, F})
    for (pf::Node* n : onLand(1, f)) {
      ++stars;
      ASSERT_FLOAT_EQ(n->position().y, 140);
      // Turns the sprite's x into its slot. A sprite anywhere else gives -1, which the next line
      // rejects before it is used as an index.
      int at = n->position().x == 77 ? 0 : n->position().x == 90 ? 1 : n->position().x == 103 ? 2 : -1;
      ASSERT_GE(at, 0);
      shown[at] = f;
    }
  if (!c.left) {
    EXPECT_EQ(stars, 0);
    EXPECT_EQ(onLand(1, "chapter_rating_perfect.png").size(), 1u);
    // Stage five has a rank in this case too, but the perfect picture takes the place of the
    // cleared one.
    EXPECT_TRUE(onLand(1, "chapter_rating_clear.png").empty());
    return;
  }
  // Needed beside the slot comparison: two sprites on one position would overwrite each other in
  // shown and go unnoticed.
  EXPECT_EQ(stars, 3);
  EXPECT_EQ(shown, (std::vector<std::string>{c.left, c.middle, c.right}));
  EXPECT_TRUE(onLand(1, "chapter_rating_perfect.png").empty());
  std::vector<pf::Node*> clear = onLand(1, "chapter_rating_clear.png");
  ASSERT_EQ(clear.size(), c.clear ? 1u : 0u);
  if (c.clear) {
    EXPECT_EQ(clear[0]->position(), (pf::Point{90, 133}));
  }
}

// The rows fit five points to a star, with a half star from two: 7 = 5 + 2 gives full and half, 12
// = 10 + 2 gives two full and a half, while 1, 6 and 11 are one short of a half. The cleared
// picture follows stage five and not the total, as Total3WithStageFive shows.
INSTANTIATE_TEST_SUITE_P(Cases, Rating,
                         ::testing::Values(StarCase{"Total1", {1, 0, 0, 0, 0}, E, E, E, false},
                                           StarCase{"Total2", {1, 1, 0, 0, 0}, H, E, E, false},
                                           StarCase{"Total3WithStageFive", {1, 1, 0, 0, 1}, H, E, E, true},
                                           StarCase{"Total6", {3, 3, 0, 0, 0}, F, E, E, false},
                                           StarCase{"Total7", {3, 3, 1, 0, 0}, F, H, E, false},
                                           StarCase{"Total11", {3, 3, 3, 2, 0}, F, F, E, false},
                                           StarCase{"Total12", {3, 3, 3, 3, 0}, F, F, H, false},
                                           StarCase{"Total14", {3, 3, 3, 3, 2}, F, F, H, true},
                                           StarCase{
                                               "Total15", {3, 3, 3, 3, 3}, nullptr, nullptr, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// WalkCase takes this class in its function pointer, and the class takes WalkCase as its
// parameter, so one of them has to be declared ahead.
class NextChapter;

struct WalkCase {
  const char* name;
  // A plain function pointer: the table's lambdas convert to it only as long as they capture
  // nothing.
  void (*save)(NextChapter&);
  int chapter;  // the arrow's
  int land;
  pf::Point button;  // the arrow's button, on its land
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class NextChapter : public WorldMapTest, public ::testing::WithParamInterface<WalkCase> {
 public:
  // The save helpers, for the cases' save functions.
  using WorldMapTest::opened;
  using WorldMapTest::ranks;
  // Every normal chapter opened and with 15 stars, chapter 10 thus cleared.
  void normalsPerfect() {
    for (int c = 1; c <= 10; ++c) ranks(c, {3, 3, 3, 3, 3});
    // Chapter 1 is left out because it shows its button without a stored flag.
    opened({2, 3, 4, 5, 6, 7, 8, 9, 10});
  }
};

TEST_P(NextChapter, ArrowOnTheChapterToPlay) {
  const WalkCase& c = GetParam();
  // The save has to be complete before openMap, since the arrow's chapter is chosen as the map is
  // built.
  c.save(*this);
  ASSERT_NE(openMap(), nullptr);
  for (int j = 1; j <= 5; ++j)
    if (map->innerMap()->land(j)) {
      // Every land holds the number of the one chosen chapter, including lands that do not carry
      // the arrow.
      EXPECT_EQ(map->innerMap()->land(j)->arrowChapter, c.chapter) << j;
    }
  pf::Node* arrow = map->arrowTarget();
  ASSERT_NE(arrow, nullptr);
  // Positions are relative to the land, so the parent is checked before the coordinates mean
  // anything.
  EXPECT_EQ(arrow->parent(), map->innerMap()->land(c.land));
  EXPECT_FLOAT_EQ(arrow->position().x, c.button.x);
  // The arrow starts 20 points above the button and climbs 30 points in 30 frames, so the frame
  // run by openMap accounts for one point; the rest of the tolerance is for rounding.
  EXPECT_NEAR(arrow->position().y, c.button.y + 20, 1.01);  // one frame of bobbing
  EXPECT_EQ(map->innerMap()->button(c.chapter)->position(), c.button);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextChapter,
    ::testing::Values(WalkCase{"NewPlayerOnChapterOne", [](NextChapter&) {}, 1, 1, {90, 160}},
                      WalkCase{"HardTwelveIsTestedBeforeChapterThree",
                               [](NextChapter& t) {
                                 t.ranks(1, {1, 1, 1, 1, 1});
                                 t.ranks(2, {1, 1, 1, 1, 1});
                                 t.ranks(3, {1, 0, 0, 0, 0});
                                 // The ranks are the same as in the next case and only the opened
                                 // hard chapter differs. With 12 opened and unplayed, the arrow
                                 // goes there before chapter 3.
                                 t.opened({2, 3, 12});
                               },
                               12,
                               1,
                               {195, 50}},
                      WalkCase{"HardElevenIsTestedOnlyAtTwo",
                               [](NextChapter& t) {
                                 t.ranks(1, {1, 1, 1, 1, 1});
                                 t.ranks(2, {1, 1, 1, 1, 1});
                                 t.ranks(3, {1, 0, 0, 0, 0});
                                 // Chapter 11 is opened and unplayed, yet the arrow passes it by
                                 // and lands on chapter 3.
                                 t.opened({2, 3, 11});
                               },
                               3,
                               2,
                               {80, 180}},
                      WalkCase{"AfterTenTheHighestOpenedHardChapterBelowFifteen",
                               [](NextChapter& t) {
                                 t.normalsPerfect();
                                 // None of the four has a rank, and the arrow takes the highest of
                                 // them, not the first.
                                 t.opened({11, 12, 13, 14});
                               },
                               14,
                               2,
                               {280, 150}},
                      WalkCase{"AfterTenTheLowestHardChapterNotOpened",
                               [](NextChapter& t) {
                                 t.normalsPerfect();
                                 t.opened({11, 12, 13, 14, 15});
                                 // Chapters 11 to 15 must be perfect, or one of them would hold
                                 // the arrow; 16 is then the lowest one still closed.
                                 for (int h = 11; h <= 15; ++h) t.ranks(h, {3, 3, 3, 3, 3});
                               },
                               16,
                               3,
                               {170, 180}},
                      WalkCase{"AfterTenTheFirstNormalChapterBelowFifteen",
                               [](NextChapter& t) {
                                 t.normalsPerfect();
                                 for (int h = 11; h <= 20; ++h) t.ranks(h, {3, 3, 3, 3, 3});
                                 t.opened({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
                                 // Written after normalsPerfect, which would otherwise overwrite
                                 // it. Chapters 4 and 7 both end at 14 stars, and the lower number
                                 // wins.
                                 t.ranks(4, {3, 3, 3, 3, 2});
                                 t.ranks(7, {3, 3, 3, 2, 3});
                               },
                               4,
                               2,
                               {180, 230}},
                      WalkCase{"AfterTenWithEverythingPerfectOnTwenty",
                               [](NextChapter& t) {
                                 t.normalsPerfect();
                                 for (int h = 11; h <= 20; ++h) t.ranks(h, {3, 3, 3, 3, 3});
                                 // Nothing is left to play or improve, and the arrow falls back to
                                 // the last chapter.
                                 t.opened({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
                               },
                               20,
                               5,
                               {170, 260}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Drawing, missing pictures, buttons

TEST_F(WorldMap, LandsOffTheScreenAreNotDrawn) {
  ASSERT_NE(openMap(), nullptr);
  tp.step();
  EXPECT_TRUE(drawn("map_land_1_1.png"));
  EXPECT_TRUE(drawn("chapter1_menu.png"));
  EXPECT_TRUE(drawn("map_land_2_0.png"));  // 288..608: its left edge is on the screen
  EXPECT_FALSE(drawn("map_land_3_0.png"));
  // The span is the land's left and right edge on the screen. From 625 on it lies wholly past the
  // right side, so the land is skipped.
  EXPECT_EQ(map->innerMap()->land(3)->screenSpan, (pf::Point{625, 945}));
  map->initOffset(10);
  // drawn() looks at the last frame, so a new one has to be rendered after the jump.
  tp.step();
  EXPECT_TRUE(drawn("map_land_5_0.png"));
  EXPECT_FALSE(drawn("map_land_1_1.png"));
  // Skipping a land must skip what stands on it as well: its button and the arrow disappear along
  // with the picture.
  EXPECT_FALSE(drawn("chapter1_menu.png"));
  EXPECT_FALSE(drawn("last_open_arrow.png"));
  EXPECT_EQ(map->innerMap()->land(1)->screenSpan, (pf::Point{-1320, -1000}));
}

TEST_F(WorldMap, ALandWithoutItsPictureIsLeftOut) {
  // Both lines must come before openMap, as the lands load their pictures while the map is built.
  // The policy makes an absent file an actual failure.
  tp.assets().setMissingPolicy(pf::AssetSource::Missing::Fail);
  tp.assets().remove("map_land_3_0.png");
  EXPECT_EQ(LandMap::create(3, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  ASSERT_NE(openMap(), nullptr);
  // The gap stays null and the other lands keep their numbers, so code that walks the lands has to
  // test each one.
  EXPECT_EQ(map->innerMap()->land(3), nullptr);
  EXPECT_NE(map->innerMap()->land(2), nullptr);
  EXPECT_NE(map->innerMap()->land(4), nullptr);
}

TEST_F(WorldMap, AButtonScrollsToItsChapterAndOpensItsPopup) {
  opened({2});
  ASSERT_NE(openMap(), nullptr);
  tapItemOf(map->innerMap()->button(2));
  // The map started at 0, so this shows that the tap scrolled it. The popup opens in the same tap,
  // with no frame in between.
  EXPECT_FLOAT_EQ(mapX(), -73);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->chapter(), 2);
  EXPECT_EQ(popup()->zOrder(), 4);
}

// ---- Withdrawing callbacks

TEST_F(WorldMap, ReplaceActionLeavesAndWithdrawsTheManagerAndTheOwnersCallbacks) {
  ASSERT_NE(openMap(), nullptr);
  FBDelegator* fb = FBDelegator::getInstance();
  // The key is what later shows whether the callback is still registered.
  int key = fb->addDeleSel(owner, fbSel(&MapOwner::socialAnswer));
  auto ready = static_cast<FBMReadySelector>(&MapOwner::managerReady);
  auto friendSel = static_cast<FBMFriendSelector>(&MapOwner::friendChanged);
  // The map's manager, and one the map does not know, both waiting for the server time.
  FBMessageManager* mine = FBMessageManager::create(owner, friendSel, friendSel, ready);
  FBMessageManager* other = FBMessageManager::create(owner, friendSel, friendSel, ready);
  owner->addChild(mine);
  owner->addChild(other);
  map->messageManager = mine;
  map->replaceAction();
  EXPECT_EQ(owner->leaves, 1);
  EXPECT_FALSE(fb->getDeleSel(key));
  // Sends an answer under the withdrawn key; the owner's count has to stay at zero.
  fb->sendFBSingleData(R"({"error":0})", key);
  EXPECT_EQ(owner->answers, 0);
  // Lets the server's answer arrive first. Without it neither manager could be ready, and the
  // silence of the first would prove nothing.
  ASSERT_TRUE(settle());
  tp.step(2);
  EXPECT_FALSE(mine->isReady());
  EXPECT_TRUE(other->isReady());
  // The single call came from the manager the map does not know, so the withdrawal is limited to
  // the map's own.
  EXPECT_EQ(owner->ready, 1);
}

TEST_F(WorldMap, LeavingTheStageWithdrawsTheOwnersSocialCallbacks) {
  ASSERT_NE(openMap(), nullptr);
  FBDelegator* fb = FBDelegator::getInstance();
  int key = fb->addDeleSel(owner, fbSel(&MapOwner::socialAnswer));
  // Shows that the key was registered to begin with, so that its absence at the end means a
  // withdrawal.
  ASSERT_TRUE(fb->getDeleSel(key));
  // Takes the map off the stage without calling replaceAction, so leaving alone has to withdraw
  // the callbacks.
  tp.director().replaceScene(pf::Scene::create());
  tp.step();
  EXPECT_FALSE(fb->getDeleSel(key));
}

}  // namespace
