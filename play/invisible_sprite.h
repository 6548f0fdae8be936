// The covered picture under the field: always drawn whole; the scanner dims it.
#pragma once

#include <string>

#include "play/back_obj.h"

class InvisibleSprite : public pf::Sprite {
 public:
  // Autoreleased, or null when the picture cannot be loaded.
  static InvisibleSprite* create(const std::string& file) { return spriteFromFile<InvisibleSprite>(file); }
};
