// Tests front/gallery.h: the grid page's tiles, the page turns by tap and by swipe with none, one
// and many pictures won, the uncovering after the result screen, and which touches it takes.
#include "front/gallery.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "front_fixture.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace {

// The tag 515 is how a case recognises that the pending scene came from this maker.
pf::Scene* chapterSelectStandIn() {
  pf::Scene* s = pf::Scene::create();
  s->addChild(pf::Layer::create());
  s->setTag(515);
  return s;
}

class GalleryTest : public FrontTest {
 protected:
  // Stores rank 3, which the gallery takes as won. The cases call it before open(), so the first
  // page is already built from these ranks.
  void win(std::initializer_list<std::pair<int, int>> stages) {
    for (auto [chapter, stage] : stages) hub->setIntegerForKey(kDSH_Key_stageRank, chapter, stage, 3);
  }
  Gallery* open() {
    show(Gallery::scene());
    return running<Gallery>();
  }
  // One move and a release at the same point. A negative dx drags left, which turns forward; a
  // positive one turns backward.
  void swipe(float dx, pf::Point from = {200, 240}) {
    tp.touchDown(from);
    tp.touchMove({from.x + dx, from.y});
    tp.touchUp({from.x + dx, from.y});
  }
  // Frames until the page change has ended; false when it does not.
  bool settleTurn(Gallery* g) {
    // Waits at most 120 frames, two seconds at 60 a second, so a turn that hangs fails the case
    // instead of blocking it.
    return tp.stepUntil([&] { return g->isInputOpen(); }, 120);
  }

  // "grid", or the picture's file.
  static std::string pageName(pf::Node* page) {
    // The first child sprite with a texture decides, so the tiles and covers that follow the
    // grid's background are not looked at. A page without such a sprite gives "?".
    for (pf::Node* n : page->children())
      if (auto* s = dynamic_cast<pf::Sprite*>(n); s && s->texture())
        return s->texture()->key() == "gallery_backImg.png" ? "grid" : s->texture()->key();
    return "?";
  }
  // The menus on a page holding one item each, by the item's tag.
  static pf::Menu* menuOf(pf::Node* page, int tag) {
    // Compares the first item's tag and returns null when no menu has it, which is also how a case
    // notices a missing button.
    for (pf::Node* n : page->children())
      if (auto* m = dynamic_cast<pf::Menu*>(n); m && m->childCount() && m->children()[0]->tag() == tag)
        return m;
    return nullptr;
  }
  // Keeps the order of the page's children, so the result can be compared with the tiles in
  // building order.
  static std::vector<pf::Point> coversOf(pf::Node* page) {
    std::vector<pf::Point> at;
    for (pf::Node* n : page->children())
      if (auto* s = dynamic_cast<pf::Sprite*>(n); s && s->texture() && s->texture()->key() == Gallery::kCover)
        at.push_back(s->position());
    return at;
  }
  // One swipe, and what came of it: "none", or the turn's direction and the page shown after it.
  std::string turnBy(Gallery* g, float dx) {
    pf::Node* before = g->currentPage();
    swipe(dx);
    // Without a next page no turn began. That counts as "none" only if input is still open and the
    // page is the same one; anything else gives "?" and fails the comparison.
    if (!g->nextPage()) return g->isInputOpen() && g->currentPage() == before ? "none" : "?";
    tp.step();  // the turn is under way
    // A forward turn is carried by the page that leaves, a backward one by the page that arrives,
    // so the two directions are read from different pages. This has to happen before the turn
    // settles, because a grid page that turned in is then replaced by a copy without the turn.
    std::string way = before->hasPageTurn() && !before->pageTurnBackward()                ? "forward "
                      : g->nextPage()->hasPageTurn() && g->nextPage()->pageTurnBackward() ? "backward "
                                                                                          : "? ";
    if (!settleTurn(g)) return way + "unfinished";
    return way + pageName(g->currentPage());
  }
};

// Columns lie 67 points apart from x 60, rows 64 apart from y 375 downwards. From tag 4 on, the
// column is (tag - 4) % 4 and the row 1 + (tag - 4) / 4: tag 16 gives column 0 and row 4, so x 60
// and y 375 - 256 = 119.
struct TileRow {
  int tag, chapter, stage;
  pf::Point at;
};

// Tags in building order; the top row's third place is empty and its fourth holds the home button.
const TileRow kTiles[] = {
    {2, 1, 1, {60, 375}},   {3, 11, 1, {127, 375}},  {4, 1, 5, {60, 311}},  {5, 11, 5, {127, 311}},
    {6, 2, 5, {194, 311}},  {7, 12, 5, {261, 311}},  {8, 3, 5, {60, 247}},  {9, 13, 5, {127, 247}},
    {10, 4, 5, {194, 247}}, {11, 14, 5, {261, 247}}, {12, 5, 5, {60, 183}}, {13, 15, 5, {127, 183}},
    {14, 6, 5, {194, 183}}, {15, 16, 5, {261, 183}}, {16, 7, 5, {60, 119}}, {17, 17, 5, {127, 119}},
    {18, 8, 5, {194, 119}}, {19, 18, 5, {261, 119}}, {20, 9, 5, {60, 55}},  {21, 19, 5, {127, 55}},
    {22, 10, 5, {194, 55}}, {23, 20, 5, {261, 55}},
};

TEST_F(GalleryTest, EveryPictureWonIsAButtonOnItsTileInTagOrder) {
  for (const TileRow& t : kTiles) hub->setIntegerForKey(kDSH_Key_stageRank, t.chapter, t.stage, 3);
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(pageName(g->currentPage()), "grid");
  EXPECT_TRUE(coversOf(g->currentPage()).empty());
  for (const TileRow& t : kTiles) {
    SCOPED_TRACE(t.tag);
    pf::Menu* tile = menuOf(g->currentPage(), t.tag);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->position(), t.at);
    auto* item = static_cast<pf::ImageItem*>(tile->children()[0]);
    std::string stage = "c" + std::to_string(t.chapter) + "_s" + std::to_string(t.stage);
    // The button shows the stage's "_frame" picture, while the tile table keeps the "_visible" one
    // that its page will show.
    EXPECT_EQ(static_cast<pf::Sprite*>(item->normalImage())->texture()->key(), stage + "_frame.png");
    EXPECT_EQ(item->selectedImage()->color(), (pf::Color3B{166, 166, 166}));
    EXPECT_EQ(g->tileTable().at(t.tag), stage + "_visible.png");
  }
  ASSERT_NE(menuOf(g->currentPage(), Gallery::kHomeTag), nullptr);
  EXPECT_EQ(menuOf(g->currentPage(), Gallery::kHomeTag)->position(), (pf::Point{261, 375}));
}

TEST_F(GalleryTest, WithNothingWonEveryTileIsACoverAndOnlyHomeActs) {
  Loading::overrideRoute(kSceneCode_chapterSelect, &chapterSelectStandIn);
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  std::vector<pf::Point> expected;
  for (const TileRow& t : kTiles) expected.push_back(t.at);
  EXPECT_EQ(coversOf(g->currentPage()), expected);
  // "tt" is the table's entry for a stage that is not won; the swipes below find no picture to go
  // to and leave the grid in place.
  for (const TileRow& t : kTiles) EXPECT_EQ(g->tileTable().at(t.tag), "tt") << t.tag;
  EXPECT_EQ(turnBy(g, -80), "none");
  EXPECT_EQ(turnBy(g, 80), "none");
  tp.tap({60, 375});  // a cover
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
  tp.tap({261, 375});
  ASSERT_NE(tp.director().pendingScene(), nullptr);
  EXPECT_EQ(tp.director().pendingScene()->tag(), 515);
  // One click in all: the home button made it and the tap on the cover made none.
  EXPECT_EQ(soundCalls("playEffect sound_buttonClick_Low.m4a"), 1);
}

// The lengths of left and right set how many swipes are made. The last swipe left has to end on
// the grid, since the swipes right start from there.
struct TurnsCase {
  const char* name;
  std::vector<std::pair<int, int>> won;
  std::vector<std::string> left, right;  // from the grid: swipes left, then from the grid again swipes right
};

// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const TurnsCase& c, std::ostream* os) {
  *os << c.name;
}

class GalleryTurns : public GalleryTest, public ::testing::WithParamInterface<TurnsCase> {};

TEST_P(GalleryTurns, SwipesGoFromPictureToPictureSkippingTheMissingOnes) {
  const TurnsCase& c = GetParam();
  for (auto [chapter, stage] : c.won) hub->setIntegerForKey(kDSH_Key_stageRank, chapter, stage, 3);
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  std::vector<std::string> left, right;
  for (std::size_t i = 0; i < c.left.size(); ++i) left.push_back(turnBy(g, -80));
  EXPECT_EQ(left, c.left);
  ASSERT_TRUE(g->isGridShown());
  for (std::size_t i = 0; i < c.right.size(); ++i) right.push_back(turnBy(g, 80));
  EXPECT_EQ(right, c.right);
}

// Pictures follow in tag order, not chapter order. In the last row 11-5 has tag 5 and 7-5 has tag
// 16, so chapter 11 comes before chapter 7.
const TurnsCase kTurns[] = {
    {"NonePictureWon", {}, {"none"}, {"none"}},
    {"OnlyChapterElevenStageOne",
     {{11, 1}},
     {"forward c11_s1_visible.png", "forward grid"},
     {"backward c11_s1_visible.png", "backward grid"}},
    {"FourPicturesWon",
     {{1, 1}, {11, 5}, {7, 5}, {20, 5}},
     {"forward c1_s1_visible.png", "forward c11_s5_visible.png", "forward c7_s5_visible.png",
      "forward c20_s5_visible.png", "forward grid"},
     {"backward c20_s5_visible.png", "backward c7_s5_visible.png", "backward c11_s5_visible.png",
      "backward c1_s1_visible.png", "backward grid"}},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Won, GalleryTurns, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GalleryTest, ATapOnATileTurnsToItsPictureAndItsButtonTurnsBackToAFreshGrid) {
  win({{2, 5}, {12, 5}});
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  tp.tap({261, 311});  // tag 7, chapter 12 stage 5
  EXPECT_FALSE(g->isInputOpen());
  EXPECT_EQ(g->shownTag(), 7);
  EXPECT_FALSE(g->isGridShown());
  ASSERT_NE(g->nextPage(), nullptr);
  // Going forward, the leaving page carries the turn and lies on top at 2, and the picture waits
  // beneath it at 1.
  EXPECT_EQ(g->nextPage()->zOrder(), 1);
  EXPECT_EQ(g->currentPage()->zOrder(), 2);
  ASSERT_TRUE(settleTurn(g));
  EXPECT_EQ(pageName(g->currentPage()), "c12_s5_visible.png");
  pf::Menu* back = menuOf(g->currentPage(), Gallery::kHomeTag);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->position(), (pf::Point{295, 375}));

  tp.tap({295, 375});
  ASSERT_NE(g->nextPage(), nullptr);
  pf::Node* turned = g->nextPage();
  // Going back it is the other way round: the arriving grid turns in on top of the picture.
  EXPECT_EQ(turned->zOrder(), 2);
  EXPECT_EQ(g->currentPage()->zOrder(), 1);
  ASSERT_TRUE(settleTurn(g));
  EXPECT_TRUE(g->isGridShown());
  EXPECT_EQ(g->shownTag(), Gallery::kGridTag);
  EXPECT_EQ(pageName(g->currentPage()), "grid");
  // The page that carried the turn was replaced by an untouched copy.
  EXPECT_NE(g->currentPage(), turned);
  EXPECT_FALSE(g->currentPage()->hasPageTurn());
  // The copy lies at 2 like the first grid page, ready to be the upper page of the next forward
  // turn.
  EXPECT_EQ(g->currentPage()->zOrder(), 2);
  EXPECT_EQ(soundCalls("playEffect sound_buttonClick_Low.m4a"), 0);  // only the home button clicks
}

TEST_F(GalleryTest, NothingIsTakenWhileAPageTurns) {
  win({{1, 5}, {11, 5}});
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  swipe(-80);
  ASSERT_EQ(g->shownTag(), 4);
  swipe(-80);
  tp.tap({127, 311});  // tag 5, still under the turning page
  tp.step(5);
  // A second swipe left or the tap on tag 5 would each lead to tag 5. Ending on tag 4 shows that
  // none of the three touches was taken or kept for later.
  swipe(-80);
  ASSERT_TRUE(settleTurn(g));
  EXPECT_EQ(g->shownTag(), 4);
  EXPECT_EQ(pageName(g->currentPage()), "c1_s5_visible.png");
}

TEST_F(GalleryTest, AfterTheResultScreenTheNewTileIsUncoveredBeforeInputOpens) {
  win({{7, 5}, {3, 5}});
  // These two fields name the tile to uncover. Opening the gallery sets them back to 0, so the
  // same tile is not uncovered again the next time.
  state->galleryChapter = 7;
  state->galleryStage = 5;
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(state->galleryChapter, 0);
  EXPECT_EQ(state->galleryStage, 0);
  ASSERT_NE(g->revealCover(), nullptr);
  EXPECT_EQ(g->revealCover()->position(), (pf::Point{60, 119}));
  EXPECT_EQ(coversOf(g->currentPage()).size(), 21u);  // 20 missing tiles and the one over tag 16
  EXPECT_FALSE(g->isInputOpen());
  // Half a second in, the cover is turning away. The tap on the tile beneath it and the swipe must
  // both come to nothing.
  tp.step(30);
  EXPECT_TRUE(g->revealCover()->hasPageTurn());
  tp.tap({60, 119});
  swipe(-80);
  EXPECT_EQ(g->nextPage(), nullptr);
  tp.step(30);  // 1.0 s
  EXPECT_EQ(g->revealCover(), nullptr);
  EXPECT_TRUE(g->isInputOpen());
  EXPECT_EQ(coversOf(g->currentPage()).size(), 20u);

  // A later grid page has no cover.
  EXPECT_EQ(turnBy(g, -80), "forward c3_s5_visible.png");
  EXPECT_EQ(turnBy(g, 80), "backward grid");
  EXPECT_EQ(coversOf(g->currentPage()).size(), 20u);
  EXPECT_EQ(g->revealCover(), nullptr);
}

// moveY is the height of both the move and the release, whatever the height of the touch down.
struct SwipeCase {
  const char* name;
  pf::Point down;
  float dx;
  float moveY;
  bool turns;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class GallerySwipe : public GalleryTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(GallerySwipe, CountsOnlyMovesOfMoreThanFiftyPointsInTheField) {
  const SwipeCase& c = GetParam();
  // With one picture won, a swipe in either direction has a page to turn to, so a missing next
  // page can only mean that the touch did not count.
  win({{5, 5}});
  Gallery* g = open();
  ASSERT_NE(g, nullptr);
  // An earlier tap leaves its start behind, far to the right.
  tp.tap({300, 240});
  tp.touchDown(c.down);
  tp.touchMove({c.down.x + c.dx, c.moveY});
  tp.touchUp({c.down.x + c.dx, c.moveY});
  EXPECT_EQ(g->nextPage() != nullptr, c.turns);
}

// The limits are tried from both sides: 50 points against 51, and height 430 against 431. In the
// last row the distance from the earlier tap would be 240 - 300 = -60, enough for a turn.
const SwipeCase kSwipes[] = {
    {"FiftyPointsLeftIsNoSwipe", {200, 240}, -50, 240, false},
    {"FiftyOnePointsLeftIsOne", {200, 240}, -51, 240, true},
    {"FiftyPointsRightIsNoSwipe", {200, 240}, 50, 240, false},
    {"FiftyOnePointsRightIsOne", {200, 240}, 51, 240, true},
    {"AMoveIntoTheTopBandCountsNothing", {200, 240}, -80, 431, false},
    {"AMoveOnTheTopBandsEdgeCounts", {200, 240}, -80, 430, true},
    // Measured from the earlier tap at x 300 it would be a swipe left.
    {"ATouchFromTheTopBandIsNotTheGallerys", {240, 431}, 0, 300, false},
};

INSTANTIATE_TEST_SUITE_P(Moves, GallerySwipe, ::testing::ValuesIn(kSwipes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
