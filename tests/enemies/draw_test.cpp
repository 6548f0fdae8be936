// Tests enemies/missile_parent.h: the draw's rules at their edges, hits on the boss, the end of play.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "enemies/attack_pattern.h"
#include "enemies/bullet_patterns.h"
#include "enemies/charge_node.h"
#include "enemies/missile_parent.h"
#include "enemy_fixture.h"

namespace {

// Fires at a dispatcher whose attack table the case sets itself, with the recorder in the place of
// the boss and its container. Results are read from the waiting charges and from the messages the
// recorder kept.
class DrawTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    putCursor(IntPoint(50, 50));  // the point (99, 99)
    mp = buildDispatcher();
    ASSERT_NE(mp, nullptr);
  }
  // Each pair is the weight first, then the code. One weight equal to the denominator makes its
  // code certain, as {120, 8} of 120 does; weights that sum to less leave a rest that gives no
  // code.
  void table(int denominator, std::initializer_list<std::pair<int, int>> weightCode) {
    pf::Ref<RandomSelector> s(new RandomSelector);
    s->release();
    s->denominator = denominator;
    for (auto [w, c] : weightCode) s->setNumerator(w, c);
    mp->attackSelector = s;
  }
  // Goes through the hub as the boss's own request does, so the dispatcher must be registered
  // there for anything to happen.
  void fire(pf::Point at, bool crash = false) { data().communication("MP_startFire", at, crash); }
  int charges() const { return static_cast<int>(mp->chargeArray->count()); }
  // Gives null when the charge is of another kind, which is how the cases tell a crash charge from
  // a normal one.
  template <class T>
  T* charge(std::size_t i = 0) const {
    return dynamic_cast<T*>(mp->chargeArray->at(i));
  }
  // The target is the same node the recorder answers as the main boss.
  void hitBoss() { data().communication("MP_bombCumber", static_cast<pf::Object*>(rec->boss.get())); }

  // From the cursor at (99,99) this is 201 across and 301 up, about 362 away, well outside the
  // near rule's 150.
  static constexpr pf::Point kFar{300, 400};
  MissileParent* mp = nullptr;
};

// `dx` is the distance to the right of the cursor. `name` becomes part of the test's name, where
// gtest takes only letters, digits and underscores.
struct Near {
  const char* name;
  float dx;
  bool attacks;
};

class NearRuleTest : public DrawTest, public ::testing::WithParamInterface<Near> {};

// The limit itself still counts as near: 150 is refused and 150.5 attacks. A refused request must
// send the boss walking again exactly once, while an accepted normal charge sends no such message.
TEST_P(NearRuleTest, TheCursorWithin150PointsKeepsTheBossFromAttacking) {
  table(120, {{120, 8}});
  fire({99 + GetParam().dx, 99});
  EXPECT_EQ(charges(), GetParam().attacks ? 1 : 0);
  EXPECT_EQ(rec->resumes, GetParam().attacks ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, NearRuleTest,
                         ::testing::Values(Near{"OnTheCursor", 0, false}, Near{"Exactly150", 150, false},
                                           Near{"JustOver150", 150.5f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The table holds only code 8, so a crash charge can come only from the forced path. To show that
// no random number was used, the first number of seed 5 is noted and the seed set again; after the
// shot the next number must still be that first one.
TEST_F(DrawTest, MoreThanFortyMinionsForceTheSelfBombWithoutADrawOrTheNearRule) {
  table(120, {{120, 8}});
  rec->minions = 41;
  srand48(5);
  long expected = lrand48();
  srand48(5);
  fire({99, 99});  // on the cursor
  ASSERT_EQ(charges(), 1);
  auto* c = charge<CrashChargeNode>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->chargeFrames, 60);
  EXPECT_EQ(rec->resumes, 1);      // the boss walks on while a crash charge runs
  EXPECT_EQ(lrand48(), expected);  // nothing was drawn
}

// Forty is the last count that leaves the usual rules in force: the shot on the cursor is refused
// and the far one gives the normal charge of code 8.
TEST_F(DrawTest, FortyMinionsDrawAsUsual) {
  table(120, {{120, 8}});
  rec->minions = 40;
  fire({99, 99});
  EXPECT_EQ(charges(), 0);  // the near rule held
  fire(kFar);
  ASSERT_EQ(charges(), 1);
  EXPECT_NE(charge<ChargeNode>(), nullptr);
}

struct Needs {
  const char* name;
  int code;
  int minions;
  bool charges;
};

class MinionNeedTest : public DrawTest, public ::testing::WithParamInterface<Needs> {};

// The code is certain and the shot far away, so the minion count alone decides. A refusal must
// resume the boss without having put it into state 2.
TEST_P(MinionNeedTest, SelfBombAndReplicationNeedMoreThanOneMinion) {
  table(120, {{120, GetParam().code}});
  rec->minions = GetParam().minions;
  fire(kFar);
  EXPECT_EQ(charges(), GetParam().charges ? 1 : 0);
  if (!GetParam().charges) {
    EXPECT_EQ(rec->resumes, 1);
    EXPECT_EQ(rec->count("CP_setMainCumberState 2"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, MinionNeedTest,
                         ::testing::Values(Needs{"SelfBombNoMinion", 20, 0, false},
                                           Needs{"SelfBombOneMinion", 20, 1, false},
                                           Needs{"SelfBombTwoMinions", 20, 2, true},
                                           Needs{"ReplicationOneMinion", 31, 1, false},
                                           Needs{"ReplicationTwoMinions", 31, 2, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// With no charge created, nothing later would end the casting, so the failed draw itself has to
// clear it and resume the boss.
TEST_F(DrawTest, ACrashDrawOnATableWithoutCrashCodesResumesTheBossAndClearsItsCasting) {
  table(120, {{60, 8}, {60, 2}});
  fire(kFar, true);
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_EQ(rec->count("CP_setCasting false"), 1);
}

// Code 2 covers the numbers 0 to 119, and the weight of code 13 would begin only at 120, which a
// draw out of 120 does not reach.
TEST_F(DrawTest, ACrashCodeBeyondTheDenominatorCannotCome) {
  table(120, {{120, 2}, {30, 13}});  // the weights before 13 fill the denominator
  fire(kFar, true);
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(rec->resumes, 1);
}

// Code 13 holds 20 of 120. If normal codes could come too, five hits in a row would have a chance
// of (1/6)^5, about 1 in 7776, so five crash charges show that the draw is restricted.
TEST_F(DrawTest, ACrashDrawTakesOnlyCrashCodes) {
  table(120, {{100, 2}, {20, 13}});
  for (int i = 0; i < 5; ++i) fire(kFar, true);
  ASSERT_EQ(charges(), 5);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(charge<CrashChargeNode>(i)->chargeFrames, 150);
}

TEST_F(DrawTest, ANormalDrawOnATableOfCrashCodesOnlyResumesTheBoss) {
  table(120, {{60, 12}, {60, 15}});
  fire(kFar);
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(rec->resumes, 1);
}

TEST_F(DrawTest, ANormalDrawThatFallsBeyondTheWeightsGivesNoAttack) {
  table(120, {{60, 12}});  // only no code (-1) can come besides a crash code
  fire(kFar);
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(rec->resumes, 1);
}

// The table is chosen when the dispatcher is created, so each stage is set before its `create`.
// These dispatchers are never put into a scene; only their tables are read.
TEST_F(DrawTest, ChapterOneHasNoDenominatorAndItsBossNeverAttacks) {
  useStage(1, 3);
  MissileParent* first = MissileParent::create();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->attackSelector->denominator, 0);
  EXPECT_TRUE(first->attackSelector->entries().empty());
  useStage(3, 1);
  EXPECT_EQ(MissileParent::create()->attackSelector->denominator, 120);
  useStage(13, 1);
  EXPECT_EQ(MissileParent::create()->attackSelector->denominator, 140);
  data().withdrawAll();
}

// Forty-one minions turn all three shots into crash charges, and each one clears the casting when
// cancelled, hence three messages. The array is empty at once, while the child nodes are checked a
// step later.
TEST_F(DrawTest, OneHitOnTheUnshieldedBossCancelsEveryCharge) {
  table(120, {{120, 8}});
  rec->minions = 41;
  fire(kFar);
  fire(kFar);
  fire(kFar);
  ASSERT_EQ(charges(), 3);
  hitBoss();
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(rec->count("CP_setCasting false"), 3);
  platform.step();
  EXPECT_EQ(mp->childCount(), 0u);
}

// Code 3 takes the pattern slot without a waiting charge, so a second shot with code 8 can put a
// charge beside it. The shield saves the charge but not the running pattern.
TEST_F(DrawTest, AHitOnTheShieldedBossLeavesTheChargeAndStopsTheRunningPattern) {
  table(120, {{120, 3}});
  fire(kFar);  // the aimed series holds the slot
  ASSERT_TRUE(mp->isIngAction);
  // Kept apart because the hit clears `ingPattern`, and the pattern's own finished flag is checked
  // afterwards.
  AttackPattern* series = mp->ingPattern;
  table(120, {{120, 8}});
  fire(kFar);
  ASSERT_EQ(charges(), 1);
  rec->shield = 1;
  int resumes = rec->resumes;
  hitBoss();
  EXPECT_EQ(charges(), 1);
  EXPECT_FALSE(mp->isIngAction);
  EXPECT_EQ(mp->ingPattern, nullptr);
  EXPECT_TRUE(series->isFinished());
  EXPECT_EQ(rec->resumes, resumes + 1);
}

TEST_F(DrawTest, AHitOnAnythingButTheBossChangesNothing) {
  table(120, {{120, 8}});
  fire(kFar);
  pf::Ref<pf::Node> minion(pf::Node::create());
  data().communication("MP_bombCumber", static_cast<pf::Object*>(minion.get()));
  EXPECT_EQ(charges(), 1);
}

// The charge already waiting is neither cancelled by the hit nor allowed to attack: it runs out
// within the 70 steps, leaves no child and does not resume the boss.
TEST_F(DrawTest, AfterTheEndOfThePlayNothingIsDrawnAndNoHitCounts) {
  table(120, {{120, 8}});
  fire(kFar);
  ASSERT_EQ(charges(), 1);
  data().endPlay();
  fire(kFar);
  EXPECT_EQ(charges(), 1);
  hitBoss();
  EXPECT_EQ(charges(), 1);
  platform.step(70);  // the charge runs out and builds nothing
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(mp->childCount(), 0u);
  EXPECT_EQ(rec->resumes, 0);
}

struct Picture {
  int chapter;
  const char* stem;
};

class BulletPictureTest : public ::testing::TestWithParam<Picture> {};

// `seen` takes each five-letter ending once, so its length is 10 only when both "1.png" and
// "2.png" have come. Chapters 4 and 10 map to 2 and 5, while chapter 11 starts again at 11 and
// chapter 20 gives 15.
TEST_P(BulletPictureTest, TheNumberFollowsTheChapterAndTheSecondIsOneOrTwo) {
  std::string seen;
  for (int i = 0; i < 20; ++i) {
    std::string name = bulletPicture(GetParam().chapter);
    std::string stem = GetParam().stem;
    ASSERT_EQ(name.rfind(stem, 0), 0u) << name;
    std::string rest = name.substr(stem.size());
    ASSERT_TRUE(rest == "1.png" || rest == "2.png") << name;
    if (seen.find(rest) == std::string::npos) seen += rest;
  }
  EXPECT_EQ(seen.size(), 10u);  // both pictures came
}

INSTANTIATE_TEST_SUITE_P(Chapters, BulletPictureTest,
                         ::testing::Values(Picture{1, "chapter1_basic_missile_"},
                                           Picture{4, "chapter2_basic_missile_"},
                                           Picture{10, "chapter5_basic_missile_"},
                                           Picture{11, "chapter11_basic_missile_"},
                                           Picture{20, "chapter15_basic_missile_"}),
                         [](const auto& i) { return "Chapter" + std::to_string(i.param.chapter); });

}  // namespace
