// Chips of crashed ground: when a held cell is crashed back to empty ground, a small coloured chip
// flies up from it and falls off the screen, with a crash sound. Cells crashed in one frame make one
// chip, at the last of them. The enemy container owns the parent; the chips remove themselves once
// they leave x -5..325 or fall below y -5.
//
// Rendering thread only.
#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/sprite.h"
#include "play/int_geometry.h"

class GameData;

class MapFragment : public pf::Sprite {
 public:
  static constexpr const char* kPicture = "mapFragment.png";

  static MapFragment* create(pf::Point point);  // null when the picture cannot be had
  bool myInit(pf::Point point);
  void falling(float dt);

  int spin = 0;        // degrees per frame
  pf::Point velocity;  // points per frame
};

class MapFragmentParent : public pf::SpriteBatch {
 public:
  static MapFragmentParent* create();
  ~MapFragmentParent() override;
  bool myInit();

  // "MFP_createNewFragment": a chip is due at the cell, made in the next frame.
  void createNewFragment(IntPoint cell);
  void createFragment(float dt);

  bool isScheduled() const { return isScheduled_; }

 private:
  IntPoint lastCell_{-1, -1};
  bool isPending_ = false;
  bool isScheduled_ = false;
  GameData* gameData_ = nullptr;
};
