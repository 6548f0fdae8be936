// Small builders the stage-select pieces share.
#pragma once

#include <string>

#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace stages {

// A sprite of a picture added to parent; null when the picture cannot be had.
pf::Sprite* addSprite(pf::Node* parent, const std::string& file, pf::Point at, int z = 0,
                      int tag = pf::Node::kNoTag);
// A menu of one image item from stem + "_normal.png" / "_selected.png", the item tagged itemTag.
pf::Menu* imageMenu(const std::string& stem, int itemTag, pf::Object* target, pf::SelObj fn);

}  // namespace stages
