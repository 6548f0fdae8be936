// The pet list: rows of three pet slots in a clipped rectangle that scrolls vertically with
// inertia and springs back at its ends. Rows come from the owner's factory as they scroll in and
// leave once wholly outside. A tap on a pet button reports its slot, the add-row button -2.
//
// The fling speed is measured on a 64-bit monotonic clock; a release without elapsed time
// flings nothing, and the speed is clamped before it becomes an integer.
//
// Rendering thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/layer.h"

namespace pf {
class Menu;
class Sprite;
}  // namespace pf

class PetPocketCell;

// The owner's row factory: takes a plain node whose tag is the row index, returns a new row.
using PetRowFactory = PetPocketCell* (pf::Object::*)(pf::Node*);
// The owner's tap callback: a slot (1-based) or -2.
using PetSlotSelector = void (pf::Object::*)(int);

// One pet button.
class PP_CellInCell : public pf::Node {
 public:
  struct SmallPicture {
    const char* file;
    float w, h;
  };
  static const SmallPicture* smallPicture(int petCode);  // null outside 0..5

  static PP_CellInCell* create(int slot, pf::Object* target, PetSlotSelector callback);
  bool myInit(int slot, pf::Object* target, PetSlotSelector callback);
  void menuAction(pf::Object* sender);
  void setSelectedMark();

  int slot() const { return slot_; }
  pf::Menu* menu() const { return menu_; }
  pf::Sprite* selectedMark() const { return mark_; }

 private:
  int slot_ = 0;
  pf::Menu* menu_ = nullptr;
  pf::Sprite* pet_ = nullptr;
  pf::Sprite* mark_ = nullptr;
  pf::Callback<int> callback_;
};

// One row: entries -2 (the add-row button), -1 (an empty slot) or a slot number.
class PetPocketCell : public pf::Node {
 public:
  static constexpr float kWidth = 150;
  static constexpr float kHeight = 42;

  static PetPocketCell* create(const std::vector<int>& codes, pf::Object* target, PetSlotSelector callback);
  bool myInit(const std::vector<int>& codes, pf::Object* target, PetSlotSelector callback);
  void menuAction(pf::Object* sender);

  int rowIndex = 0;
  int petButtonCount() const { return buttons_; }
  pf::Menu* addRowMenu() const { return addRow_; }

 private:
  int buttons_ = 0;
  pf::Menu* addRow_ = nullptr;
  pf::Callback<int> callback_;
};

class PetPocket : public pf::ColorLayer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr float kMaxDrag = 10;

  static PetPocket* create();
  bool myInit(float x, float y, float width, float height, pf::Object* target, PetRowFactory factory);
  ~PetPocket() override;

  void loadTable(int n);
  void reset();
  void moveList(float dy);
  void moveAnimation(float dt);
  void moveAnimationUp(float dt);
  void moveAnimationDown(float dt);
  void moveAnimationMiddleDown(float dt);
  void refreshSelectedMark();
  // Moves the clip rectangle's x with a sliding parent.
  void setClipX(float x) { clipX_ = x; }

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void visit(pf::Renderer& r) override;

  // The fling speed of a release: points a frame, 0 when no time passed; within +-1000.
  static int flingSpeed(float dy, int64_t elapsedMicros);
  // The release of a touch at touchY, as a touch's end inside the list runs it.
  void releaseCheckForTest(float touchY) { releaseCheck(touchY); }

  const std::vector<PetPocketCell*>& rows() const { return rows_; }
  int rowCount() const { return n_; }
  float velocity() const { return velocity_; }
  bool isMoving() const { return moving_; }

 private:
  PetPocketCell* makeRow(int index);
  void stopAnimations();
  void releaseCheck(float touchY);
  bool inside(pf::Point p) const;
  bool fits() const;
  float rowHeight() const { return PetPocketCell::kHeight; }

  float clipX_ = 0, clipY_ = 0, width_ = 0, height_ = 0;
  pf::Object* factoryTarget_ = nullptr;
  PetRowFactory factory_ = nullptr;
  int n_ = 0;
  std::vector<PetPocketCell*> rows_;  // retained, top to bottom
  float lastY_ = 0, startY_ = 0;
  uint64_t startMicros_ = 0;
  float velocity_ = 0;
  bool moving_ = false;
  float pixelScale_ = 1;
  pf::Size offset_;
};
