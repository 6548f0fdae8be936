// Tests enemies/cumber_parent.h inside the play scene (play/maingame.h): the real boss walks from GO,
// a bullet kills the drawing cursor, and seeded plays run until the cursor dies and the result shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/attack_pattern.h"
#include "enemies/bullet_patterns.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemy_fixture.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"

namespace {

class PlayTest : public PlaySceneTest {
 protected:
  void start(int chapter, int stage, long seed) {
    SelectedMapData::sharedInstance()->selectedChapter = chapter;
    SelectedMapData::sharedInstance()->selectedStage = stage;
    RaziDodeData::sharedInstance()->setGameStart();
    // No pet: its wandering draws would shift the seeded plays.
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    hub->setIntegerForKey(kDSH_Key_slotPetCode, hub->getIntegerForKey(kDSH_Key_lastSelectedPet), -1);
    srand48(seed);
    scene = Maingame::scene();
    ASSERT_TRUE(scene);
    game = static_cast<Maingame*>(scene->children().front());
    ASSERT_NE(CumberParent::of(game), nullptr);
    boss = CumberParent::of(game)->mainCumber();
    platform.director().runWithScene(scene.get());
    ASSERT_TRUE(platform.stepUntil([&] { return game->isTouchEnabled(); }, 400));
  }
  IntPoint cursor() { return data().getZephPoint(); }
  void swipe(int direction) {
    static const pf::Point kBy[9] = {{}, {}, {-60, 0}, {}, {0, -60}, {}, {60, 0}, {}, {0, 60}};
    const pf::Point from{150, 200};
    platform.touchDown(from);
    platform.touchMove(from + kBy[direction]);
    platform.touchUp(from + kBy[direction]);
  }
  // A cursor that has stood for 20 frames tries the four directions in turn.
  void unstick() {
    if (cursor() == lastCell_) {
      if (++stood_ % 20 == 0) swipe(kTurns[(stood_ / 20) % 4]);
    } else {
      stood_ = 0;
      lastCell_ = cursor();
    }
  }
  static constexpr int kTurns[4] = {directionLeft, directionDown, directionRight, directionUp};
  IntPoint lastCell_;
  int stood_ = 0;

  // Steers the cursor at the boss, the longer way first, a new swipe whenever that way changes.
  bool chase(int frames, const std::function<bool()>& done) {
    int last = 0;
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      IntPoint z = cursor(), b = data().getMainCumberPoint();
      int dx = b.x - z.x, dy = b.y - z.y;
      int want = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? directionLeft : directionRight)
                                              : (dy < 0 ? directionDown : directionUp);
      if (stood_ < 20 && (want != last || !game->zeph()->isMoving)) {
        swipe(want);
        last = want;
      }
      unstick();
      platform.step();
    }
    return done();
  }

  Maingame* game = nullptr;
  MainCumber* boss = nullptr;
};

TEST_F(PlayTest, AtGoTheRealBossWalksOnEmptyGround) {
  start(1, 1, 3);
  ASSERT_TRUE(boss->isScheduled(pf::sel(&MainCumber::moving)));
  EXPECT_EQ(boss->mainCumberState, 1);
  IntPoint first = data().getMainCumberPoint();
  platform.step(120);
  EXPECT_NE(data().getMainCumberPoint(), first);
  EXPECT_EQ(cell(data().getMainCumberPoint().x, data().getMainCumberPoint().y), mapEmpty);
}

TEST_F(PlayTest, ABulletOnTheDrawingCursorKillsItAndTheDeathRunsToTheResultScene) {
  start(2, 1, 3);
  boss->stopMoving();  // the boss stands aside; the bullet alone does it
  ASSERT_TRUE(game->zeph()->state == zephStateNormal);
  // A held box alone on the field, the cursor on its top edge drawing up from it.
  fill(mapEmpty);
  for (int x = 20; x <= 30; ++x)
    for (int y = 20; y <= 30; ++y)
      cell(x, y) = x == 20 || x == 30 || y == 20 || y == 30 ? mapHeldLine : mapHeldArea;
  *data().zephPoint = IntPoint(25, 30);
  game->zeph()->setPosition(49, 59);
  game->zeph()->changeDirection(directionUp, directionRight);
  ASSERT_TRUE(platform.stepUntil([&] { return cursor() == IntPoint(25, 34); }, 30));
  ASSERT_EQ(data().currentZephState, zephStateDrawing);
  game->zeph()->changeDirection(directionStop, directionStop);
  ASSERT_TRUE(platform.stepUntil([&] { return !game->zeph()->isMoving; }, 10));
  pf::Point at{static_cast<float>(2 * cursor().x - 1), static_cast<float>(2 * cursor().y - 1)};
  MissileParent* mp = CumberParent::of(game)->missileParent();
  mp->addChild(AP_Missile0::create(at + pf::Point{-20, 0}, bulletPicture(2)));
  ASSERT_TRUE(platform.stepUntil([&] { return game->zeph()->isDying; }, 30));
  EXPECT_TRUE(data().isPlayOver);
  EXPECT_FALSE(game->isTouchEnabled());
  EXPECT_EQ(boss->shownEmotion, 6);      // "CP_zephCrashDie": the boss enjoys it
  data().communication("Main_touchOn");  // a stun ending now gives no touch back
  EXPECT_FALSE(game->isTouchEnabled());
  int frames = 0;
  while (onStage() && frames < 200) {
    platform.step();
    ++frames;
  }
  EXPECT_FALSE(onStage());
  EXPECT_GE(frames, 80);  // the death's frames ran first
  EXPECT_FALSE(RaziDodeData::sharedInstance()->isClear);
}

TEST_F(PlayTest, ChapterOneStageOneBossWalksUntilItCatchesTheCursorAndTheResultShows) {
  start(1, 1, 11);
  ASSERT_TRUE(chase(60 * 140, [&] { return game->zeph()->isDying || !onStage(); }));
  ASSERT_TRUE(game->zeph()->isDying) << "the play ended some other way";
  EXPECT_TRUE(data().isPlayOver);
  EXPECT_FALSE(boss->isScheduled(pf::sel(&MainCumber::moving)));
  ASSERT_TRUE(platform.stepUntil([&] { return !onStage(); }, 200));
  EXPECT_FALSE(RaziDodeData::sharedInstance()->isClear);
}

TEST_F(PlayTest, ABossOfChapterTwoChargesAndFiresUntilTheCursorDiesAndTheResultShows) {
  start(2, 3, 50);  // spin rings, aimed series, throws, a new minion
  MissileParent* mp = CumberParent::of(game)->missileParent();
  int charged = 0, patterns = 0;
  auto watch = [&] {
    charged += mp->chargeArray->count() > 0;
    for (pf::Node* p : mp->children()) patterns += dynamic_cast<AttackPattern*>(p) != nullptr;
    return game->zeph()->isDying || !onStage();
  };
  // Out into empty ground, a tap to stand there drawing, and wait.
  for (int d : kTurns) {
    if (data().currentZephState == zephStateDrawing) break;
    swipe(d);
    platform.step(8);
  }
  ASSERT_EQ(data().currentZephState, zephStateDrawing);
  ASSERT_TRUE(game->zeph()->isMoving);
  platform.tap({150, 200});  // a tap while it moves stops it
  platform.step(3);
  ASSERT_EQ(data().currentZephState, zephStateDrawing);
  ASSERT_FALSE(game->zeph()->isMoving);
  ASSERT_TRUE(platform.stepUntil(watch, 60 * 140));
  ASSERT_TRUE(game->zeph()->isDying) << "the play ended some other way: share "
                                     << game->playUI()->lastPercentage << " clock "
                                     << game->playUI()->playSeconds << " on stage " << onStage();
  EXPECT_GT(charged, 0);
  EXPECT_GT(patterns, 0);
  ASSERT_TRUE(platform.stepUntil([&] { return !onStage(); }, 200));
  EXPECT_FALSE(RaziDodeData::sharedInstance()->isClear);
}

}  // namespace
