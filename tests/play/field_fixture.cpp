#include "field_fixture.h"

#include <cstdlib>
#include <variant>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/maingame.h"
#include "play/path_manager.h"
#include "play/zeph.h"

void FieldTest::SetUp() {
  platform.director().setContentScaleFactor(2.0f);
  DataStorageHub::sharedInstance()->screenScale = 1.0f;
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  data().resetGameData();
  recorder = pf::Ref<HubRecorder>(new HubRecorder);
  recorder->release();  // the Ref keeps the one reference
}

void FieldTest::TearDown() {
  data().withdrawAll();
}

IntPoint FieldTest::paint(const Picture& rows, IntPoint origin) {
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) cell(x, y) = mapEmpty;
  IntPoint mark;
  int height = static_cast<int>(rows.size());
  for (int r = 0; r < height; ++r) {
    int y = origin.y + height - 1 - r;
    const std::string& row = rows[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < row.size(); ++c) {
      int x = origin.x + static_cast<int>(c);
      int v = mapEmpty;
      switch (row[c]) {
        case '-':
          v = mapHeldLine;
          break;
        case '@':
          v = mapHeldLine;
          mark = IntPoint(x, y);
          break;
        case '#':
          v = mapHeldArea;
          break;
        case '+':
          v = mapNewLine;
          break;
        default:
          break;
      }
      cell(x, y) = v;
    }
  }
  return mark;
}

std::string FieldTest::dump(IntPoint origin, int width, int height) {
  std::string out;
  for (int y = origin.y + height - 1; y >= origin.y; --y) {
    for (int x = origin.x; x < origin.x + width; ++x) {
      switch (cell(x, y)) {
        case mapEmpty:
          out += '.';
          break;
        case mapHeldLine:
          out += '-';
          break;
        case mapHeldArea:
          out += '#';
          break;
        case mapNewLine:
          out += '+';
          break;
        default:
          out += '?';
          break;
      }
    }
    if (y > origin.y) out += '\n';
  }
  return out;
}

std::string FieldTest::joined(const Picture& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '\n';
    out += rows[i];
  }
  return out;
}

void FieldTest::box(int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      cell(x, y) = x == x0 || x == x1 || y == y0 || y == y1 ? mapHeldLine : mapHeldArea;
}

int FieldTest::count(int value) {
  int n = 0;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) n += cell(x, y) == value;
  return n;
}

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
  GameData& g = data();
  for (HubBlock b : blocks) {
    switch (b) {
      case HubBlock::SW:
        ASSERT_TRUE(g.regBlock(b, recorder.get(), {std::monostate{}, pf::sel(&HubRecorder::stopAllSW)}));
        break;
      case HubBlock::MS:
        ASSERT_TRUE(g.regBlock(b, recorder.get(), {pf::sel(&HubRecorder::scanMap), std::monostate{}}));
        break;
      case HubBlock::PM:
        ASSERT_TRUE(
            g.regBlock(b, recorder.get(),
                       {pf::sel(&HubRecorder::addPath), pf::sel(&HubRecorder::cleanPath), std::monostate{}}));
        break;
      case HubBlock::Main:
        ASSERT_TRUE(
            g.regBlock(b, recorder.get(),
                       {pf::sel(&HubRecorder::startBackTracking), std::monostate{},
                        pf::sel(&HubRecorder::gameover), pf::sel(&HubRecorder::touchEnd), std::monostate{},
                        pf::sel(&HubRecorder::stunBackTracking), std::monostate{}, std::monostate{}}));
        break;
      default:
        FAIL() << "no recorder for block " << static_cast<int>(b);
    }
  }
}

void SceneTest::startPlay(int chapter, int stage) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  // No enemies are built here, and without a boss the play's first scan would take all ground a
  // start shape encloses (a bordered shape: the whole field, and the stage is cleared at once). A
  // boss stand-in on ground the shape leaves empty keeps that scan a plain start.
  srand48(7);
  data().initStartRect();
  IntPoint boss;
  for (int d = 0; d < 108 && boss.x < 0; ++d)
    for (int y : {108 + d, 108 - d})
      if (boss.x < 0 && cell(80, y) == mapEmpty) boss = IntPoint(80, y);
  data().resetGameData();
  *data().mainCumberPoint = boss;
  srand48(7);
  scene = Maingame::scene();
  ASSERT_TRUE(scene);
  game = static_cast<Maingame*>(scene->children().front());
  zeph = game->zeph();
  path = game->pathManager();
  platform.director().runWithScene(scene.get());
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
  ASSERT_TRUE(platform.stepUntil([&] { return zephCell() == IntPoint(25, 33); }, 20));
}

void SceneTest::swipe(pf::Point from, pf::Point by) {
  platform.touchDown(from);
  platform.touchMove(from + by);
}
