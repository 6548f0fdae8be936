// Containers that retain what they hold, and rectangles whose edges count.
#include <gtest/gtest.h>

#include "platform/base/containers.h"
#include "platform/base/geometry.h"

namespace {

// Counts its live instances, so that a test can tell whether a container still holds an element or
// has let it go.
struct Counted : pf::Object {
  static int alive;
  int id;
  explicit Counted(int i) : id(i) { ++alive; }
  ~Counted() override { --alive; }
};
int Counted::alive = 0;

// The new object belongs to the release pool until the next drain; after that it lives on only if
// something has retained it.
Counted* made(int id) {
  return static_cast<Counted*>((new Counted(id))->autorelease());
}

TEST(Array, HoldsWhatItHasAndReleasesWhatItDrops) {
  Counted::alive = 0;
  auto* a = pf::Array::create();
  // The array comes from the pool too, so without this the drain below would free it.
  a->retain();
  a->add(made(1));
  a->add(made(2));
  a->insert(made(0), 0);
  // A null is not stored: the count stays at 3, with the ids 0, 1, 2 in order.
  a->add(nullptr);
  pf::ReleasePool::drain();
  ASSERT_EQ(a->count(), 3u);
  EXPECT_EQ(a->atAs<Counted>(0)->id, 0);
  EXPECT_EQ(a->atAs<Counted>(2)->id, 2);
  EXPECT_EQ(a->at(3), nullptr);
  // Drops id 1, and with it the last reference to that object. Id 2 moves down to index 1.
  a->removeAt(1);
  EXPECT_EQ(Counted::alive, 2);
  EXPECT_EQ(a->indexOf(a->last()), 1);
  a->release();
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Array, WalkingACopyWhileRemovingVisitsEveryOriginalElement) {
  auto* a = pf::Array::create();
  for (int i = 0; i < 4; ++i) a->add(made(i));
  std::vector<int> seen;
  // The copy keeps its own list and holds its elements, so the removals neither shift the walk nor
  // free the object in hand.
  for (pf::Object* o : *a->copy()) {
    seen.push_back(static_cast<Counted*>(o)->id);
    a->remove(o);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(a->count(), 0u);
  pf::ReleasePool::drain();
}

TEST(Dictionary, IntAndTextKeysAreDistinctAndReplacingReleasesTheOld) {
  Counted::alive = 0;
  auto* d = pf::Dictionary::create();
  d->retain();
  d->set(1, made(10));
  d->set("1", made(11));
  pf::ReleasePool::drain();
  EXPECT_EQ(static_cast<Counted*>(d->get(1))->id, 10);
  EXPECT_EQ(static_cast<Counted*>(d->get("1"))->id, 11);
  // Replaces id 10, which is freed; ids 11 and 12 remain, hence two alive.
  d->set(1, made(12));
  pf::ReleasePool::drain();
  EXPECT_EQ(Counted::alive, 2);
  EXPECT_EQ(d->get(2), nullptr);
  d->release();
  EXPECT_EQ(Counted::alive, 0);
}

TEST(String, FormatsAndReadsNumbers) {
  EXPECT_EQ(pf::String::format("chapter%d_%s", 12, "map")->str(), "chapter12_map");
  // 2.25 is exact in binary, a true tie between 2.2 and 2.3, and the expected result goes to the
  // even digit.
  EXPECT_EQ(pf::String::format("%.1f", 2.25)->str(), "2.2");
  EXPECT_EQ(pf::String::create("42 apples")->intValue(), 42);
  // Text without leading digits reads as 0.
  EXPECT_EQ(pf::String::create("none")->intValue(), 0);
  pf::ReleasePool::drain();
}

TEST(Rect, ContainsAndIntersectsCountTheEdges) {
  // Spans x 10 to 30 and y 10 to 20, both ends included, so (30, 20) is inside and 30.01 is not.
  pf::Rect r(10, 10, 20, 10);
  struct {
    pf::Point p;
    bool inside;
  } points[] = {
      {{10, 10}, true}, {{30, 20}, true}, {{20, 15}, true}, {{30.01f, 20}, false}, {{9.99f, 15}, false}};
  for (auto& c : points) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_TRUE(r.intersects({30, 20, 5, 5}));  // corner to corner
  EXPECT_FALSE(r.intersects({30.5f, 20, 5, 5}));
  EXPECT_TRUE(pf::Rect(0, 0, -10, -10).contains({-5, -5}));  // negative sizes reach the other way
}

}  // namespace
