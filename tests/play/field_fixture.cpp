/*
 * Builds the ground the play tests stand on: a painted grid, a cursor with its line, and the
 * complete play scene. FieldTest::SetUp puts the shared screen scale and stage selection back to
 * known values, paint and box write grid cells, and putCursor places the cursor on them. The scene
 * helpers call startPlay first and paint afterwards, since the play lays down its own start shape
 * while it is built and run. The raw zeph, path and game pointers belong to the scene, so they are
 * good only while it lives.
 */
#include "field_fixture.h"

#include <cstdlib>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/maingame.h"
#include "play/path_manager.h"
#include "play/zeph.h"
#include "tests/support/hub_slots.h"

void FieldTest::SetUp() {
  GridTest::SetUp();
  DataStorageHub::sharedInstance()->screenScale = 1.0f;
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  recorder = pf::Ref<HubRecorder>(new HubRecorder);
  recorder->release();  // the Ref keeps the one reference
}

// An empty picture simply clears the field, which is how startDrawingUp gets rid of the start
// shape.
IntPoint FieldTest::paint(const Picture& rows, IntPoint origin) {
  fill(mapEmpty);
  IntPoint mark;
  paintRows(rows, origin, [&](char c, IntPoint at) {
    if (c != '@') return mapEmpty;
    mark = at;
    return mapHeldLine;
  });
  return mark;
}

// Both corners are included: box(20, 20, 30, 30) covers 11 x 11 cells, 40 of line around 81 of
// area. Cells outside keep their value.
void FieldTest::box(int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      cell(x, y) = x == x0 || x == x1 || y == y0 || y == y1 ? mapHeldLine : mapHeldArea;
}

// The cell in the shared data and the node's position have to change together, or the cursor would
// be drawn away from its logical cell.
void FieldTest::putCursor(IntPoint at) {
  *data().zephPoint = at;
  zeph->setPosition(Zeph::cellPoint(at));
}

void FieldTest::makeCursor(IntPoint at) {
  scene = pf::Scene::create();
  path = PathManager::create();
  scene->addChild(path, 2);
  zeph = Zeph::create();
  scene->addChild(zeph, 5);
  putCursor(at);
  platform.director().runWithScene(scene.get());
  platform.step();
}

void FieldTest::record(std::initializer_list<HubBlock> blocks) {
  for (HubBlock b : blocks) {
    std::vector<HubSlot> slots;
    switch (b) {
      case HubBlock::SW:
        slots = slotsFor(b, {{"SW_stopAllSW", pf::sel(&HubRecorder::stopAllSW)}});
        break;
      case HubBlock::MS:
        slots = slotsFor(b, {{"MS_scanMap", pf::sel(&HubRecorder::scanMap)}});
        break;
      case HubBlock::PM:
        // Steps land in their own list, so their order relative to the named messages is not kept.
        slots = slotsFor(b, {{"PM_addPath", pf::sel(&HubRecorder::addPath)},
                             {"PM_cleanPath", pf::sel(&HubRecorder::cleanPath)}});
        break;
      case HubBlock::Main:
        slots = slotsFor(b, {{"Main_startBackTracking", pf::sel(&HubRecorder::startBackTracking)},
                             {"Main_gameover", pf::sel(&HubRecorder::gameover)},
                             {"Main_touchEnd", pf::sel(&HubRecorder::touchEnd)},
                             {"Main_stunBackTracking", pf::sel(&HubRecorder::stunBackTracking)}});
        break;
      default:
        FAIL() << "no recorder for block " << static_cast<int>(b);
    }
    ASSERT_TRUE(data().regBlock(b, recorder.get(), slots));
  }
}

void SceneTest::SetUp() {
  FieldTest::SetUp();
  Maingame::clearShowMaker() = nullptr;
  Maingame::resultMaker() = nullptr;
}

void SceneTest::startPlay(int chapter, int stage) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  // The enemy container places the real boss on ground the start shape leaves empty, so the
  // play's first scan is a plain start.
  srand48(7);
  scene = Maingame::scene();
  ASSERT_TRUE(scene);
  game = static_cast<Maingame*>(scene->children().front());
  zeph = game->zeph();
  path = game->pathManager();
  platform.director().runWithScene(scene.get());
  // 400 frames leave room for a condition picture (106 frames) followed by the count (120).
  ASSERT_TRUE(platform.stepUntil([&] { return game->isTouchEnabled(); }, 400));
}

void SceneTest::startOnBox() {
  startPlay();
  box(20, 20, 60, 40);
  putCursor(IntPoint(25, 20));
}

void SceneTest::startDrawingUp() {
  startPlay();
  paint({}, IntPoint(1, 1));
  box(20, 20, 30, 30);
  *data().mainCumberPoint = IntPoint(100, 150);
  putCursor(IntPoint(25, 30));
  zeph->changeDirection(directionUp, directionRight);
  // Row 30 is the held edge, so at row 33 three cells of new line lie behind and under the cursor.
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell() == IntPoint(25, 33); }, 20));
}

void SceneTest::swipe(pf::Point from, pf::Point by) {
  platform.touchDown(from);
  platform.touchMove(from + by);
}
