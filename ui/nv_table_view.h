// A horizontally scrolling strip of cells made on demand by the owner's factory: only the visible
// cells and at most one beyond each edge exist. Dragged by a finger, it keeps moving with decaying
// inertia after a flick, springs back when pulled past either end, and clips to its rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/containers.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

// A cell button's code; the owners give the values.
using t_ButtonCode = int;

class NVTableViewCell;

using NVCellFactory = NVTableViewCell* (pf::Object::*)(pf::Node* tagNode);
using NVCellTapSelector = void (pf::Object::*)(const std::string& cellText, t_ButtonCode code);

// A picture cell. Its menu buttons use menuAction, which reports (cellText, buttonCode).
class NVTableViewCell : public pf::Sprite {
 public:
  static NVTableViewCell* create(pf::Object* target, NVCellTapSelector selector, const std::string& file);
  static NVTableViewCell* create(const std::string& file);
  virtual bool myInit(pf::Object* target, NVCellTapSelector selector, const std::string& file);
  virtual bool myInit(const std::string& file);

  void menuAction(pf::Object* sender);

  int cellIndex = 0;
  t_ButtonCode buttonCode = 0;
  std::string cellText;

 private:
  pf::Object* target_ = nullptr;
  NVCellTapSelector selector_ = nullptr;
};

class NVTableView : public pf::ColorLayer {
 public:
  static constexpr float kCellY = 44;
  static constexpr float kGap = 1;
  static constexpr float kMaxStep = 10;

  // Construction and init in one step; autoreleased, or null when init fails.
  static NVTableView* create(float x, float y, float width, float height, pf::Object* target,
                             NVCellFactory factory);
  NVTableView() = default;
  ~NVTableView() override;

  void visit(pf::Renderer& r) override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;
  void registerTouches() override;
  using pf::ColorLayer::init;
  virtual bool init(float x, float y, float width, float height, pf::Object* target, NVCellFactory factory);

  void reset();
  void loadTable(int count);
  void moveList(float dx);

  const std::vector<NVTableViewCell*>& cells() const { return cells_; }
  int cellCount() const { return cellCount_; }
  float inertiaSpeed() const { return inertiaSpeed_; }
  bool isAnimating() const { return isAnimating_; }

  // The animations, every frame.
  void inertia(float dt);
  void leftSpring(float dt);
  void rightSpring(float dt);

 private:
  NVTableViewCell* makeCell(int index);
  void dropCell(NVTableViewCell* cell);
  bool contains(pf::Point p) const;
  void stopAnimations();
  void release(float x, bool endedInside);
  bool needsLeftSpring() const;
  bool needsRightSpring() const;

  pf::Object* factoryTarget_ = nullptr;
  NVCellFactory factory_ = nullptr;
  std::vector<NVTableViewCell*> cells_;  // retained, left to right
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float contentScale_ = 1, screenScale_ = 1, pixelScale_ = 1;
  pf::Size letterboxOffset_;
  int cellCount_ = 0;
  float lastTouchX_ = 0;
  float touchStartX_ = 0;
  uint64_t touchStartTime_ = 0;  // monotonic microseconds
  bool touchInside_ = false;     // the current touch began inside the box
  float inertiaSpeed_ = 0;
  bool isAnimating_ = false;
};
