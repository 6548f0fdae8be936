// Tests enemies/missile_parent.h with enemies/attack_catalogue.h: every code forced as the draw.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "enemies/attack_catalogue.h"
#include "enemies/attack_pattern.h"
#include "enemies/charge_node.h"
#include "enemies/missile_parent.h"
#include "enemy_fixture.h"
#include "platform/scene/particles.h"

namespace {

// Decides which charge class is expected: ChargeNode for plain, SpecialChargeNode for special,
// CrashChargeNode for crash. With none the attack starts at once, without a charge.
enum class Kind { none, plain, special, crash };
// Where the dispatcher holds the attack while it runs: the pattern a hit can interrupt, the list
// of kept ones, the death scene, or nowhere for attacks that need no further control.
enum class Slot { none, ing, keep, death };

struct Code {
  const char* name;
  int code;
  Kind kind;
  // Frames and colour describe the charge, so they are zero and empty where the kind is none.
  int frames;
  pf::Color4F colour;
  Slot slot;
};

// The catalogue as the attack dispatcher's description lists it.
const Code kCodes[] = {
    {"AimedBullet", 0, Kind::none, 0, {}, Slot::none},
    {"TravellingSpinRing", 1, Kind::none, 0, {}, Slot::none},
    {"BulletRing", 2, Kind::none, 0, {}, Slot::none},
    {"AimedSeries", 3, Kind::none, 0, {}, Slot::ing},
    {"FanVolleys", 4, Kind::none, 0, {}, Slot::ing},
    {"CurvingRing", 5, Kind::none, 0, {}, Slot::none},
    {"SweepingBeam", 6, Kind::plain, 180, {0, 0, 1, 1}, Slot::ing},
    {"DeathScene", 7, Kind::plain, 300, {1, 1, 1, 1}, Slot::death},
    {"BulletWall", 8, Kind::plain, 60, {0, 1, 0, 1}, Slot::none},
    {"FallingStones", 9, Kind::plain, 120, {1, 0, 0, 1}, Slot::ing},
    {"TargetedLasers", 10, Kind::plain, 120, {1, 0, 1, 1}, Slot::ing},
    {"SingleThrow", 11, Kind::crash, 180, {0, 0, 1, 1}, Slot::none},
    {"SatelliteBeam", 12, Kind::crash, 120, {0.8f, 0.8f, 0, 1}, Slot::ing},
    {"Fury", 13, Kind::crash, 150, {1, 0.7f, 0, 1}, Slot::none},
    {"FanThrow", 14, Kind::crash, 180, {0, 0, 1, 1}, Slot::none},
    {"Burn", 15, Kind::crash, 60, {1, 0.3f, 0.05f, 1}, Slot::ing},
    {"Meteors", 16, Kind::crash, 180, {1, 1, 1, 1}, Slot::ing},
    {"LaserBeam", 17, Kind::crash, 180, {1, 0, 0, 1}, Slot::ing},
    {"ThreeCushionBalls", 18, Kind::crash, 60, {0, 0, 0, 1}, Slot::none},
    {"TickingMode", 19, Kind::crash, 60, {0.6f, 0.2f, 0.6f, 1}, Slot::none},
    {"MinionSelfBomb", 20, Kind::crash, 60, {0, 0.7f, 0.6f, 1}, Slot::none},
    {"OilDrop", 21, Kind::special, 60, {0, 1, 0, 1}, Slot::none},
    {"PoisonDrop", 22, Kind::special, 60, {0, 0.5f, 0.5f, 1}, Slot::none},
    {"Cobweb", 23, Kind::special, 120, {0.8f, 1, 1, 1}, Slot::keep},
    {"Darkness", 24, Kind::special, 120, {1, 1, 1, 1}, Slot::keep},
    {"StunHammer", 25, Kind::special, 180, {1, 1, 0, 1}, Slot::keep},
    {"FreezingFog", 26, Kind::special, 180, {0.2f, 0.8f, 1, 1}, Slot::keep},
    {"Sleep", 27, Kind::special, 180, {1, 1, 0.3f, 1}, Slot::keep},
    {"PrisonSpiral", 28, Kind::special, 120, {0.3f, 0.3f, 0.3f, 1}, Slot::none},
    {"Shields", 29, Kind::special, 60, {0, 0.5f, 0.5f, 1}, Slot::none},
    {"NewMinion", 30, Kind::special, 120, {0, 0, 1, 1}, Slot::none},
    {"MinionReplication", 31, Kind::special, 240, {1, 1, 1, 1}, Slot::none},
    {"Teleport", 32, Kind::special, 60, {1, 0, 0, 1}, Slot::none},
    {"ReversedControls", 33, Kind::special, 120, {0, 0.2f, 0.3f, 1}, Slot::keep},
    {"InvisibleBoss", 34, Kind::special, 120, {0.1f, 0.1f, 0.1f, 1}, Slot::keep},
    {"MovingStream", 35, Kind::none, 0, {}, Slot::keep},
};

// Has to be in the namespace of Code for GoogleTest to find it; failures then show the attack's
// name.
void PrintTo(const Code& c, std::ostream* os) {
  *os << c.name;
}

constexpr pf::Point kBoss{100, 100};

// Runs each attack code through the real dispatcher by replacing its random selector with one that
// can draw nothing else. The three cases follow one attack through its charge and slot, its
// natural end, and a cancel by an early hit. The recorder counts how often the boss is resumed. A
// resume that is missing would leave the boss standing, and a second one would restart it twice,
// so the count must be exactly one.
class CatalogueTest : public EnemyTest, public ::testing::WithParamInterface<Code> {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // This cell's centre is at x 399, past the 360 at which bullets are dropped.
    putCursor(IntPoint(200, 300));  // off the field: nothing reaches it
    rec->minions = 2;
    mp = buildDispatcher();
    ASSERT_NE(mp, nullptr);
    pf::Ref<RandomSelector> only(new RandomSelector);
    // A new object starts with one reference and the smart pointer adds its own. Giving up the
    // first leaves the pointer as sole owner.
    only->release();
    only->denominator = 120;
    // 120 chances out of 120 go to the code under test, which makes the draw certain.
    only->setNumerator(120, GetParam().code);
    mp->attackSelector = only;
  }
  // The flag passed with the fire message, and not the same as Kind::crash: code 20 has a crash
  // charge but is fired as an ordinary attack, so it takes no part in the casting checks.
  bool crashCode() const { return GetParam().code >= 11 && GetParam().code <= 19; }
  void fire() { data().communication("MP_startFire", kBoss, crashCode()); }
  // Covers every place that can hold on to an attack: the kept list, the interruptible pattern
  // with its flag, the death scene and the pending charges.
  bool slotsEmpty() const {
    for (AttackPattern* k : mp->keep)
      if (k) return false;
    return !mp->ingPattern && !mp->isIngAction && !mp->deathPattern && mp->chargeArray->count() == 0;
  }
  // Until every charge, pattern and bullet has gone.
  bool runOut() {
    // Empty slots are not enough, since bullets already fired fly on as children after their
    // attack has let go.
    return platform.stepUntil([&] { return slotsEmpty() && mp->childCount() == 0; }, 4000);
  }
  void hitBoss() { data().communication("MP_bombCumber", static_cast<pf::Object*>(rec->boss.get())); }

  MissileParent* mp = nullptr;
};

TEST_P(CatalogueTest, TheChargeAndTheSlot) {
  const Code& c = GetParam();
  fire();
  ASSERT_EQ(mp->chargeArray->count(), c.kind == Kind::none ? 0u : 1u);
  if (c.kind != Kind::none) {
    auto* charge = dynamic_cast<ChargeParent*>(mp->chargeArray->at(0));
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->chargeFrames, c.frames);
    // State 2 means that the boss is charging an attack. It must be set once, as the charge
    // begins.
    EXPECT_EQ(rec->count("CP_setMainCumberState 2"), 1);
    // The cast checks the class of the charge, because the three kinds keep their colour in
    // different members.
    switch (c.kind) {
      case Kind::plain: {
        auto* n = dynamic_cast<ChargeNode*>(charge);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->particle->startColor().value, c.colour);
        EXPECT_EQ(n->particle->endColor().value, c.colour);
        break;
      }
      case Kind::special: {
        auto* n = dynamic_cast<SpecialChargeNode*>(charge);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->particle->startColor().value, c.colour);
        break;
      }
      case Kind::crash: {
        auto* n = dynamic_cast<CrashChargeNode*>(charge);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->chargeColour, c.colour);
        EXPECT_EQ(rec->count("UI_showWarning"), 1);
        break;
      }
      // Excluded by the condition above, and listed so that the switch names each value of the
      // enum.
      case Kind::none:
        break;
    }
  }
  const AttackRow* row = attackRow(c.code);
  ASSERT_NE(row, nullptr);
  // Translates the catalogue's own slot type into the one of this table, so that the two lists are
  // compared independently of each other.
  Slot rowSlot = row->slot == AttackSlot::interruptible ? Slot::ing
                 : row->slot == AttackSlot::keep        ? Slot::keep
                 : row->slot == AttackSlot::death       ? Slot::death
                                                        : Slot::none;
  EXPECT_EQ(rowSlot, c.slot);
  if (!row->build) return;  // a later part's attack: nothing to hold a slot
  // One frame more than the charge takes, so the attack itself has been built. A code without a
  // charge gets a single frame.
  platform.step(c.frames + 1);
  // The flag and the pattern must agree: a flag without a pattern does not count as held.
  bool held = mp->isIngAction ? mp->ingPattern != nullptr : false;
  EXPECT_EQ(held, c.slot == Slot::ing);
  // A kept attack is expected at index 7 of the list, not at the front.
  EXPECT_EQ(mp->keep[7] != nullptr, c.slot == Slot::keep);
}

TEST_P(CatalogueTest, TheBossResumesOnceWhenTheAttackEnds) {
  fire();
  ASSERT_TRUE(runOut());
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_TRUE(slotsEmpty());
  if (crashCode()) {
    // A crash attack also has to end the casting state, exactly once, or the boss would no longer
    // count bumps.
    EXPECT_EQ(rec->count("CP_setCasting false"), 1);
  }
}

TEST_P(CatalogueTest, TheBossResumesOnceWhenAHitCancelsIt) {
  fire();
  // Five frames are fewer than the shortest charge of 60, so a charged attack is hit while still
  // charging. Codes without a charge are hit after they have started.
  platform.step(5);
  hitBoss();
  ASSERT_TRUE(runOut());
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_TRUE(slotsEmpty());
  if (crashCode()) {
    // Cancelling must release the casting state just as a natural end does.
    EXPECT_EQ(rec->count("CP_setCasting false"), 1);
  }
  if (GetParam().kind != Kind::none) {
    EXPECT_EQ(mp->childCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCode, CatalogueTest, ::testing::ValuesIn(kCodes),
                         [](const ::testing::TestParamInfo<Code>& i) { return std::string(i.param.name); });

TEST(Catalogue, HoldsEveryCodeOnceInOrder) {
  auto rows = attackCatalogue();
  ASSERT_EQ(rows.size(), 36u);
  // A row's index has to equal its code, from 0 to 35. The codes just outside that range give null
  // instead of a neighbouring row.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].code, i);
  EXPECT_EQ(attackRow(-1), nullptr);
  EXPECT_EQ(attackRow(36), nullptr);
}

}  // namespace
