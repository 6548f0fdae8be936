/*
 * Writes a case's save through small helpers, builds the map from it and reads the outcome back
 * from the node tree and the renderer. SetUp clears the remembered chapter and the scores, the
 * case then writes what it needs, and openMap comes last, because the map takes its state from the
 * save as it is built. The queries and popup() read through map, so they need an openMap that
 * succeeded.
 */
#include "world_map_fixture.h"

#include <algorithm>
#include <cstdio>

#include "data/data_storage_hub.h"
#include "platform/render/renderer.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/texture.h"
#include "stages/chapter_popup.h"
#include "stages/new_chapter_selector.h"

MapOwner* MapOwner::create() {
  return pf::createWith<MapOwner>();
}

void WorldMapTest::SetUp() {
  StagesTest::SetUp();
  {
    // The inner scope ends the batch before the pictures are registered.
    DataStorageHub::Batch batch(DataStorageHub::sharedInstance());
    setKey(kDSH_Key_lastSelectedChapter, 0);
    for (int c = 1; c <= 20; ++c) highScores(c, {0, 0, 0, 0, 0});
  }
  // Land pictures a screen wide, so the lands' edges are known.
  char name[32];
  for (int land = 1; land <= 5; ++land)
    for (int state = 0; state <= 2; ++state) {
      std::snprintf(name, sizeof name, "map_land_%d_%d.png", land, state);
      tp.assets().add(name, 640, 960);
    }
}

void WorldMapTest::ranks(int chapter, const std::vector<int>& r) {
  DataStorageHub::Batch batch(DataStorageHub::sharedInstance());
  // Stages count from 1 and the vector from 0, so r must hold at least five values.
  for (int s = 1; s <= 5; ++s) setKey(kDSH_Key_stageRank, chapter, s, r[s - 1]);
}

void WorldMapTest::highScores(int chapter, const std::vector<int>& s) {
  DataStorageHub::Batch batch(DataStorageHub::sharedInstance());
  for (int stage = 1; stage <= 5; ++stage) setKey(kDSH_Key_stageHighScore, chapter, stage, s[stage - 1]);
}

void WorldMapTest::opened(const std::vector<int>& chapters) {
  DataStorageHub::Batch batch(DataStorageHub::sharedInstance());
  for (int c : chapters) setFlag(kDSH_Key_chapterOpened, c, true);
}

void WorldMapTest::gold(int amount) {
  setKey(kDSH_Key_savedGold, amount);
}

NewChapterSelector* WorldMapTest::openMap() {
  owner = MapOwner::create();
  tp.director().runningScene()->addChild(owner);
  map = NewChapterSelector::create(owner, owner);
  if (!map) return nullptr;
  // The leave callback is set before the map joins the tree and runs its first frame.
  map->leaveTarget = owner;
  map->leaveSelector = pf::sel(&MapOwner::leave);
  owner->addChild(map);
  // This frame counts in cases that time an animation.
  tp.step();
  return map;
}

float WorldMapTest::mapX() const {
  return map->innerMap()->position().x;
}

ChapterPopup* WorldMapTest::popup() const {
  for (pf::Node* c : map->children())
    if (auto* p = dynamic_cast<ChapterPopup*>(c)) return p;
  return nullptr;
}

void WorldMapTest::tapItemOf(pf::Node* menu) {
  ASSERT_NE(menu, nullptr);
  // Exactly one item, or the tap would have no clear target.
  ASSERT_EQ(menu->childCount(), 1u);
  pf::Node* item = menu->children()[0];
  pf::Size s = item->contentSize();
  tp.tap(item->toWorldSpace({s.width / 2, s.height / 2}));
}

std::vector<pf::Node*> WorldMapTest::onLand(int land, const std::string& file) const {
  std::vector<pf::Node*> out = childrenShowing(map->innerMap()->land(land), file);
  // Sorted by x, so that callers can index the result whatever order the children were added in.
  std::sort(out.begin(), out.end(),
            [](pf::Node* a, pf::Node* b) { return a->position().x < b->position().x; });
  return out;
}

bool WorldMapTest::drawn(const std::string& file) {
  // Some operations carry no texture and are skipped.
  for (const auto& op : tp.renderer().ops())
    if (op.texture && op.texture->key() == file) return true;
  return false;
}
