// Tests weapons/zeph_missile.h and the volley handlers of enemies/missile_parent.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "enemies/missile_parent.h"
#include "tests/support/node_children.h"
#include "weapons/zeph_missile.h"
#include "weapons_fixture.h"

namespace {

// These tests drive the real MissileParent, so the recorder stands in for the other hub blocks and
// leaves MP out. Volleys are judged by the children the dispatcher gains and by the recorder's
// count of EP_addZephAttack.
class VolleyTest : public WeaponTest {
 protected:
  // Attaching with false keeps the recorder's own MP slots off the hub. The first run also starts
  // the scene and plays one frame, so the dispatcher is already in a running scene when a test
  // fires. A boss or minion the volley should aim at has to be added before the volley is fired.
  MissileParent* dispatcher() {
    MissileParent* mp = MissileParent::create();
    rec->attach(false);
    run(mp);
    return mp;
  }
};

TEST_F(VolleyTest, FirstMissileAimsAtTheBossAndTheRestDrawOverBossAndMinions) {
  pf::Node* boss = addBoss({160, 300});
  std::vector<pf::Node*> minions = {addMinion({40, 400}), addMinion({280, 400}), addMinion({160, 420})};
  MissileParent* mp = dispatcher();

  // Draws in order: the first missile's speed and heading, then for each later missile its target
  // (mod minions + 1, 0 the boss), its speed and its heading.
  srand48(42);
  std::vector<pf::Node*> expected = {boss};
  // The first missile has no target draw, so its two draws are thrown away here for speed and
  // heading.
  lrand48();
  lrand48();
  for (int i = 1; i < 6; ++i) {
    // Three minions give mod 4: 0 is the boss and 1 to 3 are minions 0 to 2, so a draw of 2
    // expects minions[1].
    long r = lrand48() % 4;
    expected.push_back(r == 0 ? boss : minions[static_cast<std::size_t>(r - 1)]);
    // These two discarded draws keep the replay in step with the dispatcher. Leaving one out would
    // shift the target of every later missile.
    lrand48();
    lrand48();
  }

  // The same seed again makes the volley read the sequence that was just replayed. Nothing that
  // draws from lrand48 may come between this line and the volley.
  srand48(42);
  mp->createZephMissile(2, 6, 0.8f);
  std::vector<pf::Node*> targets;
  // The comparison is by position, so it also needs the children listed in the order they were
  // created.
  for (ZM_BasicMissile* m : childrenOf<ZM_BasicMissile>(mp)) targets.push_back(m->target);
  EXPECT_EQ(targets, expected);
  EXPECT_EQ(rec->adds, 6);
}

// With no minions the target draw is mod 1, which can only give 0, the boss.
TEST_F(VolleyTest, WithoutMinionsEveryMissileAimsAtTheBoss) {
  pf::Node* boss = addBoss({160, 300});
  MissileParent* mp = dispatcher();
  mp->createZephMissile(0, 5, 0.8f);
  std::vector<ZM_BasicMissile*> made = childrenOf<ZM_BasicMissile>(mp);
  // Fatal on purpose: with no missiles made, the loop below would pass without checking anything.
  ASSERT_EQ(made.size(), 5u);
  for (ZM_BasicMissile* m : made) EXPECT_EQ(m->target, boss);
}

// Each call has one thing wrong: a count of 0 or -2 with a known element, or a count of 3 with an
// element just outside 0 to 6. The step gives any delayed launch a frame in which to show itself.
TEST_F(VolleyTest, ACountBelowOneOrAnUnknownElementFiresNothing) {
  addBoss({160, 300});
  MissileParent* mp = dispatcher();
  mp->createZephMissile(1, 0, 0.8f);
  mp->createZephMissile(3, -2, 0.8f);
  mp->createZephMissile(7, 3, 0.8f);
  mp->createZephMissile(-1, 3, 0.8f);
  platform.step();
  EXPECT_TRUE(childrenOf<ZM_BasicMissile>(mp).empty());
  EXPECT_TRUE(childrenOf<UM_creator>(mp).empty());
  EXPECT_EQ(rec->adds, 0);
}

// Element 4 does not fire at once but goes through a UM_creator, which releases the missiles over
// time. Three missiles at six-frame intervals leave in frames 6, 12 and 18, and the creator goes
// in the same frame as the last one.
TEST_F(VolleyTest, AnUpgradedVolleyLeavesOneMissileEverySixFramesThenItsCreatorGoes) {
  addBoss({160, 300});
  addMinion({40, 400});
  select(4, 2);
  MissileParent* mp = dispatcher();
  mp->createZephMissile(4, 3, 1.0f);
  std::vector<int> launchFrames;
  int creatorGoneAt = 0;
  // Running to frame 24 leaves room for a fourth launch, which would be due in that frame, to show
  // up as a failure.
  for (int frame = 1; frame <= 24; ++frame) {
    int before = rec->adds;
    platform.step();
    if (rec->adds > before) launchFrames.push_back(frame);
    // Zero means the creator has not been seen to go yet, so only the first frame without it is
    // kept.
    if (!creatorGoneAt && childrenOf<UM_creator>(mp).empty()) creatorGoneAt = frame;
  }
  EXPECT_EQ(launchFrames, (std::vector<int>{6, 12, 18}));
  EXPECT_EQ(creatorGoneAt, 18);
}

// Unlike a basic element, an upgraded one with a count of 0 still gets a creator. It is there
// right after the call and needs one frame to find that it has nothing to launch.
TEST_F(VolleyTest, AnUpgradedCreatorWithNoMissilesGoesInItsFirstFrame) {
  addBoss({160, 300});
  MissileParent* mp = dispatcher();
  mp->createZephMissile(6, 0, 1.0f);
  ASSERT_EQ(childrenOf<UM_creator>(mp).size(), 1u);
  platform.step();
  EXPECT_TRUE(childrenOf<UM_creator>(mp).empty());
  EXPECT_EQ(rec->adds, 0);
}

TEST_F(VolleyTest, APetVolleyPlaysItsSoundAndLeavesFromThePet) {
  addBoss({160, 100});
  MissileParent* mp = dispatcher();
  mp->shootPetMissile(5, 1, 0.8f, {250, 350});
  // Element 9 is unknown, so no missile may come of it, yet the sound still plays. That is why two
  // sounds are expected below but one upgraded missile.
  mp->shootPetMissile(9, 1, 0.8f, {250, 350});  // sound only
  int sounds = 0;
  for (const std::string& c : platform.sound().state().calls)
    if (c == "playEffect sound_zeph_basic_missile_shoot.mp3") ++sounds;
  EXPECT_EQ(sounds, 2);
  // Six frames is the creator's interval, so the single upgraded missile appears in the last of
  // these steps.
  platform.step(6);
  std::vector<ZM_UpgradeMissile*> made = childrenOf<ZM_UpgradeMissile>(mp);
  ASSERT_EQ(made.size(), 1u);
  // It has taken at most one sideways launch step of 4 points.
  EXPECT_LE(pf::distance(made[0]->currentPoint, {250, 350}), 4.01f);
  mp->shootPetMissile(1, 1, 0.8f, {30, 40});
  // A basic missile needs no creator: it is there without a step and still stands exactly on the
  // given point.
  std::vector<ZM_BasicMissile*> basic = childrenOf<ZM_BasicMissile>(mp);
  ASSERT_EQ(basic.size(), 1u);
  EXPECT_EQ(basic[0]->currentPoint, (pf::Point{30, 40}));
}

// ---- the hits

struct HitCase {
  const char* name;
  bool upgraded;
  // Any value but 0 counts as shielded.
  int shield;
  // The expected log in order, without the EP_ messages, which hits() filters out.
  std::vector<std::string> messages;
};

// GoogleTest finds this overload through the argument's type and prints the case name on failure
// instead of the raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.name;
}

class HitTest : public WeaponTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TheHubHearsTheHitInOrder) {
  const HitCase& c = GetParam();
  // The missiles below are of elements 3 and 5 while fire, element 2, is selected: the damage
  // comes from the selected element's level, not from the missile's own element.
  select(2, 3);  // fire at level 3: 17 a missile before its factor
  rec->attach(true);
  rec->shield = c.shield;
  pf::Node* boss = addBoss({160, 300});
  run(nullptr);
  // Held past its removal.
  pf::Ref<ZephMissile> m(c.upgraded
                             ? static_cast<ZephMissile*>(ZM_UpgradeMissile::create(boss, 5, 0.8f, {160, 200}))
                             : static_cast<ZephMissile*>(ZM_BasicMissile::create(boss, 3, 0.8f, {160, 200})));
  ASSERT_TRUE(m);
  host->addChild(m.get());
  m->startMoving();
  // The missile's EP_subZephAttack marks its end, so by then every message of the hit is in the
  // log. The 600 frames are a limit for a missile that never arrives.
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 600));
  EXPECT_EQ(rec->hits(), c.messages);
  // 17 x 0.8 = 13.6. With a shield UI_subBossLife is not sent, so the sum stays at 0.
  EXPECT_FLOAT_EQ(rec->bossDamage, c.shield ? 0.0f : 13.6f);
  EXPECT_EQ(rec->adds, 1);
  EXPECT_EQ(m->parent(), nullptr);
}

// A shield takes out the life loss and the spring. The explosion, the bomb and
// CP_decreaseLifeForSubCumber come either way, in the same order.
const std::vector<std::string> kOpen = {"MP_explosion", "MP_bombCumber", "UI_subBossLife",
                                        "CP_startSpringMainCumber", "CP_decreaseLifeForSubCumber"};
const std::vector<std::string> kShielded = {"MP_explosion", "MP_bombCumber", "CP_decreaseLifeForSubCumber"};

INSTANTIATE_TEST_SUITE_P(Missiles, HitTest,
                         ::testing::Values(HitCase{"basic_unshielded", false, 0, kOpen},
                                           HitCase{"basic_shielded", false, 1, kShielded},
                                           HitCase{"upgraded_unshielded", true, 0, kOpen},
                                           HitCase{"upgraded_shielded", true, 1, kShielded}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, TheExplosionTakesTheMissilesOwnElementsColour) {
  select(0, 1);
  rec->attach(true);
  pf::Node* boss = addBoss({160, 300});
  run(nullptr);
  // The missile is water, element 3, while the selected element is 0. This separates the two
  // sources: the colour follows the missile and the damage follows the selection.
  pf::Ref<ZM_BasicMissile> m(ZM_BasicMissile::create(boss, 3, 1.2f, {160, 260}));
  host->addChild(m.get());
  m->startMoving();
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 1; }, 600));
  // Fatal, because the lines below index the first colour.
  ASSERT_EQ(rec->colours.size(), 1u);
  EXPECT_EQ(rec->colours[0].b, 1.0f);  // water is blue
  EXPECT_EQ(rec->colours[0].r, 0.0f);
  EXPECT_EQ(rec->colours[0].a, 1.0f);
  EXPECT_FLOAT_EQ(rec->bossDamage, 12.0f);  // the empty element's level 1: 10 x 1.2
}

TEST_F(WeaponTest, AMissileWhoseMinionIsGoneVanishesWithoutExplosion) {
  rec->attach(true);
  addBoss({160, 300});
  pf::Node* minion = addMinion({60, 420});
  run(nullptr);
  pf::Ref<ZM_BasicMissile> m(ZM_BasicMissile::create(minion, 1, 0.8f, {160, 100}));
  host->addChild(m.get());
  m->startMoving();
  // The minion is about 335 points away, so after five frames the missile is still in flight.
  platform.step(5);
  // The node stays on the host and only leaves the recorder's array, so the missile has to notice
  // its target's absence from that array.
  rec->minions->remove(minion);
  platform.step();
  EXPECT_EQ(m->parent(), nullptr);
  EXPECT_EQ(rec->count("MP_explosion"), 0);
  // A missile that ends without a hit must still report its end, or the count of attacks in flight
  // would never return to zero.
  EXPECT_EQ(rec->adds, 1);
  EXPECT_EQ(rec->subs, 1);
}

TEST_F(WeaponTest, AnUpgradedMissileFadingWhenItsMinionGoesVanishesAtOnce) {
  rec->attach(true);
  addBoss({160, 300});
  pf::Node* minion = addMinion({60, 420});
  run(nullptr);
  pf::Ref<ZM_UpgradeMissile> m(ZM_UpgradeMissile::create(minion, 6, 0.8f, {160, 100}));
  host->addChild(m.get());
  m->startMoving();
  // The explosion does not end an upgraded missile: it stays on the host and fades, which is the
  // state this test needs before the minion goes.
  ASSERT_TRUE(platform.stepUntil([&] { return rec->count("MP_explosion") == 1; }, 40));
  ASSERT_TRUE(m->dashBodyShrinking);
  rec->minions->remove(minion);
  platform.step();
  EXPECT_EQ(m->parent(), nullptr);
  // The early end during the fade is reported once, not again for the hit.
  EXPECT_EQ(rec->subs, 1);
}

TEST_F(WeaponTest, AnUpgradedMissileHitsWhereItAimedEvenWhenItsTargetMoves) {
  rec->attach(true);
  pf::Node* boss = addBoss({160, 300});
  run(nullptr);
  pf::Ref<ZM_UpgradeMissile> m(ZM_UpgradeMissile::create(boss, 4, 1.0f, {160, 100}));
  host->addChild(m.get());
  m->startMoving();
  platform.step(20);
  ASSERT_EQ(m->frameCount, 20);
  // A copy taken before the boss moves, so it still holds (160, 300) for the last check.
  pf::Point aimed = boss->position();
  boss->setPosition(300, 50);
  // Thirty frames in all bring the missile to its goal. The boss moved away after frame 20, so a
  // missile still steering by the boss would end near (300, 50) instead.
  platform.step(10);
  EXPECT_EQ(rec->count("MP_explosion"), 1);
  EXPECT_LE(pf::distance(m->currentPoint, aimed), 0.01f);
}

TEST_F(WeaponTest, ABasicMissileThatNeverReachesItsTargetEndsAfterTenSeconds) {
  rec->attach(true);
  pf::Node* boss = addBoss({160, 300});
  run(nullptr);
  pf::Ref<ZM_BasicMissile> m(ZM_BasicMissile::create(boss, 0, 0.8f, {160, 200}));
  host->addChild(m.get());
  m->startMoving();
  // The boss keeps 40 points ahead of it.
  for (int frame = 1; frame <= 599; ++frame) {
    // The boss is moved before each step, so the gap is back to 40 points whenever the missile
    // moves and it never gets close enough to hit.
    boss->setPosition(m->currentPoint + pf::Point{40, 0});
    platform.step();
  }
  EXPECT_EQ(m->parent(), host);
  boss->setPosition(m->currentPoint + pf::Point{40, 0});
  // At 60 frames a second ten seconds are 600 frames. The missile is still there after 599, and
  // these two steps carry it past the limit.
  platform.step(2);
  EXPECT_EQ(m->parent(), nullptr);
  EXPECT_EQ(rec->count("MP_explosion"), 0);
  EXPECT_EQ(rec->adds, 1);
  EXPECT_EQ(rec->subs, 1);
}

TEST_F(WeaponTest, AHitAfterTheEndOfThePlayOnlyExplodes) {
  rec->attach(true);
  pf::Node* boss = addBoss({160, 300});
  run(nullptr);
  pf::Ref<ZM_BasicMissile> basic(ZM_BasicMissile::create(boss, 2, 0.8f, {160, 200}));
  pf::Ref<ZM_UpgradeMissile> upgraded(ZM_UpgradeMissile::create(boss, 6, 0.8f, {160, 200}));
  host->addChild(basic.get());
  host->addChild(upgraded.get());
  basic->startMoving();
  upgraded->startMoving();
  platform.step(3);
  data().endPlay();
  // Both missiles report their end even after the play is over, so waiting for two subs is enough
  // to know that both are done.
  ASSERT_TRUE(platform.stepUntil([&] { return rec->subs == 2; }, 600));
  // One explosion for each missile, and no bomb, damage or spring message after it.
  EXPECT_EQ(rec->hits(), (std::vector<std::string>{"MP_explosion", "MP_explosion"}));
}

// ---- the turn

struct TurnCase {
  const char* name;
  float heading, goal, expected;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

// The third argument is the largest turn in degrees, so a goal nearer than that is reached
// exactly.
TEST_P(TurnTest, TurnsTheShorterWayByAtMostTenDegrees) {
  const TurnCase& c = GetParam();
  EXPECT_FLOAT_EQ(ZM_BasicMissile::turnToward(c.heading, c.goal, 10), c.expected);
}

// Headings wrap at the back: from 175 to -175 is 10 degrees through 180, so one step gets there.
// From 170 towards -170 a step ends at 180, which is given as -180. When the goal is exactly 180
// degrees off both ways are equally long and the heading grows: 0 becomes 10 and -90 becomes -80.
INSTANTIATE_TEST_SUITE_P(Headings, TurnTest,
                         ::testing::Values(TurnCase{"left_by_a_step", 0, 90, 10},
                                           TurnCase{"right_by_a_step", 0, -90, -10},
                                           TurnCase{"stops_on_a_close_goal", 0, 4, 4},
                                           TurnCase{"across_the_back_wraps", 175, -175, -175},
                                           TurnCase{"across_the_back_steps", 170, -170, 180 - 360},
                                           TurnCase{"straight_away_turns_upwards", 0, 180, 10},
                                           TurnCase{"straight_away_from_below", -90, 90, -80}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpinCase {
  const char* name;
  int element;
  std::vector<int> levels;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
  *os << c.name;
}

class SpinTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinTest, OnlyTheListedLevelsSpin) {
  const SpinCase& c = GetParam();
  std::vector<int> spinning;
  // Levels 0 to 9 are tried in rising order, so a level missing from the list must not spin, and
  // the lists have to be in rising order too.
  for (int level = 0; level <= 9; ++level)
    if (ZM_BasicMissile::spinsAt(c.element, level)) spinning.push_back(level);
  EXPECT_EQ(spinning, c.levels);
}

INSTANTIATE_TEST_SUITE_P(Elements, SpinTest,
                         ::testing::Values(SpinCase{"empty", 0, {2, 3, 5, 8, 9}},
                                           SpinCase{"life", 1, {2, 3, 4, 5, 6}},
                                           SpinCase{"fire", 2, {2, 3, 4, 5, 6, 7}},
                                           SpinCase{"water", 3, {2, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
