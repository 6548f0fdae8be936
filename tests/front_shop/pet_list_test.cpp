// front/pet_pocket.h: the pet list's rows and slots, its scrolling, spring-backs and fling.
#include <ostream>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "front/pet_pocket.h"
#include "front_fixture.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace {

// The owner's factory as the pet view makes it: rows of three from the pets and opened rows,
// the add-row button in the row after the last opened one.
class ListOwner : public Owner {
 public:
  // What the cells reported, in order: a slot number from 1 up, or -2 for the add-row button.
  std::vector<int> taps;
  void tapped(int slot) { taps.push_back(slot); }
  // The list passes the wanted row's index as the node's tag. With four pets and two opened rows,
  // row 0 gets 1 2 3, row 1 gets 4 -1 -1, where -1 is an empty slot, and row 2 gets the single -2.
  PetPocketCell* row(pf::Node* tagged) {
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    int pets = hub->getIntegerForKey(kDSH_Key_petCount);
    int rows = hub->getIntegerForKey(kDSH_Key_openSlotCount);
    int i = tagged->tag();
    std::vector<int> codes;
    if (i >= rows) {
      codes = {-2};
    } else {
      for (int k = 1; k <= 3; ++k) {
        int slot = i * 3 + k;
        codes.push_back(slot <= pets ? slot : -1);
      }
    }
    ++made;
    return PetPocketCell::create(codes, this, static_cast<PetSlotSelector>(&ListOwner::tapped));
  }
  int made = 0;
};

// Builds a list on the running scene and reads its state from the live row cells, so rows dropped
// by scrolling do not appear.
class PetListTest : public FrontTest {
 protected:
  // myInit has to come before loadTable, since it supplies the height and the row factory that
  // loading works with. The row count includes the row of the add-row button.
  PetPocket* list(float height, int rows) {
    PetPocket* p = PetPocket::create();
    scene->addChild(p, 0, 20);
    p->myInit(10, 20, 150, height, &owner, static_cast<PetRowFactory>(&ListOwner::row));
    p->loadTable(rows);
    tp.step();
    return p;
  }
  std::vector<int> rowIndexes(PetPocket* p) {
    std::vector<int> out;
    for (PetPocketCell* r : p->rows()) out.push_back(r->rowIndex);
    return out;
  }
  // What each shown row holds: a slot number, "e" empty, "+" the add-row button, "*" selected.
  std::vector<std::string> shown(PetPocket* p) {
    std::vector<std::string> out;
    for (PetPocketCell* r : p->rows()) {
      std::string s;
      for (pf::Node* c : r->children()) {
        if (auto* b = dynamic_cast<PP_CellInCell*>(c))
          s += std::to_string(b->slot()) + (b->selectedMark() ? "*" : "") + " ";
        else if (c == r->addRowMenu())
          s += "+ ";
        else
          s += "e ";
      }
      out.push_back(s);
    }
    return out;
  }
  ListOwner owner;
};

TEST_F(PetListTest, RowsOfThreeSlotsWithTheSelectedMarkAndTheAddRowButton) {
  pets({0, 2, 4, 1}, 3, 2);
  PetPocket* p = list(200, 3);
  EXPECT_EQ(shown(p), (std::vector<std::string>{"1 2 3* ", "4 e e ", "+ "}));
  std::vector<float> ys;
  for (PetPocketCell* r : p->rows()) ys.push_back(r->position().y);
  // Rows are 42 high with a 1-point gap, which makes the step 43 and the first centre 22 below the
  // top.
  EXPECT_EQ(ys, (std::vector<float>{178, 135, 92}));  // 200 - 43 i - 22

  setKey(kDSH_Key_lastSelectedPet, 4);
  // The mark moves on the rows already shown; changing the saved selection alone does not redraw
  // them.
  p->refreshSelectedMark();
  EXPECT_EQ(shown(p), (std::vector<std::string>{"1 2 3 ", "4* e e ", "+ "}));
}

TEST_F(PetListTest, ATapReportsItsSlotOrTheAddRowAndAnEmptySlotNothing) {
  pets({0, 2}, 1, 1);
  PetPocket* p = list(200, 2);
  PetPocketCell* first = p->rows()[0];
  auto* button = dynamic_cast<PP_CellInCell*>(first->children()[1]);
  ASSERT_NE(button, nullptr);
  tapNode(button->menu()->children().front());
  tapNode(first->children()[2]);  // the empty third slot
  tapNode(p->rows()[1]->addRowMenu()->children().front());
  EXPECT_EQ(owner.taps, (std::vector<int>{2, -2}));
}

// At height 110 the row centres are 88, 45, 2 and -41. Row 2 is cut by the bottom edge and row 3
// lies just below it, ready for the first scroll, while the other seven are not made yet.
TEST_F(PetListTest, AShortListStartsWithTheRowsThatFit) {
  pets({0}, 10, 10);
  PetPocket* p = list(110, 11);
  EXPECT_EQ(rowIndexes(p), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PetListTest, AnEmptyTableClaimsNoTouch) {
  PetPocket* p = list(110, 0);
  EXPECT_FALSE(p->touchBegan(*std::make_unique<pf::Touch>(1, pf::Point{50, 60})));
}

TEST_F(PetListTest, OneDragEventMovesTenPointsAtMostAndRowsComeAndGo) {
  pets({0}, 10, 10);
  PetPocket* p = list(110, 11);
  float y0 = p->rows()[0]->position().y;
  tp.touchDown({80, 40});
  tp.touchMove({80, 100});
  // The finger went 60 points, but one move event is held to 10.
  EXPECT_FLOAT_EQ(p->rows()[0]->position().y, y0 + 10);
  // A negative moveList shifts the rows up. Thirty of them make 300 points, about seven rows, so
  // the top row must have been replaced.
  for (int i = 0; i < 30; ++i) p->moveList(-10);
  EXPECT_NE(p->rows().front()->rowIndex, 0);  // row 0 scrolled away and was dropped
  EXPECT_LE(p->rows().size(), 5u);
  tp.touchCancel({80, 100});
}

struct FlingCase {
  const char* name;
  float dy;
  int64_t micros;
  int expect;
};

// The case's name in listings (the default printout shows raw bytes).
void PrintTo(const FlingCase& c, std::ostream* os) {
  *os << c.name;
}

class PetFling : public ::testing::TestWithParam<FlingCase> {};

// Speed is the distance times 10000 over the microseconds: -30 over 20000 gives -15. A time of
// zero or less gives 0 instead of a division, and 400 points in 1 microsecond would be 4000000, so
// it is held at 1000.
TEST_P(PetFling, SpeedIsPointsPerTenMillisecondsAndSafeAtTheEdges) {
  const FlingCase& c = GetParam();
  EXPECT_EQ(PetPocket::flingSpeed(c.dy, c.micros), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, PetFling,
                         ::testing::Values(FlingCase{"TwelveOverTenMilliseconds", 12, 10000, 12},
                                           FlingCase{"UpwardsIsNegative", -30, 20000, -15},
                                           FlingCase{"NoTimePassed", 40, 0, 0},
                                           FlingCase{"ClockBehindTheStart", 40, -5000, 0},
                                           FlingCase{"HugeIsClamped", 400, 1, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetListTest, AFlingOfTwelveRunsAboutAHundredFramesAndTwoStaysPut) {
  pets({0}, 30, 30);
  PetPocket* p = list(110, 31);
  // 400 points of scrolling keep both ends of the table out of reach, so no spring-back mixes with
  // the fling.
  for (int i = 0; i < 40; ++i) p->moveList(-10);  // well inside the table
  float y = p->rows()[0]->position().y;
  int index = p->rows()[0]->rowIndex;
  tp.touchDown({80, 40});
  // The clock does not follow the frames here; without this advance no time would pass and the
  // speed would be 0.
  tp.clock().advance(0.01);
  tp.touchUp({80, 42});  // speed 2: the rows follow the finger's 2 points and stop
  tp.step(5);
  EXPECT_EQ(p->rows()[0]->rowIndex, index);
  EXPECT_FLOAT_EQ(p->rows()[0]->position().y, y + 2);

  tp.touchDown({80, 40});
  tp.touchMove({80, 45});
  tp.clock().advance(0.01);
  tp.touchUp({80, 52});  // 12 points in 10 ms
  // The speed of 12, taken over the whole touch from 40 to 52, starts the list at 10. That runs
  // out between frames 95 and 105, about 0.1 a frame.
  EXPECT_FLOAT_EQ(p->velocity(), 10);
  tp.step(95);
  EXPECT_TRUE(p->isMoving());
  tp.step(10);
  EXPECT_FALSE(p->isMoving());
  EXPECT_EQ(p->velocity(), 0);
}

// A positive moveList shifts the rows down. From 88, half a point gives 87.5, which is 1.5 from
// the rest at 89 and is left alone. Eight more give 79.5, too far off, and one frame brings the
// row back to 89.
TEST_F(PetListTest, RowZeroPulledDownSpringsBackAndWithinTwoPointsStays) {
  pets({0}, 10, 10);
  PetPocket* p = list(110, 11);
  // Row 0 rests at H - h / 2 = 89 at most; it starts at 88 (the rows' 1-point gaps).
  p->moveList(0.5f);
  p->releaseCheckForTest(40);
  tp.step(3);
  EXPECT_FLOAT_EQ(p->rows()[0]->position().y, 87.5f);
  p->moveList(8);
  p->releaseCheckForTest(40);
  tp.step(1);
  EXPECT_FLOAT_EQ(p->rows()[0]->position().y, 89);
}

// Both rows fit in the 200 points, so there is nothing to scroll to. After being pushed up, the
// bottom row must come back to 137, its rest without the gaps, and not to the 135 it was loaded
// at.
TEST_F(PetListTest, ATableThatFitsSettlesWithItsBottomRowAtItsRest) {
  pets({0}, 1, 1);
  PetPocket* p = list(200, 2);
  for (int i = 0; i < 3; ++i) p->moveList(-10);
  p->releaseCheckForTest(40);
  tp.step(10);
  EXPECT_FLOAT_EQ(p->rows().back()->position().y, 200 - 2 * 42 + 21);
}

}  // namespace
