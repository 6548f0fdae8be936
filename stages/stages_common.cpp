/*
 * Wraps sprite and menu creation, handing back null when a picture or an item cannot be made, so a
 * caller must test the result before using it.
 */
#include "stages/stages_common.h"

namespace stages {

pf::Sprite* addSprite(pf::Node* parent, const std::string& file, pf::Point at, int z, int tag) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s, z, tag);
  return s;
}

pf::Menu* imageMenu(const std::string& stem, int itemTag, pf::Object* target, pf::SelObj fn) {
  pf::ImageItem* item = pf::ImageItem::create(stem + "_normal.png", stem + "_selected.png", target, fn);
  if (!item) return nullptr;
  item->setTag(itemTag);
  return pf::Menu::create(item);
}

}  // namespace stages
