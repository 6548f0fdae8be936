/*
 * Prepares a capture test in two stages: SetUp registers a recording HUD with the hub, then
 * makeScanner puts a scanner on a running scene. A test paints cells and the boss into the grid,
 * lets the scanner work, and reads the result from the HUD's lists or from the reveal rectangles.
 * Those can be compared as plain boxes or checked for exact cover.
 */
#include "capture_fixture.h"

#include <utility>

#include "data/data_storage_hub.h"
#include "data/selected_map_data.h"
#include "play/visible_sprite.h"
#include "tests/support/hub_slots.h"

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
  GridTest::SetUp();
  hud = pf::Ref<HudRecorder>(new HudRecorder);
  hud->release();  // the Ref keeps the one reference
  ASSERT_TRUE(data().regBlock(
      HubBlock::UI, hud.get(),
      slotsFor(HubBlock::UI, {{"UI_addScore", pf::sel(&HudRecorder::addScore)},
                              {"UI_setPercentage", pf::sel(&HudRecorder::setPercentage)},
                              {"UI_decreasePercentage", pf::sel(&HudRecorder::decreasePercentage)}})));
}

void CaptureTest::makeScanner(int chapter, int stage) {
  // The selection is a shared singleton and must be set before the scanner is created, as the
  // scanner is built for it.
  SelectedMapData::sharedInstance()->selectedChapter = chapter;
  SelectedMapData::sharedInstance()->selectedStage = stage;
  scene = pf::Scene::create();
  scanner = MapScanner::create();
  ASSERT_NE(scanner, nullptr);
  scene->addChild(scanner, 1);
  platform.director().runWithScene(scene.get());
  platform.step();
}

void CaptureTest::paint(const Picture& rows, IntPoint origin) {
  // The boss marks and the cells under them.
  static constexpr std::pair<char, int> kBossOn[] = {
      {'B', mapEmpty}, {'b', mapNewLine}, {'h', mapHeldLine}, {'a', mapHeldArea}};
  // A boss mark does two jobs: 'h' at (5, 7) moves the boss there and yields mapHeldLine for the
  // cell. A character without an entry in the table yields mapEmpty.
  paintRows(rows, origin, [&](char c, IntPoint at) {
    for (auto [mark, value] : kBossOn)
      if (c == mark) {
        setBoss(at.x, at.y);
        return value;
      }
    return static_cast<int>(mapEmpty);
  });
}

std::string CaptureTest::coverageFaults() {
  return revealFaults(scanner->visibleSprite()->rects());
}
