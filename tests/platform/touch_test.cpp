// Targeted touch dispatch: order, claiming, swallowing, and changes of the handler list mid-event.
#include "platform/input/touch.h"

#include <gtest/gtest.h>

#include "stage_fixture.h"

using probe::TouchProbe;

namespace {

using Journal = std::vector<std::string>;

struct Touches : Stage {
  // Touch is enabled before the layer joins the scene, and the handler is registered as it enters.
  // The order of these calls is thus the order of registration, which decides between equal
  // priorities.
  TouchProbe* add(const std::string& name, int priority, bool swallows, bool claims = true) {
    TouchProbe* p = TouchProbe::make(name, priority, swallows, claims);
    p->setTouchEnabled(true);
    scene->addChild(p);
    return p;
  }
};

// One row of the table: the handlers to set up and the whole journal a single tap must leave
// behind.
struct OrderCase {
  const char* title;
  // name, priority, swallows, claims; added in this order
  std::vector<std::tuple<std::string, int, bool, bool>> handlers;
  Journal expected;  // of one tap
};

// Found by GoogleTest through the namespace of the argument; a failing case is then printed by its
// title and not as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.title;
}

// Touches is already a Test, so only the parameter interface is added here.
class TouchOrder : public Touches, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrder, TapReachesHandlersInTheExpectedOrder) {
  // Setting up handlers writes nothing to the journal and SetUp has cleared it, so the comparison
  // below covers exactly the entries of the tap.
  for (const auto& [name, priority, swallows, claims] : GetParam().handlers)
    add(name, priority, swallows, claims);
  tp.tap({160, 240});
  EXPECT_EQ(probe::journal(), GetParam().expected);
}

// Lower numbers are asked first, and a touch stops travelling when a handler both claims and
// swallows it. With the panel at -160 claiming without swallowing, the field at -110 is still
// asked; with the menu at -128 swallowing but refusing, the field gets the touch too. The titles
// become test names, so they must be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchOrder,
    ::testing::Values(
        OrderCase{"AscendingPriority",
                  {{"field", -110, false, true}, {"popup", -200, false, true}, {"panel", -160, false, true}},
                  {"popup.began", "panel.began", "field.began", "popup.ended", "panel.ended", "field.ended"}},
        // A popup opened over a list at the same priority is asked first, and its swallowing
        // keeps the list underneath from scrolling.
        OrderCase{"EqualPriorityNewestFirst",
                  {{"map", -150, false, true}, {"list", -150, false, true}, {"popup", -150, true, true}},
                  {"popup.began", "popup.ended"}},
        OrderCase{"NonSwallowingClaimLetsOthersAsk",
                  {{"field", -110, true, true}, {"panel", -160, false, true}},
                  {"panel.began", "field.began", "panel.ended", "field.ended"}},
        OrderCase{"RefusedTouchIsNotSwallowed",
                  {{"field", -110, true, true}, {"menu", -128, true, false}},
                  {"menu.began", "field.began", "field.ended"}},
        OrderCase{"SwallowingClaimerStopsTheRest",
                  {{"field", -110, true, true}, {"menu", -128, true, true}},
                  {"menu.began", "menu.ended"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.title); });

TEST_F(Touches, MovesAndEndsGoOnlyToClaimers) {
  TouchProbe* refuser = add("refuser", -200, false, false);
  TouchProbe* claimer = add("claimer", -100, false, true);
  // Two steps give two moves. The refuser is asked once, at the start, and hears nothing more of
  // this touch.
  tp.drag({10, 10}, {50, 10}, 2);
  EXPECT_EQ(refuser->seen, (Journal{"began"}));
  EXPECT_EQ(claimer->seen, (Journal{"began", "moved", "moved", "ended"}));
}

TEST_F(Touches, HandlerAddedDuringAnEventJoinsAfterIt) {
  TouchProbe* title = add("title", -150, false, true);
  TouchProbe* late = TouchProbe::make("late", -200, true);
  late->setTouchEnabled(true);
  // Changes the handler list while the dispatcher is working through it; at -200 the newcomer
  // sorts ahead of the layer being asked.
  title->onBegan = [&] { scene->addChild(late); };
  tp.touchDown({1, 1});
  EXPECT_EQ(late->seen, Journal{});  // it would come first, but joined during this began
  tp.touchUp({1, 1});
  EXPECT_EQ(late->seen, Journal{});  // nor does it get the rest of a touch it never claimed
  // Without this the next tap would add the late layer to the scene a second time.
  title->onBegan = nullptr;
  tp.tap({1, 1});
  EXPECT_EQ(late->seen, (Journal{"began", "ended"}));
}

TEST_F(Touches, HandlerRemovingItselfInBeganStillSwallowsThatTouchButHearsNoMore) {
  TouchProbe* under = add("under", -110, false, true);
  TouchProbe* title = add("title", -150, true, true);
  // Unregisters inside the callback, yet touchBegan still returns its claim afterwards. That
  // answer counts for this touch, so the layer underneath is not asked, and the moves and the end
  // reach nobody.
  title->onBegan = [&] { title->setTouchEnabled(false); };
  tp.drag({1, 1}, {2, 2}, 1);
  EXPECT_EQ(title->seen, (Journal{"began"}));
  EXPECT_EQ(under->seen, Journal{});
  // A new touch starts with the handler gone, so the layer underneath gets it.
  tp.tap({1, 1});
  EXPECT_EQ(under->seen, (Journal{"began", "ended"}));
}

TEST_F(Touches, HandlerRemovedByAnotherDuringBeganIsNotAskedAnymore) {
  TouchProbe* second = add("second", -100, false, true);
  TouchProbe* first = add("first", -200, false, true);
  first->onBegan = [&] { second->removeFromParent(); };  // leaves the stage, unregisters
  tp.tap({1, 1});
  // The journal is compared and not the second probe's own list, because nothing here keeps that
  // probe alive once it has left its parent.
  EXPECT_EQ(probe::journal(), (Journal{"first.began", "first.ended"}));
}

TEST_F(Touches, HandlerRemovedMidTouchGetsNoFurtherEventsOfIt) {
  TouchProbe* field = add("field", -110, true, true);
  tp.touchDown({1, 1});
  tp.touchMove({5, 1});
  // Switching off in the middle of a touch drops the claim along with the registration. Switching
  // on again below makes a new registration without the claim, so the second touchUp is not
  // delivered either.
  field->setTouchEnabled(false);
  tp.touchMove({9, 1});
  tp.touchUp({9, 1});
  field->setTouchEnabled(true);  // back on, but the old touch is gone for it
  tp.touchUp({9, 1});
  EXPECT_EQ(field->seen, (Journal{"began", "moved"}));
}

TEST_F(Touches, LayerRegistersOnlyWhileOnStage) {
  TouchProbe* p = TouchProbe::make("p", 0, false);
  p->setTouchEnabled(true);
  // Enabling alone does not register a layer that has no place on the stage. The checks after
  // adding and removing run without a frame in between, so both changes must take effect at once.
  EXPECT_FALSE(director().touches().contains(p));
  scene->addChild(p);
  EXPECT_TRUE(director().touches().contains(p));
  // Keeps the layer alive so that the pointer is still good for the last check.
  pf::Ref<TouchProbe> keep(p);
  p->removeFromParent();
  EXPECT_FALSE(director().touches().contains(p));
}

TEST_F(Touches, PausedDirectorStillDispatches) {
  TouchProbe* p = add("p", -150, true);
  // No resume follows: the tap has to get through while the director is paused.
  director().pause();
  tp.tap({1, 1});
  EXPECT_EQ(p->seen, (Journal{"began", "ended"}));
}

TEST_F(Touches, TouchReportsStartPreviousAndCurrentLocation) {
  struct Tracker : TouchProbe {
    std::vector<pf::Point> at;
    // Overwrites the list on each move, so the test sees the values of the last move alone.
    void touchMoved(pf::Touch& t) override { at = {t.startLocation(), t.previousLocation(), t.location()}; }
  };
  auto* t = pf::createWith<Tracker>();
  t->setTouchEnabled(true);
  scene->addChild(t);
  tp.touchDown({10, 20});
  tp.touchMove({15, 20});
  // A second move is needed to tell the points apart: after the first one, start and previous
  // location are both (10, 20).
  tp.touchMove({30, 40});
  EXPECT_EQ(t->at, (std::vector<pf::Point>{{10, 20}, {15, 20}, {30, 40}}));
}

TEST_F(Touches, EveryEventCarriesTheTimeItArrived) {
  struct Timed : pf::Layer {
    std::vector<uint64_t> at;
    bool touchBegan(pf::Touch& t) override {
      at.push_back(t.timeMicros());
      return true;
    }
    void touchMoved(pf::Touch& t) override { at.push_back(t.timeMicros()); }
    void touchEnded(pf::Touch& t) override { at.push_back(t.timeMicros()); }
  };
  auto* t = pf::createWith<Timed>();
  t->setTouchEnabled(true);
  scene->addChild(t);
  // Read just before the touch, because an event takes no clock time of its own: the began must
  // carry this very value. Three frames of 1/60 s are 50000 microseconds, so the move and the end
  // lie 50000 and 100000 later.
  uint64_t start = tp.clock().monotonicMicros();
  tp.touchDown({10, 20});
  tp.step(3);  // 50 ms of frames
  tp.touchMove({15, 20});
  tp.step(3);
  tp.touchUp({15, 20});
  EXPECT_EQ(t->at, (std::vector<uint64_t>{start, start + 50000, start + 100000}));
}

TEST_F(Touches, BackKeyReachesEnabledLayersOnStageOnly) {
  struct Back : pf::Layer {
    int presses = 0;
    void onBackKey() override { ++presses; }
  };
  // Three layers cover the cases: enabled on stage, on stage but not enabled, and enabled but off
  // stage.
  auto* on = pf::createWith<Back>();
  auto* off = pf::createWith<Back>();
  on->setBackKeyEnabled(true);
  scene->addChild(on);
  scene->addChild(off);
  auto* waiting = pf::createWith<Back>();
  pf::Ref<Back> keep(waiting);
  waiting->setBackKeyEnabled(true);  // not on the stage
  tp.backKey();
  on->setBackKeyEnabled(false);
  // The second press comes after the switch-off, so the count of the first layer stays at 1.
  tp.backKey();
  EXPECT_EQ(on->presses, 1);
  EXPECT_EQ(off->presses, 0);
  EXPECT_EQ(waiting->presses, 0);
}

}  // namespace
