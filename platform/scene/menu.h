// Menus of items with (target, selector) callbacks.
//
// A menu is a layer at priority -128 that swallows the touches it claims. It claims a touch only
// when it and every ancestor are visible, none of its menu or item ancestors is disabled, and an
// enabled, visible item lies under the point. The item under the touch shows as selected; it is
// activated when the touch ends over it. The four touch handlers are public: a popup that claims
// every touch itself forwards them, and the menu behaves the same either way. A menu follows one
// touch at a time. It stands at (0, 0) until its owner places it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/layer.h"

namespace pf {

class MenuItem : public Node {
 public:
  static MenuItem* create(Object* target, SelObj fn);
  bool init() override;  // anchored at its centre

  void setCallback(Object* target, SelObj fn) { callback_ = {target, fn}; }
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }

  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  virtual void activate();  // calls the callback with the item as sender, when enabled

  bool contains(Point world) const;  // inside the content box, edges included

 private:
  Callback<Object*> callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// Shows its normal image, or its selected image while pressed (the normal one when it has none).
class ImageItem : public MenuItem {
 public:
  static ImageItem* create(const std::string& normalFile, const std::string& selectedFile, Object* target,
                           SelObj fn);
  static ImageItem* withSprites(Node* normal, Node* selected, Object* target, SelObj fn);
  virtual bool initWithImages(Node* normal, Node* selected, Object* target, SelObj fn);

  Node* normalImage() const { return normal_; }
  Node* selectedImage() const { return selected_; }
  void selected() override;
  void unselected() override;

 private:
  void show(bool pressed);
  Node* normal_ = nullptr;  // children, so held by the item
  Node* selected_ = nullptr;
};

class Menu : public Layer {
 public:
  static constexpr int kPriority = -128;

  static Menu* create();
  static Menu* create(MenuItem* item);  // null when the item is
  static Menu* create(std::initializer_list<MenuItem*> items);
  bool init() override;

  void addItem(MenuItem* item, int z = 0, int tag = kNoTag) { addChild(item, z, tag); }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  MenuItem* selectedItem() const { return selected_.get(); }

  void registerTouches() override;  // kPriority, swallowing
  bool touchBegan(Touch& touch) override;
  void touchMoved(Touch& touch) override;
  void touchEnded(Touch& touch) override;
  void touchCancelled(Touch& touch) override;

  // The enabled, visible item under a point in world space, topmost first; null when none.
  MenuItem* itemAt(Point world) const;
  bool takesTouches() const;  // visible up the tree and not disabled

  void onExit() override;

 private:
  void select(MenuItem* item);
  void finishTouch(Touch& touch, bool activate);

  Ref<MenuItem> selected_;
  int touchId_ = 0;
  bool tracking_ = false;
  bool enabled_ = true;
};

}  // namespace pf
