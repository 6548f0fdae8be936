// Tests enemies/crash_burn.h and enemies/crash_throw.h: fireballs and fires, thrown objects over
// empty ground and the fan's wrap at 180 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/crash_burn.h"
#include "enemies/crash_throw.h"
#include "enemy_fixture.h"
#include "tests/support/hub_slots.h"

namespace {

// Flies fireballs, fires and thrown objects over a hand-painted cell map and checks which cells,
// fires and hook calls result. Each test paints cells, adds the object under test to the shared
// holder node, steps the platform a counted number of frames, then reads back the map, the
// holder's children or the recorder's log. A cell (x, y) has its centre at point (2x - 1, 2y - 1),
// so {159, 199} is cell (80, 100), where the boss stands.
class FlightTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    rec->attachAround();
    rec->attachContainer();
    rec->attachDispatcher();
    // Parked away from the cells the tests paint and fly over; a test that needs a hit or an aim
    // moves the cursor itself.
    putCursor(IntPoint(150, 210));
    *data().mainCumberPoint = IntPoint(80, 100);
    holder = pf::Node::create();
    run(holder.get());
  }
  void box(int x0, int y0, int x1, int y1, int value) {
    // Both ends are inclusive.
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) cell(x, y) = value;
  }
  // The fires among the holder's children.
  std::vector<BurnFragment*> fires() {
    std::vector<BurnFragment*> out;
    for (pf::Node* n : holder->children())
      if (auto* f = dynamic_cast<BurnFragment*>(n)) out.push_back(f);
    return out;
  }
  // The returned pointer owns nothing: a test that looks at the ball after it has left the holder
  // must keep its own Ref.
  Burn* fireball(pf::Point at, float distance, float angle) {
    Burn* b = Burn::create(at, distance, angle);
    holder->addChild(b);
    b->schedule(pf::sel(&Burn::myAction));
    return b;
  }
  // A held box x 90..110, y 90..110: its border held line, inside held area.
  void heldBox() {
    box(90, 90, 110, 110, mapHeldLine);
    // Painted second, over the interior, which leaves a border one cell wide.
    box(91, 91, 109, 109, mapHeldArea);
  }
  pf::Ref<pf::Node> holder;
};

TEST_F(FlightTest, AFireballOverEmptyGroundGoesAfter61FramesLightingNothing) {
  pf::Ref<Burn> b(fireball({159, 199}, 60, 90));
  // One point a frame, so a distance of 60 is used up after 60 frames and the ball leaves on the
  // next.
  platform.step(60);
  EXPECT_EQ(b->parent(), holder.get());
  platform.step(1);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_TRUE(fires().empty());
}

TEST_F(FlightTest, AFireballOnTheHeldLineLightsGenerationFiveThere) {
  heldBox();
  fireball({159, 199}, 60, 0);  // from cell (80, 100) along +x, half a cell a frame
  // The line is 10 cells away, about 20 frames; 40 leaves slack.
  ASSERT_TRUE(platform.stepUntil([&] { return !fires().empty(); }, 40));
  ASSERT_EQ(fires().size(), 1u);
  EXPECT_EQ(fires()[0]->myPoint, IntPoint(90, 100));
  EXPECT_EQ(fires()[0]->generation, 5);
}

TEST_F(FlightTest, AFireballInsideHeldAreaLightsGenerationTenOnTheNearestLine) {
  heldBox();
  pf::Ref<Burn> b(Burn::create({183, 199}, 60, 0));  // cell (92, 100), two cells inside
  holder->addChild(b.get());
  // Called directly with nothing scheduled, so the ball searches from exactly this cell.
  b->searchAndMoveOldline(IntMoveState(92, 100, directionStop));
  ASSERT_EQ(fires().size(), 1u);
  // Ring 1 is searched first from (91, 101) (direction 1), whose fan reaches (90, 102) first.
  EXPECT_EQ(fires()[0]->myPoint, IntPoint(90, 102));
  EXPECT_EQ(fires()[0]->generation, 10);
}

TEST_F(FlightTest, AFireWalledInGoesOutOnItsFirstFrame) {
  box(70, 90, 90, 110, mapHeldArea);
  BurnFragment* f = BurnFragment::create(IntPoint(80, 100), 5, holder.get());
  holder->addChild(f);
  platform.step(1);
  EXPECT_TRUE(fires().empty());
  EXPECT_EQ(cell(80, 100), mapHeldArea);
  EXPECT_EQ(rec->count("EP_crashed"), 0);
}

TEST_F(FlightTest, AFireBurnsItsCellAtFrame30AndTheCursorOnItDiesAtOnce) {
  heldBox();
  BurnFragment* f = BurnFragment::create(IntPoint(90, 100), 1, holder.get());
  holder->addChild(f);
  // Stops one frame short, to pin the burn to frame 30 exactly.
  platform.step(29);
  EXPECT_EQ(cell(90, 100), mapHeldLine);
  platform.step(1);
  EXPECT_EQ(cell(90, 100), mapEmpty);
  EXPECT_EQ(fires().size(), 1u);  // generation 1 does not spread
  platform.step(30);
  EXPECT_TRUE(fires().empty());

  // The cell above the burnt one, still held line.
  putCursor(IntPoint(90, 101));
  holder->addChild(BurnFragment::create(IntPoint(90, 101), 5, holder.get()));
  platform.step(1);
  EXPECT_EQ(rec->count("CP_zephCrashDie"), 1);
  EXPECT_EQ(rec->count("Zeph_startDieEffect"), 1);
  EXPECT_TRUE(fires().empty());
}

TEST_F(FlightTest, AThrowOverEmptyGroundChangesNothingAndItsPatternGoesWithIt) {
  putCursor(IntPoint(80, 200));
  pf::Ref<AP_Missile11> p(AP_Missile11::create({159, 199}, IntSize(8, 8)));
  ASSERT_TRUE(p);
  holder->addChild(p.get());
  ASSERT_TRUE(platform.stepUntil([&] { return p->parent() == nullptr; }, 400));
  // All 160 x 215 play cells are still empty.
  EXPECT_EQ(count({mapEmpty}), 34400);
  // Compares the whole log, so an extra crash or death call would fail too.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"EP_startCrashAction", "MP_endIngActionAP",
                                                "EP_stopCrashAction", "MS_resetRects"}));
}

TEST_F(FlightTest, AFanAimedAcross180DegreesKeepsEveryHeadingPointingThere) {
  putCursor(IntPoint(20, 100));  // straight left of the boss, 120 points away
  pf::Ref<AP_Missile14> p(AP_Missile14::create({159, 199}, IntSize(4, 4), 12));
  ASSERT_TRUE(p);
  int thrown = 0;
  for (pf::Node* n : p->children())
    if (auto* t = dynamic_cast<ThrowObject*>(n)) {
      // Straight left is 180 degrees, so the fan's headings fall on both sides of the wrap. At 75
      // degrees off, x velocity is -2 * cos 75, about -0.52; a heading averaged or wrapped to the
      // wrong side would point right, with x above 0.
      ++thrown;
      // Within 45 + 30 degrees of straight left: leftwards, and 2 points a frame.
      EXPECT_LT(t->velocity.x, -2 * std::cos(75 * 3.14159265 / 180) + 1e-4);
      EXPECT_NEAR(t->velocity.length(), 2, 1e-4);
    }
  // Without this count the loop would pass with no thrown object at all.
  EXPECT_EQ(thrown, 12);
}

}  // namespace
