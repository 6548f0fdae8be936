#include "capture_fixture.h"

#include <sstream>
#include <variant>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/visible_sprite.h"

std::vector<Box> boxesOf(const std::vector<IntRect>& rects) {
  std::vector<Box> out;
  for (const IntRect& r : rects) out.push_back({r.origin.x, r.origin.y, r.size.width, r.size.height});
  return out;
}

std::vector<IntRect> rectsOf(const std::vector<Box>& boxes) {
  std::vector<IntRect> out;
  for (const Box& b : boxes) out.emplace_back(b[0], b[1], b[2], b[3]);
  return out;
}

void CaptureTest::SetUp() {
  platform.director().setContentScaleFactor(2.0f);
  data().resetGameData();
  hud = pf::Ref<HudRecorder>(new HudRecorder);
  hud->release();  // the Ref keeps the one reference
  ASSERT_TRUE(data().regBlock(
      HubBlock::UI, hud.get(),
      {pf::sel(&HudRecorder::addScore), pf::sel(&HudRecorder::setPercentage), std::monostate{},
       pf::sel(&HudRecorder::decreasePercentage), std::monostate{}, std::monostate{}}));
}

void CaptureTest::TearDown() {
  data().withdrawAll();
}

void CaptureTest::makeScanner(int chapter, int stage) {
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  scene = pf::Scene::create();
  scanner = MapScanner::create();
  ASSERT_NE(scanner, nullptr);
  scene->addChild(scanner, 1);
  platform.director().runWithScene(scene.get());
  platform.step();
}

void CaptureTest::fill(int value) {
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) cell(x, y) = value;
}

void CaptureTest::paint(const Picture& rows, IntPoint origin) {
  int height = static_cast<int>(rows.size());
  for (int r = 0; r < height; ++r) {
    int y = origin.y + height - 1 - r;
    for (std::size_t c = 0; c < rows[static_cast<std::size_t>(r)].size(); ++c) {
      int x = origin.x + static_cast<int>(c);
      char ch = rows[static_cast<std::size_t>(r)][c];
      int v = mapEmpty;
      switch (ch) {
        case '-':
        case 'h':
          v = mapHeldLine;
          break;
        case '#':
        case 'a':
          v = mapHeldArea;
          break;
        case '+':
        case 'b':
          v = mapNewLine;
          break;
        default:
          break;
      }
      cell(x, y) = v;
      if (ch == 'B' || ch == 'b' || ch == 'h' || ch == 'a') setBoss(x, y);
    }
  }
}

std::string CaptureTest::dump(IntPoint origin, int width, int height) {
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
          out += '?';  // a scan mark left behind, or the ring
      }
    }
    if (y != origin.y) out += '\n';
  }
  return out;
}

std::string CaptureTest::joined(const Picture& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out += rows[i];
    if (i + 1 < rows.size()) out += '\n';
  }
  return out;
}

int CaptureTest::heldCells() {
  int n = 0;
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) n += cell(x, y) == mapHeldLine || cell(x, y) == mapHeldArea;
  return n;
}

std::string CaptureTest::coverageFaults() {
  std::ostringstream faults;
  static int covered[161][216];
  for (auto& column : covered)
    for (int& c : column) c = 0;
  for (const IntRect& r : scanner->visibleSprite()->rects()) {
    int x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (x % 2 || y % 2 || w % 2 || h % 2 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > 320 ||
        y + h > 430) {
      faults << "bad rect " << x << "," << y << "," << w << "," << h << "; ";
      continue;
    }
    for (int cx = x / 2 + 1; cx <= (x + w) / 2; ++cx)
      for (int cy = y / 2 + 1; cy <= (y + h) / 2; ++cy) ++covered[cx][cy];
  }
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y) {
      bool held = cell(x, y) == mapHeldLine || cell(x, y) == mapHeldArea;
      if (covered[x][y] != (held ? 1 : 0))
        faults << "cell " << x << "," << y << " held " << held << " covered " << covered[x][y] << "; ";
    }
  return faults.str();
}
