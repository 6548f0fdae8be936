// Tests play/map_fragment.h and play/path_breaking.h: map fragments and the line's chain bomb.
#include <algorithm>
#include <vector>

#include "hud_fixture.h"
#include "play/map_fragment.h"
#include "play/path_breaking.h"
#include "play/path_manager.h"

namespace {

class FieldEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = pf::Scene::create();
    tp.director().runWithScene(scene);
    tp.step();
  }
  void TearDown() override { GameData::sharedGameData()->withdrawAll(); }
  GameData& data() { return *GameData::sharedGameData(); }
  int crashSounds() const {
    int n = 0;
    for (const std::string& c : pf::Sound::shared().state().calls)
      n += c == "playEffect sound_crashed_map.wav";
    return n;
  }

  pf::TestPlatform tp;
  pf::Scene* scene = nullptr;
};

TEST_F(FieldEffectsTest, TenCrashesInOneFrameMakeOneChipAtTheLast) {
  MapFragmentParent* chips = MapFragmentParent::create();
  scene->addChild(chips);
  for (int i = 1; i <= 10; ++i) data().communication("MFP_createNewFragment", IntPoint(i, 40 + i));
  tp.step();
  ASSERT_EQ(chips->childCount(), 1u);
  EXPECT_EQ(crashSounds(), 1);
  // Made on the last cell, (10, 50): the point (19, 99); its flight starts with the next frame.
  EXPECT_EQ(chips->children()[0]->position(), (pf::Point{19, 99}));
  tp.step();
  EXPECT_FALSE(chips->isScheduled());
  EXPECT_EQ(crashSounds(), 1);
}

TEST_F(FieldEffectsTest, TenCrashesInTenFramesMakeTenChipsAndTheMakerRestarts) {
  MapFragmentParent* chips = MapFragmentParent::create();
  scene->addChild(chips);
  for (int i = 0; i < 10; ++i) {
    data().communication("MFP_createNewFragment", IntPoint(10 + i, 100));
    tp.step();
  }
  EXPECT_EQ(chips->childCount(), 10u);
  EXPECT_EQ(crashSounds(), 10);
  tp.step();
  EXPECT_FALSE(chips->isScheduled());
  data().communication("MFP_createNewFragment", IntPoint(5, 5));
  EXPECT_TRUE(chips->isScheduled());
  tp.step();
  EXPECT_EQ(chips->childCount(), 11u);
}

TEST_F(FieldEffectsTest, ChipLeavesPastTheRightEdge) {
  MapFragmentParent* chips = MapFragmentParent::create();
  scene->addChild(chips);
  MapFragment* chip = MapFragment::create({320, 200});
  chips->addChild(chip);
  chip->velocity = {2.5f, 3.0f};
  chip->schedule(pf::sel(&MapFragment::falling));
  tp.step(2);  // 322.5, 325
  EXPECT_EQ(chips->childCount(), 1u);
  tp.step();  // 327.5
  EXPECT_EQ(chips->childCount(), 1u);
  tp.step();
  EXPECT_EQ(chips->childCount(), 0u);
}

// A chip rises at 3 points a frame and gravity takes 0.3 from that each frame, so it turns at the
// top and falls until it is below the area.
TEST_F(FieldEffectsTest, ChipRisesSlowsAndFallsOutUnderGravity) {
  MapFragmentParent* chips = MapFragmentParent::create();
  scene->addChild(chips);
  MapFragment* chip = MapFragment::create({100, 200});
  chips->addChild(chip);
  chip->velocity = {0.0f, 3.0f};
  chip->schedule(pf::sel(&MapFragment::falling));
  const float ys[] = {203.0f, 205.7f, 208.1f, 210.2f};
  for (float y : ys) {
    tp.step();
    EXPECT_NEAR(chip->position().y, y, 1e-3f);
  }
  tp.step(6);  // ten frames: 3.0 + 2.7 + ... + 0.3 = 16.5 points up, then it falls
  EXPECT_NEAR(chip->position().y, 216.5f, 1e-3f);
  EXPECT_NEAR(chip->velocity.y, 0.0f, 1e-3f);
  tp.step(50);  // by frame 60 it would be 180 - 0.3 x 1770 = 351 points below its start
  EXPECT_EQ(chips->childCount(), 0u);
}

// A line that branches: from the middle of a cross the fuse takes the neighbours left, down, right
// and up, in that order, and burns up the upright arm as it does along the row.
TEST_F(FieldEffectsTest, TheFuseTakesLeftDownRightUpAndBurnsUpward) {
  for (int x = 38; x <= 42; ++x) data().mapState[x][60] = mapNewLine;
  for (int y = 58; y <= 64; ++y) data().mapState[40][y] = mapNewLine;
  *data().zephPoint = IntPoint(100, 100);
  PathBreakingParent* fuse = PathBreakingParent::create();
  pf::Ref<PathBreakingParent> keep(fuse);
  scene->addChild(fuse);
  fuse->pathChainBomb(IntPoint(40, 60));
  tp.step();
  EXPECT_EQ(fuse->visited(), (std::vector<IntPoint>{IntPoint(40, 60), IntPoint(39, 60), IntPoint(40, 59),
                                                    IntPoint(41, 60), IntPoint(40, 61)}));
  tp.step(20);
  std::vector<pf::Point> bombs;
  for (pf::Node* n : scene->children())
    if (dynamic_cast<PathBreaking*>(n)) bombs.push_back(n->position());
  EXPECT_EQ(bombs.size(), 11u);  // every cell of the cross once
  EXPECT_NE(std::find(bombs.begin(), bombs.end(), pf::Point{79, 127}), bombs.end());  // (40, 64)
}

// A straight new line x 10..20 on row 50; the cursor at its right end.
class ChainBombTest : public FieldEffectsTest {
 protected:
  void SetUp() override {
    FieldEffectsTest::SetUp();
    for (int x = 10; x <= 20; ++x) data().mapState[x][50] = mapNewLine;
    data().mapState[9][50] = mapHeldLine;
    data().mapState[15][51] = mapHeldLine;  // beside the line: not part of it
    *data().zephPoint = IntPoint(20, 50);
  }
  static std::vector<int> xs(const std::vector<IntPoint>& cells) {
    std::vector<int> v;
    for (IntPoint c : cells) v.push_back(c.x);
    return v;
  }
};

TEST_F(ChainBombTest, BurnsBothWaysOneCellPerFrameAndKillsAtTheCursor) {
  struct Main : pf::Object {
    std::vector<std::string> log;
    void allStop() { log.push_back("Main_allStopSchedule"); }
  };
  struct Cursor : pf::Object {
    std::vector<std::string>* log = nullptr;
    void die() { log->push_back("Zeph_startDieEffect"); }
  };
  pf::Ref<Main> main(new Main);
  main->release();
  pf::Ref<Cursor> cursor(new Cursor);
  cursor->release();
  cursor->log = &main->log;
  ASSERT_TRUE(data().regBlock(HubBlock::Main, main.get(),
                              slotsFor(HubBlock::Main, {{"Main_allStopSchedule", pf::sel(&Main::allStop)}})));
  ASSERT_TRUE(data().regBlock(HubBlock::Zeph, cursor.get(),
                              slotsFor(HubBlock::Zeph, {{"Zeph_startDieEffect", pf::sel(&Cursor::die)}})));

  PathManager* manager = PathManager::create();
  scene->addChild(manager, 2);
  PathManager::chainBombMaker() = &PathBreakingParent::makeStarted;
  data().communication("PM_pathChainBomb", IntPoint(15, 50));
  auto* fuse = dynamic_cast<PathBreakingParent*>(manager->childByTag(PathManager::kChainBombTag));
  ASSERT_NE(fuse, nullptr);
  EXPECT_EQ(manager->tag(), PathManager::kChainBombTag);
  tp.step();
  EXPECT_EQ(xs(fuse->visited()), (std::vector<int>{15, 14, 16}));
  tp.step(2);
  EXPECT_EQ(xs(fuse->visited()), (std::vector<int>{15, 14, 16, 13, 17}));
  tp.step(7);  // 13, 17, 12, 18, 11, 19, 10 taken; the right end 20 is next
  EXPECT_TRUE(main->log.empty());
  tp.step(1);
  EXPECT_EQ(main->log, (std::vector<std::string>{"Main_allStopSchedule", "Zeph_startDieEffect"}));
  EXPECT_EQ(manager->childByTag(PathManager::kChainBombTag), nullptr);
  // One chain per play.
  data().communication("PM_pathChainBomb", IntPoint(12, 50));
  EXPECT_EQ(manager->childByTag(PathManager::kChainBombTag), nullptr);
  PathManager::chainBombMaker() = nullptr;
}

TEST_F(ChainBombTest, HeldLineAndEmptyGroundStopTheFuse) {
  *data().zephPoint = IntPoint(100, 100);  // elsewhere
  PathBreakingParent* fuse = PathBreakingParent::create();
  pf::Ref<PathBreakingParent> keep(fuse);  // still readable once it has removed itself
  scene->addChild(fuse);
  fuse->pathChainBomb(IntPoint(10, 50));
  tp.step();
  EXPECT_EQ(xs(fuse->visited()), (std::vector<int>{10, 11}));  // not the held (9, 50)
  tp.step(20);
  EXPECT_EQ(xs(fuse->visited()), std::vector<int>{});  // ended and emptied
  EXPECT_EQ(fuse->parent(), nullptr);
  // One explosion on each cell of the new line, none beside it; they outlive the fuse.
  std::vector<pf::Point> bombs;
  for (pf::Node* n : scene->children())
    if (dynamic_cast<PathBreaking*>(n)) bombs.push_back(n->position());
  std::vector<pf::Point> line;
  for (int x = 10; x <= 20; ++x) line.push_back({static_cast<float>(2 * x - 1), 99});
  EXPECT_EQ(bombs, line);
  tp.stepSeconds(0.5);
  for (pf::Node* n : scene->children()) EXPECT_EQ(dynamic_cast<PathBreaking*>(n), nullptr);
}

}  // namespace
