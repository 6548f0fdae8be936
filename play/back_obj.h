// A decoration of the revealed picture. It is drawn only by the revealed picture, inside each
// reveal rectangle it meets, so its pass draws itself alone and never its children.
#pragma once

#include <string>

#include "platform/scene/sprite.h"

// A new sprite of type T showing the whole picture file: autoreleased, or null when the picture
// cannot be loaded. Shared by the field's picture sprites.
template <class T>
T* spriteFromFile(const std::string& file) {
  auto* s = new T;
  if (!s->initWithFile(file)) {
    s->release();
    return nullptr;
  }
  s->autorelease();
  return s;
}

class BackObj : public pf::Sprite {
 public:
  // Autoreleased, or null when the picture cannot be loaded.
  static BackObj* create(const std::string& file) { return spriteFromFile<BackObj>(file); }

  // Its own transform on top of the current one, its quad, and the transform restored.
  void visit(pf::Renderer& r) override;
};
