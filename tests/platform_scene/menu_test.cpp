#include "platform/scene/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "scene_stage.h"

namespace {

using pf::ImageItem;
using pf::Menu;
using pf::Point;

struct Receiver : pf::Object {
  std::vector<int> tags;
  void menuAction(pf::Object* sender) { tags.push_back(static_cast<pf::Node*>(sender)->tag()); }
};

// The play field under the menus: priority -110, swallowing, claims every touch.
struct Field : pf::Layer {
  int began = 0;
  void registerTouches() override { pf::Director::shared()->touches().add(this, -110, true); }
  bool touchBegan(pf::Touch&) override {
    ++began;
    return true;
  }
};

// A modal popup at -150 that claims every touch and forwards it to its own menu.
struct Popup : pf::Layer {
  Menu* menu = nullptr;
  Menu* taken = nullptr;
  std::function<void()> onTap;
  void registerTouches() override { pf::Director::shared()->touches().add(this, -150, true); }
  bool touchBegan(pf::Touch& t) override {
    taken = menu && menu->touchBegan(t) ? menu : nullptr;
    return true;
  }
  void touchMoved(pf::Touch& t) override {
    if (taken) taken->touchMoved(t);
  }
  void touchEnded(pf::Touch& t) override {
    if (taken) taken->touchEnded(t);
    taken = nullptr;
  }
  void touchCancelled(pf::Touch& t) override {
    if (taken) taken->touchCancelled(t);
    taken = nullptr;
  }
};

template <class L>
L* makeLayer() {
  auto* l = new L;
  l->init();
  l->autorelease();
  l->setTouchEnabled(true);
  return l;
}

struct Menus : SceneStage {
  Receiver receiver;
  Field* field = nullptr;
  pf::Node* holder = nullptr;  // the menu's parent, under the scene
  Menu* menu = nullptr;
  ImageItem* item = nullptr;

  void SetUp() override {
    SceneStage::SetUp();
    assets().add("ien_ok_normal.png", 80, 40);  // 40 x 20 points
    assets().add("ien_ok_selected.png", 80, 40);
    field = makeLayer<Field>();
    scene->addChild(field);
    holder = pf::Node::create();
    scene->addChild(holder, 1);
    item = makeItem(7);
    menu = Menu::create(item);
    menu->setPosition(160, 240);  // the item covers x 140..180, y 230..250
    holder->addChild(menu);
  }

  ImageItem* makeItem(int tag) {
    ImageItem* i = ImageItem::create("ien_ok_normal.png", "ien_ok_selected.png", &receiver,
                                     pf::sel(&Receiver::menuAction));
    i->setTag(tag);
    return i;
  }
};

TEST_F(Menus, TapOnTheItemActivatesItAndGoesNoFurther) {
  tp.tap({150, 235});
  EXPECT_EQ(receiver.tags, (std::vector<int>{7}));
  EXPECT_EQ(field->began, 0);
  tp.tap({100, 235});  // beside the item: the field's
  EXPECT_EQ(receiver.tags.size(), 1u);
  EXPECT_EQ(field->began, 1);
}

TEST_F(Menus, SelectedImageShowsWhileTheTouchIsOverTheItem) {
  tp.touchDown({160, 240});
  EXPECT_TRUE(item->selectedImage()->isVisible());
  EXPECT_FALSE(item->normalImage()->isVisible());
  tp.touchMove({160, 300});
  EXPECT_FALSE(item->selectedImage()->isVisible());
  EXPECT_TRUE(item->normalImage()->isVisible());
  tp.touchUp({160, 300});
  EXPECT_TRUE(receiver.tags.empty());
}

TEST_F(Menus, ActivatesOnlyWhenReleasedOverTheItem) {
  struct Case {
    const char* name;
    std::vector<Point> moves;
    Point up;
    bool cancel;
    bool activated;
  } cases[] = {
      {"straight tap", {}, {160, 240}, false, true},
      {"released off", {{160, 300}}, {160, 300}, false, false},
      {"off and back on", {{160, 300}, {170, 245}}, {170, 245}, false, true},
      {"released off without a move", {}, {10, 10}, false, false},
      {"cancelled over it", {}, {160, 240}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver.tags.clear();
    tp.touchDown({160, 240});
    for (Point p : c.moves) tp.touchMove(p);
    if (c.cancel)
      tp.touchCancel(c.up);
    else
      tp.touchUp(c.up);
    EXPECT_EQ(receiver.tags.size(), c.activated ? 1u : 0u);
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(Menus, SwitchedOffMenuRefusesAndTheTouchFallsThrough) {
  struct Case {
    const char* name;
    std::function<void()> off;
  } cases[] = {
      {"hidden menu", [&] { menu->setVisible(false); }},
      {"hidden parent", [&] { holder->setVisible(false); }},
      {"disabled menu", [&] { menu->setEnabled(false); }},
      {"disabled item", [&] { item->setEnabled(false); }},
      {"hidden item", [&] { item->setVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu->setVisible(true);
    holder->setVisible(true);
    menu->setEnabled(true);
    item->setEnabled(true);
    item->setVisible(true);
    tp.tap({160, 240});  // on: taken
    c.off();
    int before = field->began;
    tp.tap({160, 240});
    EXPECT_EQ(receiver.tags.size(), 1u);
    EXPECT_EQ(field->began, before + 1);
    receiver.tags.clear();
  }
}

TEST_F(Menus, MenuInsideADisabledItemRefuses) {
  // A menu hung under another menu's item (a button row inside a cell) follows that item.
  ImageItem* inner = makeItem(8);
  Menu* nested = Menu::create(inner);
  nested->setPosition(20, 10);  // the item's centre, in the item's space
  item->addChild(nested);
  item->setEnabled(false);
  tp.tap({160, 240});
  EXPECT_TRUE(receiver.tags.empty());
  item->setEnabled(true);
  tp.tap({160, 240});
  EXPECT_EQ(receiver.tags, (std::vector<int>{8}));  // the newer menu is asked first
}

TEST_F(Menus, SwallowingPopupKeepsTouchesFromTheMenusUnderItAndFeedsItsOwn) {
  auto* popup = makeLayer<Popup>();
  popup->menu = Menu::create(makeItem(21));
  popup->menu->setPosition(160, 240);  // right over the menu below
  popup->addChild(popup->menu);
  scene->addChild(popup, 5);

  tp.tap({160, 240});
  EXPECT_EQ(receiver.tags, (std::vector<int>{21}));
  EXPECT_EQ(field->began, 0);

  // A drag forwarded off the popup's item and released there does nothing.
  tp.touchDown({160, 240});
  tp.touchMove({10, 10});
  tp.touchUp({10, 10});
  EXPECT_EQ(receiver.tags.size(), 1u);

  // Hidden popup content refuses forwarded touches too; the popup still swallows them.
  popup->menu->setVisible(false);
  tp.tap({160, 240});
  EXPECT_EQ(receiver.tags.size(), 1u);
  EXPECT_EQ(field->began, 0);
}

TEST_F(Menus, OwnerCallsGiveTheSameAnswersAsTheRouter) {
  holder->setVisible(false);
  pf::Touch t(3, {160, 240});
  EXPECT_FALSE(menu->touchBegan(t));
  holder->setVisible(true);
  EXPECT_TRUE(menu->touchBegan(t));
  pf::Touch other(4, {160, 240});
  EXPECT_FALSE(menu->touchBegan(other));  // one touch at a time
  menu->touchEnded(other);                // not its touch
  EXPECT_TRUE(receiver.tags.empty());
  menu->touchEnded(t);
  EXPECT_EQ(receiver.tags, (std::vector<int>{7}));
}

// The popup's close button takes the whole popup away from inside its own callback.
struct Closer : pf::Object {
  pf::Node* popup = nullptr;
  int closed = 0;
  void close(pf::Object*) {
    popup->removeFromParent();
    ++closed;
  }
};

TEST_F(Menus, ItemCallbackThatRemovesItsMenuIsSafe) {
  Closer closer;
  auto* popup = makeLayer<Popup>();
  auto* button =
      ImageItem::create("ien_ok_normal.png", "ien_ok_selected.png", &closer, pf::sel(&Closer::close));
  popup->menu = Menu::create(button);
  popup->menu->setPosition(160, 240);
  popup->addChild(popup->menu);
  closer.popup = popup;
  scene->addChild(popup, 5);
  tp.tap({160, 240});
  tp.step();
  EXPECT_EQ(closer.closed, 1);
  tp.tap({160, 240});  // the popup is gone: the menu below answers
  EXPECT_EQ(receiver.tags, (std::vector<int>{7}));
}

TEST_F(Menus, MenuTakenOffTheStageMidTouchTakesTheNextTouch) {
  menu->retain();
  tp.touchDown({160, 240});
  menu->removeFromParent();
  holder->addChild(menu);
  menu->release();
  tp.touchUp({160, 240});  // the router forgot the menu's claim
  EXPECT_FALSE(item->isSelected());
  tp.tap({160, 240});
  EXPECT_EQ(receiver.tags, (std::vector<int>{7}));
}

}  // namespace
