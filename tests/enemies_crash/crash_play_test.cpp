// Tests enemies/crash_map_object.h's crashers inside the play scene (play/maingame.h): with each
// crasher forced in turn on seeded plays and a seeded random player, whenever a crash action ends
// the reveal rectangles cover exactly the held cells and the HUD's share is the grid's.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemy_fixture.h"
#include "play/maingame.h"
#include "play/map_scanner.h"
#include "play/play_ui.h"
#include "play/visible_sprite.h"
#include "tests/support/hub_slots.h"
#include "tests/support/launched.h"

namespace {

// Stands in for the boss's emotions: notes the crash brackets.
class CrashProbe : public pf::Object {
 public:
  void started() { ++opened; }
  void stopped() {
    ++closed;
    ended = true;
  }
  void crashed() { ++cells; }
  int opened = 0, closed = 0, cells = 0;
  bool ended = false;
};

struct Crasher {
  const char* name;
  int code;
};

const Crasher kCrashers[] = {
    {"SingleThrow", 11}, {"SatelliteBeam", 12}, {"FanThrow", 14},         {"Burn", 15},
    {"Meteors", 16},     {"LaserBeam", 17},     {"ThreeCushionBalls", 18}};

void PrintTo(const Crasher& c, std::ostream* os) {
  *os << c.name;
}

class CrashPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // The play scene stays after its end, so a crash action under way runs to its end there.
    Maingame::resultMaker() = &noScene;
    Maingame::clearShowMaker() = &noScene;
  }
  static pf::Scene* noScene() { return nullptr; }

  // A play of chapter 2 on a seeded stage; the boss walks but draws no attack of its own.
  bool start(long seed) {
    SelectedMapData::sharedInstance()->selectedChapter = 2;
    SelectedMapData::sharedInstance()->selectedStage = static_cast<int>(seed % 5) + 1;
    RaziDodeData::sharedInstance()->isHardMode = false;
    RaziDodeData::sharedInstance()->setGameStart();
    // No pet: its wandering draws would shift the seeded plays.
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    hub->setIntegerForKey(kDSH_Key_slotPetCode, hub->getIntegerForKey(kDSH_Key_lastSelectedPet), -1);
    srand48(seed);
    player.seed(static_cast<unsigned>(seed));
    scene = Maingame::scene();
    if (!scene) return false;
    game = static_cast<Maingame*>(scene->children().front());
    platform.director().runWithScene(scene.get());
    if (!platform.stepUntil([&] { return game->isTouchEnabled(); }, 400)) return false;
    mp = CumberParent::of(game)->missileParent();
    pf::Ref<RandomSelector> none(new RandomSelector);
    none->release();
    none->denominator = 120;
    mp->attackSelector = none;
    probe = pf::Ref<CrashProbe>(new CrashProbe);
    probe->release();
    return data().regBlock(HubBlock::EP, probe.get(),
                           slotsFor(HubBlock::EP, {{"EP_startCrashAction", pf::sel(&CrashProbe::started)},
                                                   {"EP_crashed", pf::sel(&CrashProbe::crashed)},
                                                   {"EP_stopCrashAction", pf::sel(&CrashProbe::stopped)}}));
  }
  // One frame of play, with a swipe in a random direction every 15 frames.
  void play() {
    if (++frame_ % 15 == 0) {
      static const pf::Point kBy[4] = {{-60, 0}, {0, -60}, {60, 0}, {0, 60}};
      const pf::Point from{150, 200};
      pf::Point to = from + kBy[player() % 4];
      platform.touchDown(from);
      platform.touchMove(to);
      platform.touchUp(to);
    }
    platform.step();
  }
  std::string coverageFaults() { return revealFaults(game->mapScanner()->visibleSprite()->rects()); }
  float gridShare() { return static_cast<float>(count({mapHeldLine, mapHeldArea})) / 34400.0f; }

  std::mt19937 player;
  int frame_ = 0;
  Maingame* game = nullptr;
  MissileParent* mp = nullptr;
  pf::Ref<CrashProbe> probe;
};

class CrashPlayTest : public CrashPlay, public ::testing::WithParamInterface<Crasher> {};

TEST_P(CrashPlayTest, WhenACrashActionEndsTheRevealCoversTheHeldCellsAndTheShareMatches) {
  int checks = 0, broke = 0;
  for (long seed = 1; seed <= 8 && checks < 3; ++seed) {
    ASSERT_TRUE(start(seed));
    bool cutShort = false;  // the play ended with an attack under way: it stays as it stood
    for (int round = 0; round < 3 && onStage() && !data().isPlayOver; ++round) {
      probe->ended = false;
      int before = probe->cells;
      mp->dispatch(GetParam().code, field::pointOf(field::Cell(data().getMainCumberPoint())));
      for (int i = 0; i < 3000 && !probe->ended; ++i) play();
      if (!probe->ended && data().isPlayOver) {  // the cursor died (a wave, a minion) mid-attack
        cutShort = true;
        break;
      }
      ASSERT_TRUE(probe->ended) << "seed " << seed << " round " << round;
      ++checks;
      broke += probe->cells - before;
      EXPECT_EQ(coverageFaults(), "") << "seed " << seed << " round " << round;
      if (!data().isGameEnded) {
        EXPECT_FLOAT_EQ(game->playUI()->lastPercentage, gridShare()) << "seed " << seed << " round " << round;
      }
    }
    if (!cutShort) {
      EXPECT_EQ(probe->opened, probe->closed) << "seed " << seed;
      EXPECT_EQ(launched(mp), 0u) << "seed " << seed;
    }
    scene = nullptr;
  }
  EXPECT_GE(checks, 3);
  EXPECT_GT(broke, 0) << "no crash broke a held cell";
}

INSTANTIATE_TEST_SUITE_P(EveryCrasher, CrashPlayTest, ::testing::ValuesIn(kCrashers),
                         [](const ::testing::TestParamInfo<Crasher>& i) {
                           return std::string(i.param.name);
                         });

// Bombs belong to no crash action and rebuild nothing: the reveal is cut back cell by cell.
TEST_F(CrashPlay, WhenTheBombsAreGoneTheRevealStillCoversTheHeldCells) {
  int exploded = 0;
  for (long seed = 1; seed <= 4; ++seed) {
    ASSERT_TRUE(start(seed));
    // Bombs on the first held-line cells with empty ground beside them, as the boss leaves them.
    int placed = 0;
    for (int x = 1; x <= 160 && placed < 3; x += 7)
      for (int y = 1; y <= 215 && placed < 3; ++y)
        if (cell(x, y) == mapHeldLine && (cell(x, y + 1) == mapEmpty || cell(x, y - 1) == mapEmpty)) {
          data().communication("MP_createTickingTimeBomb", IntPoint(x, y));
          ++placed;
          break;
        }
    ASSERT_GT(placed, 0);
    int before = probe->cells;
    for (int i = 0; i < 700 && mp->tickingBombArray->count() > 0; ++i) play();
    ASSERT_EQ(mp->tickingBombArray->count(), 0u) << "seed " << seed;
    exploded += before != probe->cells || data().isPlayOver;
    EXPECT_EQ(coverageFaults(), "") << "seed " << seed;
    EXPECT_EQ(probe->opened, 0);
    scene = nullptr;
  }
  EXPECT_GT(exploded, 0);
}

}  // namespace
