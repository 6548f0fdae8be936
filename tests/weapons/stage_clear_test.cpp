// Tests enemies/missile_parent.h's volleys end to end in the play scene (play/maingame.h): captures
// reported to the HUD fire volleys at the walking boss until its life reaches 0 and the stage is
// cleared.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "tests/support/hub_slots.h"
#include "weapons/zeph_missile.h"
#include "weapons_fixture.h"

namespace {

// Receives the two EP messages in the play scene and counts missiles launched and missiles ended.
class AttackCounter : public pf::Object {
 public:
  int adds = 0, subs = 0;
  void add() { ++adds; }
  void sub() { ++subs; }
};

class StageClearTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    // The stage is set up through the shared hub before the scene is built: fire, element 2, is
    // selected at level 5, which fixes the damage of every volley below.
    hub->setBoolForKey(kDSH_Key_notFirstExecute, true);
    hub->setIntegerForKey(kDSH_Key_brushCount, 1);
    hub->setIntegerForKey(kDSH_Key_lastSelectedElement, 2);
    hub->setIntegerForKey(kDSH_Key_elementLevelFire, 5);
    RaziDodeData::sharedInstance()->setGameStart();
    SelectedMapData::sharedInstance()->selectedChapter = 1;
    SelectedMapData::sharedInstance()->selectedStage = 2;
    RaziDodeData::sharedInstance()->isHardMode = false;
    // Both calls return a reference to a stored maker, so assigning null here drops one left
    // behind by an earlier test.
    Maingame::clearShowMaker() = nullptr;
    Maingame::resultMaker() = nullptr;
  }
  void TearDown() override {
    data().withdrawAll();
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    hub->setIntegerForKey(kDSH_Key_lastSelectedElement, 0);
    hub->setIntegerForKey(kDSH_Key_elementLevelFire, 0);
    GridTest::TearDown();
  }
  // A UM_creator counts as in flight too, since it may still hold missiles that have not been
  // launched.
  static bool inFlight(MissileParent* mp) {
    for (pf::Node* c : mp->children())
      if (dynamic_cast<ZephMissile*>(c) || dynamic_cast<UM_creator*>(c)) return true;
    return false;
  }
};

TEST_F(StageClearTest, VolleysFromCapturesBringTheBossToZeroAndClearTheStage) {
  srand48(2024);
  pf::Scene* s = Maingame::scene();
  ASSERT_NE(s, nullptr);
  scene = s;
  platform.director().runWithScene(s);
  platform.step();
  Maingame* game = nullptr;
  for (pf::Node* c : s->children())
    if (auto* m = dynamic_cast<Maingame*>(c)) game = m;
  ASSERT_NE(game, nullptr);
  // Captures are reported only after the game has reached its play frame, so the opening is
  // stepped through first.
  ASSERT_TRUE(platform.stepUntil([&] { return game->countFrame() >= Maingame::kPlayFrame; }, 600));

  pf::Ref<AttackCounter> counter(new AttackCounter);
  // The new object starts with one reference and the Ref adds its own. Releasing the first leaves
  // the Ref as the sole owner.
  counter->release();
  ASSERT_TRUE(data().regBlock(HubBlock::EP, counter.get(),
                              slotsFor(HubBlock::EP, {{"EP_addZephAttack", pf::sel(&AttackCounter::add)},
                                                      {"EP_subZephAttack", pf::sel(&AttackCounter::sub)}})));

  PlayUI* ui = game->playUI();
  MissileParent* mp = CumberParent::of(game)->missileParent();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(mp, nullptr);
  const float life = ui->bossLife;
  ASSERT_GT(life, 0);
  // Starting from the share the HUD already holds makes every report below a gain of exactly 0.1.
  float share = ui->lastPercentage;
  int volleys = 0;
  // Each capture gains 0.1 of the field: four missiles at 1.2 times fire level 5 (28).
  while (!ui->isEnded && volleys < 10) {
    // A missile does 28 x 1.2 = 33.6, so a volley takes up to 4 x 33.6 = 134.4 from the boss. The
    // limit of ten volleys stops the loop if its life never runs out.
    share += 0.1f;
    ui->setPercentage(share);
    ++volleys;
    // Each volley is over before the next is fired, so the counts of launched and ended missiles
    // can be compared after it.
    ASSERT_TRUE(platform.stepUntil([&] { return !inFlight(mp); }, 900));
    // The balance is not checked once the stage has ended, as the last volley may be cut short by
    // the clear.
    if (!ui->isEnded) {
      EXPECT_EQ(counter->adds, counter->subs) << "after volley " << volleys;
      EXPECT_EQ(counter->adds, 4 * volleys);
      EXPECT_LT(ui->bossLife, life);
    }
  }
  EXPECT_TRUE(ui->isEnded);
  EXPECT_EQ(ui->bossLife, 0);
  EXPECT_LT(share, ui->clearPercentage);  // the boss's life, not the share, cleared it
  EXPECT_TRUE(data().isPlayOver);
  // Clearing chapter 1, stage 2 opens the stage after it.
  EXPECT_TRUE(DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_stageOpened, 1, 3));
}

}  // namespace
