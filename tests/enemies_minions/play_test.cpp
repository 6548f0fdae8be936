// Tests enemies/sub_cumber.h inside the play scene (play/maingame.h): a seeded stage with minions
// walks from GO, and the player drawing in the open is caught until the play ends in the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/auto_attacker.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/emotion.h"
#include "enemies/missile_parent.h"
#include "enemies/shock_wave.h"
#include "enemies/sub_cumber.h"
#include "enemy_fixture.h"
#include "play/balance_data.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"

namespace {

class MinionPlayTest : public PlaySceneTest {
 protected:
  // Each swipe starts from the same point and is a whole touch, down to up, so no finger is left
  // down for the next one.
  void swipe(pf::Point by) {
    const pf::Point from{150, 200};
    platform.touchDown(from);
    platform.touchMove(from + by);
    platform.touchUp(from + by);
  }
};

TEST_F(MinionPlayTest, ASeededStageWithMinionsPlaysUntilItsEnd) {
  SelectedMapData::sharedInstance()->selectedChapter = 3;
  SelectedMapData::sharedInstance()->selectedStage = 2;
  RaziDodeData::sharedInstance()->setGameStart();
  // The seed is set before the scene is made, so random draws during its building repeat from run
  // to run as well.
  srand48(7);
  scene = Maingame::scene();
  ASSERT_TRUE(scene);
  auto* game = static_cast<Maingame*>(scene->children().front());
  CumberParent* cp = CumberParent::of(game);
  ASSERT_NE(cp, nullptr);
  const int made = BalanceData::sharedInstance()->getSubCumberCnt(3, 2);
  // With no minions the checks on their walking would have nothing to look at, so the stage must
  // supply at least one.
  ASSERT_GT(made, 0);
  ASSERT_EQ(cp->getSubCumberCount(), made);
  platform.director().runWithScene(scene.get());
  // Touch coming on marks GO. The starting cells are recorded only after it, so the later
  // comparison covers movement during play.
  ASSERT_TRUE(platform.stepUntil([&] { return game->isTouchEnabled(); }, 400));
  std::vector<IntPoint> start;
  for (std::size_t i = 0; i < static_cast<std::size_t>(made); ++i) {
    EXPECT_TRUE(cp->minion(i)->isScheduled(pf::sel(&SubCumber::moving))) << i;
    start.push_back(cp->minion(i)->cell);
  }
  EXPECT_NE(cp->missileParent()->autoAttacker, nullptr);
  EXPECT_TRUE(cp->missileParent()->autoAttacker->isScheduled(pf::sel(&AutoAttacker::framing)));

  // Out into the open, a tap to stand drawing, and wait for the enemies.
  const pf::Point ways[4] = {{-60, 0}, {0, -60}, {60, 0}, {0, 60}};
  // Which way is open depends on where the cursor starts, so the four directions are tried in
  // turn, at most twice each. The loop ends as soon as one of them makes the cursor draw.
  for (int i = 0; i < 8 && data().currentZephState != zephStateDrawing; ++i) {
    swipe(ways[i % 4]);
    platform.step(8);
  }
  ASSERT_EQ(data().currentZephState, zephStateDrawing);
  platform.tap({150, 200});
  // The limit is 8400 frames, 140 seconds at 60 frames a second. Leaving the stage also ends the
  // wait, and the next check then tells that apart from a death.
  ASSERT_TRUE(platform.stepUntil([&] { return game->zeph()->isDying || !onStage(); }, 60 * 140));
  EXPECT_TRUE(game->zeph()->isDying);
  EXPECT_TRUE(data().isPlayOver);
  int moved = 0;
  // Minions are matched to their starting cells by index, and the loop stops at the first index
  // with no minion, which keeps the null from being used.
  for (std::size_t i = 0; i < start.size() && cp->minion(i); ++i) moved += cp->minion(i)->cell != start[i];
  EXPECT_GT(moved, 0);
  ASSERT_TRUE(platform.stepUntil([&] { return !onStage(); }, 300));
  EXPECT_FALSE(RaziDodeData::sharedInstance()->isClear);
}

}  // namespace
