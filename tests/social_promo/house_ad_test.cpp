// social/house_ad_layer.h and social/update_popup_layer.h: the pushed house ad and update notice,
// their taps, the store page and the owner's call.
#include <string>
#include <vector>

#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "promo_fixture.h"
#include "social/house_ad_layer.h"
#include "social/update_popup_layer.h"

namespace {

// Puts the house ad and the update notice on a running scene, taps or drags on them and checks
// three results together: the openApp calls the host received, how often the owner was told to go
// on, and whether the layer is still in the scene. Each layer gets the fixture's Queue with goOn
// as its callback, so next counts how often a popup handed control back. Rows that share the
// fixture clear both the host's calls and this count first.
struct Queue : pf::Object {
  int next = 0;
  void goOn() { ++next; }
};

class PushedPopups : public PromoTest {
 protected:
  // Only the address is compared, so l may already have closed itself.
  bool inScene(pf::Node* n) {
    for (pf::Node* c : scene->children())
      if (c == n) return true;
    return false;
  }
  HouseAdLayer* ad(const std::string& store) {
    HouseAdLayer* l = HouseAdLayer::create("", store, &owner, pf::sel(&Queue::goOn));
    EXPECT_NE(l, nullptr);
    scene->addChild(l, 9999);
    return l;
  }
  // The frame after touchDown separates press from move. The release comes without a frame after
  // it, so callers step on before they check the result.
  void drag(pf::Point from, pf::Point to) {
    tp.touchDown(from);
    tp.step();
    tp.touchMove(to);
    tp.touchUp(to);
  }
  Queue owner;
};

// The rows pin down the picture's edges: (20,30) and (300,410) still count as inside, while y 29
// and x 301 do not. Both ends of the touch matter, as the drag that begins at x 10 shows.
TEST_F(PushedPopups, APictureTapCountsOnlyWhenItEndsInsideThePicture) {
  struct Row {
    const char* name;
    pf::Point from, to;
    std::vector<std::string> opened;
    int next;
  } rows[] = {
      {"inside to inside", {160, 240}, {150, 200}, {"openApp|com.maker.ad"}, 1},
      {"at the corners", {20, 30}, {300, 410}, {"openApp|com.maker.ad"}, 1},
      {"ends below it", {160, 240}, {160, 29}, {}, 0},
      {"ends right of it", {160, 240}, {301, 240}, {}, 0},
      {"begins outside", {10, 240}, {160, 240}, {}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tp.host().clearCalls();
    owner.next = 0;
    HouseAdLayer* l = ad("com.maker.ad");
    tp.step(31);
    ASSERT_TRUE(l->isShown());
    drag(r.from, r.to);
    tp.step(40);
    EXPECT_EQ(hostCallsOf("openApp"), r.opened);
    EXPECT_EQ(owner.next, r.next);
    // Going on and leaving the scene belong together: the layer stays exactly when the owner was
    // not called.
    EXPECT_EQ(inScene(l), r.next == 0);
    // After a counted tap the layer has already removed itself and must not be removed again.
    if (inScene(l)) scene->removeChild(l);
  }
}

TEST_F(PushedPopups, TheAdIgnoresTapsWhileSlidingAndItsCloseOnlyCloses) {
  HouseAdLayer* l = ad("com.maker.ad");
  tp.step(10);
  tp.tap({160, 240});
  tapNode(l->closeMenu()->children().front());
  // 35 frames in all; the early taps on the picture and on the close button have left no trace.
  tp.step(25);
  EXPECT_TRUE(l->isShown());
  EXPECT_EQ(owner.next, 0);
  tapNode(l->closeMenu()->children().front());
  tp.tap({160, 240});  // sliding out
  EXPECT_FALSE(l->isShown());
  tp.step(40);
  // Once, although the picture was tapped as well after the close.
  EXPECT_EQ(owner.next, 1);
  EXPECT_FALSE(inScene(l));
  EXPECT_TRUE(hostCallsOf("openApp").empty());
}

TEST_F(PushedPopups, AnAdOfABadStoreIdClosesWithoutReachingTheHost) {
  HouseAdLayer* l = ad("market://x; y");
  ASSERT_NE(l->picture(), nullptr) << "the loading picture stands in";
  tp.step(31);
  tp.tap({160, 240});
  tp.step(40);
  EXPECT_TRUE(hostCallsOf("openApp").empty());
  // The tap still closes the ad and calls the owner, so a bad id does not hold up what comes next.
  EXPECT_EQ(owner.next, 1);
}

TEST_F(PushedPopups, NeedUpdateOpensTheStoreOnEveryOkAndNeverCloses) {
  UpdatePopupLayer* u = UpdatePopupLayer::create("needUpdate", &owner, pf::sel(&Queue::goOn));
  ASSERT_NE(u, nullptr);
  scene->addChild(u);
  // The forced notice has no cancel button at all, so a null menu is expected here.
  EXPECT_EQ(u->cancelMenu(), nullptr);
  tp.step(8);
  for (int i = 0; i < 3; ++i) {
    tapNode(u->okMenu()->children().front());
    tp.step(10);
  }
  // Three OK taps give three identical calls, which shows that the button stays usable.
  EXPECT_EQ(hostCallsOf("openApp"), std::vector<std::string>(3, "openApp|com.nuvoka.Tindrel"));
  EXPECT_EQ(owner.next, 0);
  EXPECT_TRUE(inScene(u));
}

TEST_F(PushedPopups, NewVersionGoesOnAfterOkOrCancel) {
  struct Row {
    const char* name;
    bool ok;
    std::vector<std::string> opened;
  } rows[] = {
      {"ok", true, {"openApp|com.nuvoka.Tindrel"}},
      {"cancel", false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tp.host().clearCalls();
    owner.next = 0;
    UpdatePopupLayer* u = UpdatePopupLayer::create("newVersion", &owner, pf::sel(&Queue::goOn));
    ASSERT_NE(u, nullptr);
    scene->addChild(u);
    tp.step(8);
    // Each row uses one of the two buttons; both lead on, but only OK reaches the store.
    tapNode((r.ok ? u->okMenu() : u->cancelMenu())->children().front());
    tp.step(10);
    EXPECT_EQ(hostCallsOf("openApp"), r.opened);
    EXPECT_EQ(owner.next, 1);
    EXPECT_FALSE(inScene(u));
  }
}

}  // namespace
