// front/item_enable_noti.h: the item notice's types, its sentence and its OK.
#include <string>

#include "front/item_enable_noti.h"
#include "front_fixture.h"
#include "platform/scene/menu.h"

namespace {

// Checks that the item notice is made only for types it knows, calls its owner once however often
// OK is pressed, and keeps touches from what lies behind it.
class ItemNoticeTest : public FrontTest {
 protected:
  Owner owner;
};

TEST_F(ItemNoticeTest, AnUnknownTypeIsNotMadeAndOkCallsTheOwnerOnce) {
  for (int type : {0, 1, 7, -3})
    EXPECT_EQ(ItemEnableNoti::create(type, &owner, pf::sel(&Owner::called)), nullptr);
  ItemEnableNoti* n = ItemEnableNoti::create(4, &owner, pf::sel(&Owner::called));
  ASSERT_NE(n, nullptr);
  scene->addChild(n);
  n->menuAction(nullptr);  // during the pop-in
  EXPECT_EQ(owner.calls, 0);
  // Eight frames finish the pop-in; until then OK does nothing.
  tp.step(8);
  n->menuAction(nullptr);
  n->menuAction(nullptr);  // during the pop-down
  EXPECT_EQ(owner.calls, 1);
  // Word order depends on the language: English and French put the item after the phrase, with
  // "item." added only in English, while Korean puts it first.
  EXPECT_EQ(ItemEnableNoti::sentence("en", "Silence", "You can use the "), "You can use the Silence item.");
  EXPECT_EQ(ItemEnableNoti::sentence("fr", "Silence", "Vous pouvez"), "Vous pouvez Silence.");
  EXPECT_EQ(ItemEnableNoti::sentence("ko", "Silence", "X"), "Silence X");
}

TEST_F(ItemNoticeTest, ATouchOutsideOkIsSwallowed) {
  struct Behind : pf::TouchHandler {
    int began = 0;
    bool touchBegan(pf::Touch&) override {
      ++began;
      return true;
    }
  } behind;
  // Registered without swallowing, so a count of 0 shows that the notice took the touch first.
  tp.director().touches().add(&behind, 0, false);
  ItemEnableNoti* n = ItemEnableNoti::create(2, &owner, pf::sel(&Owner::called));
  scene->addChild(n);
  tp.step(8);
  tp.tap({10, 10});
  EXPECT_EQ(behind.began, 0);
  EXPECT_EQ(owner.calls, 0);
  tapNode(n->okMenu()->children().front());
  EXPECT_EQ(owner.calls, 1);
  // The handler is a local object, so it has to leave the dispatcher before it goes out of scope.
  tp.director().touches().remove(&behind);
}

}  // namespace
