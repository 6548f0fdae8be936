// Tests stages/chapter_popup.h: the opened and locked forms, unlocking with and without the gold,
// the boss ring of the last chapters, the totals, the pop-in, taking every touch, and OK entering
// stage select.
#include "stages/chapter_popup.h"

#include <string>
#include <vector>

#include "app/alert_engine.h"
#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "stages/new_chapter_selector.h"
#include "stages/stage_setting.h"
#include "world_map_fixture.h"

namespace {

// The Unlock cases compare this whole string with what dialogs() returns, so a change to any one
// field or separator fails them.
constexpr const char* kNotEnoughGold =
    "addSingleDialog|error|You do not have enough gold for this purchase.|Ok|1";

// Opens the popup through the map's own menuAction, as a button would, so the cases cover the path
// from the map as well as the popup. A case must write its save first, because the map is built
// from it.
class Popup : public WorldMapTest {
 protected:
  // The popup of a chapter as its button opens it, its pop-in over unless asked otherwise.
  ChapterPopup* openPopup(int chapter, bool waitForPopIn = true) {
    // A case may have opened the map already to look at it first. A second map would leave the
    // first one behind on the scene.
    if (!map && !openMap()) return nullptr;
    pf::Ref<pf::Node> button(pf::Node::create());
    // The chapter reaches menuAction through the sender's tag alone, so a bare node can take the
    // place of a real button.
    button->setTag(chapter);
    map->menuAction(button.get());
    // Taps have no effect until the pop-in is over, so a case that passes false has to step the
    // frames itself before it can use the menus.
    if (waitForPopIn) tp.step(6);
    return popup();
  }
  // Reads the tag afresh at each call, so the same popup can be asked before and after an unlock.
  // The menu must hold an item, as the first child is taken unchecked.
  static int actionTag(ChapterPopup* p) { return p->actionMenu()->children()[0]->tag(); }
  // The number label on a node at a point.
  static pf::BitmapLabel* labelAt(pf::Node* parent, pf::Point at) {
    // Looks at direct children only and compares positions exactly. The first label found at the
    // point wins, and null means there is none.
    for (pf::Node* c : parent->children())
      if (auto* l = dynamic_cast<pf::BitmapLabel*>(c); l && c->position() == at) return l;
    return nullptr;
  }
  static std::string textAt(pf::Node* parent, pf::Point at) {
    // A missing label becomes the text "(none)", so the comparison fails with a readable message
    // instead of reading through null.
    pf::BitmapLabel* l = labelAt(parent, at);
    return l ? l->string() : "(none)";
  }
};

// One purchase attempt. When it succeeds goldAfter is the gold less the price, as in 10500 - 10000
// = 500; when it is refused goldAfter equals gold.
struct UnlockCase {
  const char* name;
  int chapter;
  int gold;
  const char* price;
  bool unlocks;
  int goldAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const UnlockCase& c, std::ostream* os) {
  *os << c.name;
}

class Unlock : public Popup, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, PaysThePriceOrSaysThereIsNotEnoughGold) {
  const UnlockCase& c = GetParam();
  // The gold is stored before the popup opens because the panel shows the amount beside its gold
  // picture.
  gold(c.gold);
  ChapterPopup* p = openPopup(c.chapter);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(actionTag(p), ChapterPopup::kUnlock);
  EXPECT_EQ(fileOf(p->infoPanel()), "chapter_popup_unlock_price.png");
  EXPECT_EQ(textAt(p->infoPanel(), {50, 12}), c.price);
  EXPECT_EQ(p->bossCase()->position(), (pf::Point{60, 108}));
  std::vector<pf::Node*> icon = childrenShowing(p->infoPanel(), "maingame_gold.png");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(textAt(icon[0], {17, 8}), std::to_string(c.gold));

  // Everything below is read through the popup's accessors again, since the tap may change the
  // form; icon belongs to the form before the tap and is not used after it.
  tapItemOf(p->actionMenu());
  EXPECT_EQ(key(kDSH_Key_savedGold), c.goldAfter);
  // The stored flag has to agree with the gold: a refused purchase must neither charge the player
  // nor open the chapter.
  EXPECT_EQ(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_chapterOpened, c.chapter), c.unlocks);
  if (c.unlocks) {
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(actionTag(p), ChapterPopup::kOk);
    EXPECT_EQ(fileOf(p->infoPanel()), "chapter_popup_star_score.png");
    EXPECT_EQ(p->bossCase()->position(), (pf::Point{112, 108}));
  } else {
    EXPECT_EQ(dialogs(), std::vector<std::string>{kNotEnoughGold});
    EXPECT_EQ(actionTag(p), ChapterPopup::kUnlock);
    EXPECT_EQ(fileOf(p->infoPanel()), "chapter_popup_unlock_price.png");
    EXPECT_EQ(p->bossCase()->position(), (pf::Point{60, 108}));
  }
  EXPECT_EQ(popup(), p);  // the popup stays open either way
}

// The pairs 2000 and 1999, and 20000 and 19999, sit on both sides of a price: the exact amount is
// enough and one less is not.
INSTANTIATE_TEST_SUITE_P(Cases, Unlock,
                         ::testing::Values(UnlockCase{"ElevenWithExactly2000", 11, 2000, "2000", true, 0},
                                           UnlockCase{"ElevenWith1999", 11, 1999, "2000", false, 1999},
                                           UnlockCase{"FifteenWith10500", 15, 10500, "10000", true, 500},
                                           UnlockCase{"TwentyWith20000", 20, 20000, "20000", true, 0},
                                           UnlockCase{"TwentyWith19999", 20, 19999, "20000", false, 19999}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormCase {
  const char* name;
  int chapter;
  bool flag;  // its stored opened flag
  // Differs from the flag in one case: chapter 1 shows OK although its stored flag is false.
  bool okForm;
};

void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

class Form : public Popup, public ::testing::WithParamInterface<FormCase> {};

TEST_P(Form, OpenedChaptersShowOkAndTheOthersUnlock) {
  const FormCase& c = GetParam();
  setFlag(kDSH_Key_chapterOpened, c.chapter, c.flag);
  ChapterPopup* p = openPopup(c.chapter);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(actionTag(p), c.okForm ? ChapterPopup::kOk : ChapterPopup::kUnlock);
  EXPECT_EQ(fileOf(p->infoPanel()),
            c.okForm ? "chapter_popup_star_score.png" : "chapter_popup_unlock_price.png");
  // The chapter's number within its difficulty, and the difficulty.
  EXPECT_EQ(textAt(p->body(), {125, 170}), std::to_string((c.chapter - 1) % 10 + 1));
  // Chapter 13 reads 3 in difficulty 2, from (13 - 1) % 10 + 1. Taking 1 off first makes chapters
  // 10 and 20 read 10 rather than 0.
  EXPECT_EQ(textAt(p->body(), {160, 170}), c.chapter > 10 ? "2" : "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, Form,
                         ::testing::Values(FormCase{"ChapterOneWithoutItsFlag", 1, false, true},
                                           FormCase{"ChapterTwoOpened", 2, true, true},
                                           FormCase{"ChapterTwoClosed", 2, false, false},
                                           FormCase{"HardThirteenOpened", 13, true, true},
                                           FormCase{"HardThirteenClosed", 13, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RingCase {
  const char* name;
  int chapter;
  bool flag;
  const char* boss;
  const char* outside;
  // Zero means that the boss picture stands without a ring; the outside picture is then searched
  // for to show that it is absent.
  int copies;
};

void PrintTo(const RingCase& c, std::ostream* os) {
  *os << c.name;
}

class BossRing : public Popup, public ::testing::WithParamInterface<RingCase> {};

TEST_P(BossRing, TheLastChapterOfEachDifficultyRingsItsBoss) {
  const RingCase& c = GetParam();
  setFlag(kDSH_Key_chapterOpened, c.chapter, c.flag);
  ChapterPopup* p = openPopup(c.chapter);
  ASSERT_NE(p, nullptr);
  std::vector<pf::Node*> boss = childrenShowing(p->bossCase(), c.boss);
  ASSERT_EQ(boss.size(), 1u);
  pf::Size cs = p->bossCase()->contentSize();
  EXPECT_EQ(boss[0]->position(), (pf::Point{cs.width / 2, cs.height / 2}));
  // The ring's pictures are children of the boss picture, not of the case around it.
  std::vector<pf::Node*> ring = childrenShowing(boss[0], c.outside);
  ASSERT_EQ(ring.size(), static_cast<std::size_t>(c.copies));
  std::vector<float> turns;
  for (pf::Node* r : ring) turns.push_back(r->rotation());
  // Ten copies share the full turn, 360 / 10 = 36 degrees apart, so the last stands at 324. The
  // order is that of the children. With no copies the size check above has said everything.
  if (c.copies) {
    EXPECT_EQ(turns, (std::vector<float>{0, 36, 72, 108, 144, 180, 216, 252, 288, 324}));
  }
}

// Chapter 20 is locked here and still has its ring, so the ring depends on the chapter and not on
// its opened flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, BossRing,
    ::testing::Values(
        RingCase{"ChapterTenOpened", 10, true, "chapter10_boss.png", "chapter10_boss_outside.png", 10},
        RingCase{"ChapterTwentyLocked", 20, false, "chapter20_boss.png", "chapter20_boss_outside.png", 10},
        RingCase{"ChapterNineHasNone", 9, true, "chapter9_boss.png", "chapter9_boss_outside.png", 0},
        RingCase{"ChapterNineteenHasNone", 19, false, "chapter19_boss.png", "chapter19_boss_outside.png", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Popup, TheGoldDialogAnsweredAfterThePopupClosedReachesNobody) {
  gold(1999);
  ChapterPopup* p = openPopup(11);
  ASSERT_NE(p, nullptr);
  tapItemOf(p->actionMenu());
  ASSERT_EQ(AlertEngine::sharedInstance()->openDialogs(), 1u);
  tapItemOf(p->closeMenu());
  ASSERT_EQ(popup(), nullptr);
  tp.step();  // the popup is gone
  // Answers the dialog after its popup has closed. A callback still bound to the popup would run
  // here; the dialog must close and the gold must stay as it was.
  AlertEngine::sharedInstance()->doAction(1, 0);
  EXPECT_EQ(AlertEngine::sharedInstance()->openDialogs(), 0u);
  EXPECT_EQ(key(kDSH_Key_savedGold), 1999);
}

// The totals are plain sums over the five stages: 3 + 3 + 2 = 8 stars and 1200 + 900 + 450 = 2550
// points.
TEST_F(Popup, TotalsOfStarsAndScores) {
  opened({3});
  ranks(3, {3, 3, 2, 0, 0});
  highScores(3, {1200, 900, 450, 0, 0});
  ChapterPopup* p = openPopup(3);
  ASSERT_NE(p, nullptr);
  pf::BitmapLabel* stars = labelAt(p->infoPanel(), {41, 29});
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->string(), "8");
  EXPECT_EQ(stars->fontFile(), "small_yellow_font.fnt");
  pf::BitmapLabel* score = labelAt(p->infoPanel(), {50, 12});
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->string(), "2550");
  EXPECT_EQ(score->fontFile(), "etc_font.fnt");
}

// The expected star font differs from the one in TotalsOfStarsAndScores, where the popup opens in
// its OK form at once. Code shared by both ways to that form has to keep the difference.
TEST_F(Popup, AfterAnUnlockTheStarTotalUsesTheNumberFont) {
  gold(2000);
  ranks(11, {3, 3, 2, 0, 0});
  highScores(11, {1200, 900, 450, 0, 0});
  ChapterPopup* p = openPopup(11);
  ASSERT_NE(p, nullptr);
  tapItemOf(p->actionMenu());
  ASSERT_EQ(actionTag(p), ChapterPopup::kOk);
  pf::BitmapLabel* stars = labelAt(p->infoPanel(), {41, 29});
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->string(), "8");
  EXPECT_EQ(stars->fontFile(), "etc_font.fnt");
  // The same point held the price, 2000, before the unlock, so this also shows that the old label
  // is gone.
  EXPECT_EQ(textAt(p->infoPanel(), {50, 12}), "2550");
}

TEST_F(Popup, TapsDuringThePopInDoNothing) {
  ChapterPopup* p = openPopup(1, false);
  ASSERT_NE(p, nullptr);
  tp.step(5);  // 5 of the 6 frames of 0.1 s
  ASSERT_TRUE(p->isAnimating());
  // Both menus are tried, since either tap would have a visible effect: closing the popup, or
  // leaving for stage select.
  tapItemOf(p->closeMenu());
  tapItemOf(p->actionMenu());
  EXPECT_EQ(popup(), p);
  EXPECT_EQ(owner->leaves, 0);
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
  tp.step();
  ASSERT_FALSE(p->isAnimating());
  EXPECT_FLOAT_EQ(p->scale(), 1.0f);
  tapItemOf(p->closeMenu());
  EXPECT_EQ(popup(), nullptr);  // at once, without a closing animation
}

TEST_F(Popup, TakesEveryTouchAndPassesItToTheMenuThatTookIt) {
  ChapterPopup* p = openPopup(1);
  ASSERT_NE(p, nullptr);
  // The ten-point drag that follows would move the map by ten if the popup let it through.
  float x = mapX();
  press(100);  // on nothing of the popup, in the map's band
  EXPECT_EQ(p->touchedMenu(), 0);
  moveTo(110);
  lift(110);
  EXPECT_FLOAT_EQ(mapX(), x);
  pf::Node* close = p->closeMenu()->children()[0];
  pf::Point at = close->toWorldSpace({close->contentSize().width / 2, close->contentSize().height / 2});
  tp.touchDown(at);
  // touchedMenu is 1 while the close menu holds the touch, 2 for the action menu and 0 when
  // neither does.
  EXPECT_EQ(p->touchedMenu(), 1);
  tp.touchMove({at.x + 100, at.y});  // off the button: the lift closes nothing
  tp.touchUp({at.x + 100, at.y});
  EXPECT_EQ(p->touchedMenu(), 0);
  EXPECT_EQ(popup(), p);
  pf::Node* ok = p->actionMenu()->children()[0];
  tp.touchDown(ok->toWorldSpace({ok->contentSize().width / 2, ok->contentSize().height / 2}));
  EXPECT_EQ(p->touchedMenu(), 2);
  // A cancel must release the menu without triggering its item, hence the check that the owner was
  // not left.
  tp.touchCancel({0, 0});
  EXPECT_EQ(p->touchedMenu(), 0);
  EXPECT_EQ(owner->leaves, 0);
}

TEST_F(Popup, OkStoresTheChapterAndOpensStageSelect) {
  opened({4});
  ChapterPopup* p = openPopup(4);
  ASSERT_NE(p, nullptr);
  tapItemOf(p->actionMenu());
  EXPECT_EQ(owner->leaves, 1);  // the map's replaceAction ran the leave callback
  EXPECT_EQ(SelectedMapData::sharedInstance()->selectedChapter, 4);
  EXPECT_EQ(key(kDSH_Key_lastSelectedChapter), 4);
  ASSERT_NE(tp.director().pendingScene(), nullptr);
  // The new scene is only pending until the next frame; this step makes it the running one.
  tp.step();
  StageSetting* stageSelect = running<StageSetting>();
  ASSERT_NE(stageSelect, nullptr);
  EXPECT_EQ(stageSelect->chapter(), 4);
}

}  // namespace
