/*
 * Turns touches into presses of menu items. touchBegan claims a touch that lands on a usable item,
 * touchMoved shifts the selection as the finger slides, and both touchEnded and touchCancelled go
 * through finishTouch, which clears the selection and may run the item's callback. tracking_ and
 * touchId_ tie the menu to one touch, and selected_ holds a reference to the highlighted item.
 * ImageItem shows its state by switching the visibility of two child images.
 */
#include "platform/scene/menu.h"

#include "platform/app/director.h"
#include "platform/scene/made.h"
#include "platform/scene/sprite.h"

namespace pf {

// ---- MenuItem

MenuItem* MenuItem::create(Object* target, SelObj fn) {
  MenuItem* item = createWith<MenuItem>();
  if (item) item->setCallback(target, fn);
  return item;
}

bool MenuItem::init() {
  setAnchor({0.5f, 0.5f});
  return true;
}

void MenuItem::activate() {
  if (!enabled_) return;
  Ref<MenuItem> keep(this);  // the callback may remove the item
  callback_(this);
}

bool MenuItem::contains(Point world) const {
  // Testing in the item's own space lets the plain box test hold for scaled and rotated items too.
  Point p = toNodeSpace(world);
  return Rect{{0, 0}, contentSize()}.contains(p);
}

// ---- ImageItem

ImageItem* ImageItem::create(const std::string& normalFile, const std::string& selectedFile, Object* target,
                             SelObj fn) {
  Sprite* normal = Sprite::create(normalFile);
  Sprite* selected = Sprite::create(selectedFile);
  if (!normal || !selected) return nullptr;
  return withSprites(normal, selected, target, fn);
}

ImageItem* ImageItem::withSprites(Node* normal, Node* selected, Object* target, SelObj fn) {
  return made<ImageItem>([&](ImageItem& i) { return i.initWithImages(normal, selected, target, fn); });
}

bool ImageItem::initWithImages(Node* normal, Node* selected, Object* target, SelObj fn) {
  // addChild would refuse an image that has a parent, or the same node given twice, and leave a
  // pointer the item does not own. Such images are turned down before anything is changed.
  if (!normal || normal->parent() || (selected && (selected->parent() || selected == normal)) || !init())
    return false;
  setCallback(target, fn);
  normal_ = normal;
  selected_ = selected;
  for (Node* image : {normal, selected}) {
    if (!image) continue;
    // Puts both images' lower-left corners on the item's own, so the normal image fills the
    // content box that contains() tests.
    image->setAnchor({0, 0});
    image->setPosition(0, 0);
    addChild(image);
  }
  setContentSize(normal->contentSize());
  show(false);
  return true;
}

void ImageItem::show(bool pressed) {
  // Without a selected image this stays false, and the normal image remains visible while pressed.
  bool swap = pressed && selected_;
  normal_->setVisible(!swap);
  if (selected_) selected_->setVisible(swap);
}

void ImageItem::selected() {
  MenuItem::selected();
  show(true);
}

void ImageItem::unselected() {
  MenuItem::unselected();
  show(false);
}

// ---- Menu

Menu* Menu::create() {
  return createWith<Menu>();
}

Menu* Menu::create(MenuItem* item) {
  if (!item) return nullptr;
  return create({item});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  Menu* menu = create();
  if (!menu) return nullptr;
  for (MenuItem* item : items)
    if (item) menu->addItem(item);
  return menu;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  setTouchEnabled(true);
  return true;
}

void Menu::registerTouches() {
  Director::shared()->touches().add(this, kPriority, true);
}

bool Menu::takesTouches() const {
  if (!enabled_) return false;
  // Starts at the menu itself and climbs to the root, so hiding or disabling something higher up
  // also blocks the menu.
  for (const Node* n = this; n; n = n->parent()) {
    if (!n->isVisible()) return false;
    if (auto* m = dynamic_cast<const Menu*>(n); m && !m->enabled_) return false;
    if (auto* i = dynamic_cast<const MenuItem*>(n); i && !i->isEnabled()) return false;
  }
  return true;
}

MenuItem* Menu::itemAt(Point world) const {
  const auto& kids = children();
  // Children are kept in drawing order, so going backwards meets the topmost item first.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->contains(world)) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  // Moves within one item end here, so selected() and unselected() run only when the item changes.
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (selected_) selected_->selected();
}

bool Menu::touchBegan(Touch& touch) {
  // The same id again means its end never reached us (an owner stopped forwarding): start over.
  if (tracking_ && touch.id() != touchId_) return false;
  if (tracking_) select(nullptr);
  tracking_ = false;
  if (!takesTouches()) return false;
  MenuItem* item = itemAt(touch.location());
  if (!item) return false;
  tracking_ = true;
  touchId_ = touch.id();
  select(item);
  return true;
}

void Menu::touchMoved(Touch& touch) {
  if (!tracking_ || touch.id() != touchId_) return;
  // Off every item this selects null but keeps tracking, so sliding back onto an item selects it
  // again.
  select(itemAt(touch.location()));
}

void Menu::finishTouch(Touch& touch, bool activate) {
  if (!tracking_ || touch.id() != touchId_) return;
  Ref<Menu> keep(this);  // the item's callback may take the menu down
  // Holds its own reference, because select(nullptr) below drops the one in selected_.
  Ref<MenuItem> item = selected_;
  // Tests again at the end point: an item disabled, hidden or moved away since the last move is
  // not activated.
  bool over = activate && item && takesTouches() && itemAt(touch.location()) == item.get();
  // The touch state is cleared before the callback runs, so a callback that removes the menu or
  // starts another touch finds it idle.
  select(nullptr);
  tracking_ = false;
  if (over) item->activate();
}

void Menu::touchEnded(Touch& touch) {
  finishTouch(touch, true);
}

void Menu::touchCancelled(Touch& touch) {
  finishTouch(touch, false);
}

void Menu::onExit() {
  // Leaves no item highlighted, and a late end of the same touch is ignored because tracking_ is
  // off.
  select(nullptr);
  tracking_ = false;
  Layer::onExit();
}

}  // namespace pf
