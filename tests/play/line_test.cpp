// The line as segments: lengthening, new segments at turns, the walk back, the pictures per element,
// clearing, and the one chain bomb a play may start.
#include <gtest/gtest.h>

#include <vector>

#include "data/data_storage_hub.h"
#include "field_fixture.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/path_manager.h"

namespace {

// Feeds the manager the steps of a walk from `from` along the given directions, marking the cells
// entered as new line the way the cursor does.
void walk(PathManager& m, GameData& g, IntPoint from, const std::vector<int>& directions) {
  IntPoint c = from;
  for (int d : directions) {
    IntVector v = IntVector::directionVector(d);
    m.addPath(IntPointVector(c.x, c.y, v.dx, v.dy));
    c = IntPoint(c.x + v.dx, c.y + v.dy);
    g.mapState[c.x][c.y] = mapNewLine;
  }
}

}  // namespace

class LineTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    scene = pf::Scene::create();
    path = PathManager::create();
    scene->addChild(path, 2);
    platform.director().runWithScene(scene.get());
    platform.step();
    cell(10, 10) = mapHeldLine;
  }
};

TEST_F(LineTest, StepsOneWayMakeOneSegmentStretchedToItsCellCount) {
  walk(*path, data(), IntPoint(10, 10), {6, 6, 6, 6, 6});
  ASSERT_EQ(path->segments().size(), 1u);
  PathNode* s = path->segments()[0];
  EXPECT_EQ(s->cellCount, 5);
  ASSERT_NE(s->segmentPicture, nullptr);
  EXPECT_FLOAT_EQ(s->segmentPicture->scaleX(), 5.0f);
  EXPECT_EQ(s->position(), pf::Point(19, 19));  // the origin cell's point
}

TEST_F(LineTest, ATurnOpensASecondSegmentOnTheCornerCell) {
  walk(*path, data(), IntPoint(10, 10), {6, 6, 6, 8, 8});
  ASSERT_EQ(path->segments().size(), 2u);
  EXPECT_EQ(path->segments()[0]->cellCount, 3);
  EXPECT_EQ(path->segments()[1]->step, IntPointVector(13, 10, 0, 1));
  EXPECT_EQ(path->segments()[1]->cellCount, 2);
  EXPECT_FLOAT_EQ(path->segments()[1]->segmentPicture->rotation(), -90.0f);
  EXPECT_EQ(path->childCount(), 2u);
}

TEST_F(LineTest, WalkingBackEmptiesNewestFirstAndEndsOnTheUntouchedStartCell) {
  walk(*path, data(), IntPoint(10, 10), {6, 6, 6, 8, 8});
  // The cursor stands on (13, 12); the walk hands back the cells behind it.
  const std::vector<IntPoint> expected = {{13, 11}, {13, 10}, {12, 10}, {11, 10}, {10, 10}, {-1, -1}};
  for (const IntPoint& want : expected) {
    IntPoint got = path->pathBackTracking();
    EXPECT_EQ(got, want);
    if (want.isInnerMap() && !(want == IntPoint(10, 10))) {
      EXPECT_EQ(cell(want.x, want.y), mapEmpty);
    }
  }
  EXPECT_EQ(cell(10, 10), mapHeldLine);
  EXPECT_TRUE(path->segments().empty());
  EXPECT_EQ(path->childCount(), 0u);
  EXPECT_EQ(path->pathBackTracking(), IntPoint());
}

TEST_F(LineTest, TheSelectedElementPicksThePictures) {
  DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_lastSelectedElement, 2);
  PathManager* fire = PathManager::create();
  scene->addChild(fire);
  fire->addPath(IntPointVector(10, 10, 1, 0));
  fire->addPath(IntPointVector(11, 10, 0, 1));
  for (PathNode* s : fire->segments()) {
    EXPECT_EQ(s->segmentPicture->texture()->key(), "path_fire.png");
    EXPECT_EQ(s->edgePicture->texture()->key(), "path_edge_fire.png");
  }
}

namespace {

pf::Node* plainFuse(IntPoint) {
  return pf::Node::create();
}

}  // namespace

TEST_F(LineTest, ClearingRemovesTheSegmentsButNotARunningChainBomb) {
  PathManager::chainBombMaker() = &plainFuse;
  walk(*path, data(), IntPoint(10, 10), {6, 6, 8});
  path->addPathBreaking(IntPoint(11, 10));
  EXPECT_EQ(path->tag(), PathManager::kChainBombTag);
  pf::Node* fuse = path->childByTag(PathManager::kChainBombTag);
  ASSERT_NE(fuse, nullptr);
  path->addPathBreaking(IntPoint(12, 10));  // one per play

  path->cleanPath();
  EXPECT_TRUE(path->segments().empty());
  ASSERT_EQ(path->childCount(), 1u);
  EXPECT_EQ(path->children().front(), fuse);
  PathManager::chainBombMaker() = nullptr;
}
