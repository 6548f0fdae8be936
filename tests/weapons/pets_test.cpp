// Tests weapons/pets.h.
#include "weapons/pets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "play/zeph.h"
#include "weapons/coin_burst.h"
#include "weapons_fixture.h"

namespace {

// One hub message and the frame it came in, counted from 1 at the start of a watch.
struct Event {
  int frame;
  std::string what;
  // The memberwise comparison lets a test compare a whole timeline as one vector.
  bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os) {
  *os << e.frame << ":" << e.what;
}

class PetTest : public WeaponTest {
 protected:
  // The recorder takes the MP block as well, so a pet's shot is logged and no real missile is
  // made. The scene already runs when a pet is added, so the first step after that is the pet's
  // frame 1.
  void SetUp() override {
    WeaponTest::SetUp();
    rec->attach(true);
    run(nullptr);
  }
  // An unknown code gives null, which is passed on without touching the host. Otherwise the host
  // keeps the pet and the caller gets a plain pointer.
  PetFree* makePet(int code) {
    PetFree* pet = PetFree::createForCode(code);
    if (pet) host->addChild(pet);
    return pet;
  }
  // The messages that reached the recorder, with the frame they came in, over `frames` frames.
  std::vector<Event> watch(int frames, const std::function<std::string()>& extra = {}) {
    std::vector<Event> out;
    // Starting at the current end of the log leaves out messages from before the watch.
    std::size_t seen = rec->log.size();
    std::string last = extra ? extra() : "";
    for (int frame = 1; frame <= frames; ++frame) {
      platform.step();
      for (; seen < rec->log.size(); ++seen) out.push_back({frame, rec->log[seen]});
      if (extra) {
        std::string now = extra();
        if (now != last) out.push_back({frame, now});
        last = now;
      }
    }
    return out;
  }
};

TEST_F(PetTest, AnUnknownCodeGivesNoPet) {
  EXPECT_EQ(PetFree::createForCode(6), nullptr);
  EXPECT_EQ(PetFree::createForCode(-1), nullptr);
}

// 4000 frames are more than two waits of 1800, long enough for an acting pet to have shown itself.
TEST_F(PetTest, TheLadybugNeverActs) {
  ASSERT_NE(makePet(kPetEmptyLadybug), nullptr);
  EXPECT_TRUE(watch(4000).empty());
}

TEST_F(PetTest, ThePierrotSilencesTheBossForSixHundredFramesEveryEighteenHundredAfterTheEnd) {
  ASSERT_NE(makePet(kPetSilencePierrot), nullptr);
  // The wait starts again when the effect ends, not when it began: on at 1800, off at 1800 + 600 =
  // 2400, on again at 2400 + 1800 = 4200.
  EXPECT_EQ(watch(6600), (std::vector<Event>{{1800, "CP_silenceItem true"},
                                             {2400, "CP_silenceItem false"},
                                             {4200, "CP_silenceItem true"},
                                             {4800, "CP_silenceItem false"},
                                             {6600, "CP_silenceItem true"}}));
}

TEST_F(PetTest, TheMudSlowsTheEnemiesForSixHundredFrames) {
  ASSERT_NE(makePet(kPetSlowMud), nullptr);
  EXPECT_EQ(watch(4200),
            (std::vector<Event>{
                {1800, "CP_slowItem true"}, {2400, "CP_slowItem false"}, {4200, "CP_slowItem true"}}));
}

TEST_F(PetTest, TheGenieShootsOneMissileOfTheSelectedElementFromWhereItStands) {
  select(5, 2);
  PetFree* pet = makePet(kPetAttackGenie);
  ASSERT_NE(pet, nullptr);
  // The position is read one frame before the shot is due, so the shot has to leave from where the
  // pet stood before any move in that frame.
  platform.step(1799);
  pf::Point at = pet->position();
  platform.step();
  ASSERT_EQ(rec->shotFrom.size(), 1u);
  EXPECT_EQ(rec->shotFrom[0], at);
  // std::to_string prints a float with six decimals, hence 0.800000.
  EXPECT_EQ(rec->log.back(), "MP_shootPetMissile 5 1 0.800000");
  // A shot has no lasting effect to wait out, so the next one follows after a plain 1800 frames.
  platform.step(1800);
  EXPECT_EQ(rec->shotFrom.size(), 2u);
}

TEST_F(PetTest, TheGenieShootsFromFarFromTheCursorToo) {
  PetFree* pet = makePet(kPetAttackGenie);
  ASSERT_NE(pet, nullptr);
  platform.step(1799);
  // Mode 2 without isMoving is a pet standing idle. From here the cursor is about 337 points away,
  // far beyond the usual radius, which is why the radius is raised as well.
  pet->moveMode = 2;
  pet->isMoving = false;
  pet->setPosition(250, 400);  // the cursor's point is (99, 99)
  pet->radius = 100000;        // and it does not run back this frame
  platform.step();
  ASSERT_EQ(rec->shotFrom.size(), 1u);
  EXPECT_EQ(rec->shotFrom[0], (pf::Point{250, 400}));
}

TEST_F(PetTest, TheGoldBirdPaysEveryEighteenHundredFrames) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->goldRate = 5.0f;  // chapter 5 with a start-shape rate of 0.6
  hub->setIntegerForKey(kDSH_Key_savedGold, 100);
  ASSERT_NE(makePet(kPetGoldBird), nullptr);
  platform.step(1799);
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_savedGold), 100);
  platform.step();
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_savedGold), 105);
  platform.step(1800);
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_savedGold), 110);
  // The hub is a shared instance that outlives the test, so the rate is put back for the tests
  // that follow.
  hub->goldRate = 0;
}

struct GoldCase {
  const char* name;
  float goldRate;
  int gold;
};

void PrintTo(const GoldCase& c, std::ostream* os) {
  *os << c.name;
}

class BirdGoldTest : public ::testing::TestWithParam<GoldCase> {};

// The result stays strictly below 1.2 times the rate, even where the product is whole: 5 x 1.2 = 6
// pays 5, 100/3 x 1.2 = 40 pays 39, and 5/6 x 1.2 = 1 pays nothing.
TEST_P(BirdGoldTest, PaysJustBelowOnePointTwoTimesTheGoldRate) {
  EXPECT_EQ(PetGoldBird::burstGold(GetParam().goldRate), GetParam().gold);
}

INSTANTIATE_TEST_SUITE_P(Stages, BirdGoldTest,
                         ::testing::Values(GoldCase{"chapter1_rate_half", 5.0f / 6.0f, 0},
                                           GoldCase{"chapter5_rate_0_6", 5.0f, 5},
                                           GoldCase{"chapter20_rate_1", 100.0f / 3.0f, 39}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetTest, AfterTheEndOfThePlayAPetActsNoMore) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->goldRate = 10.0f;
  hub->setIntegerForKey(kDSH_Key_savedGold, 0);
  makePet(kPetSilencePierrot);
  makePet(kPetGoldBird);
  makePet(kPetAttackGenie);
  // The play ends at frame 1000, before any first action is due. The 3000 frames watched
  // afterwards run past the 1800 mark at which all three pets would have acted.
  platform.step(1000);
  data().endPlay();
  EXPECT_TRUE(watch(3000).empty());
  EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_savedGold), 0);
  hub->goldRate = 0;
}

TEST_F(PetTest, APetStandsIdleUntilTheCursorIsARadiusAwayThenFollowsAndStops) {
  srand48(5);
  PetFree* pet = makePet(kPetEmptyLadybug);  // radius 60
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->position(), (pf::Point{99, 99}));
  pet->isMoving = false;
  // Grid column 79 lies at 2 x 79 - 1 = 157, so the cursor is 157 - 99 = 58 points off, inside the
  // radius of 60.
  putCursor({79, 50});  // (157, 99): 58 points away
  platform.step();
  EXPECT_EQ(pet->moveMode, 2);
  pet->setPosition(99, 99);
  pet->isMoving = false;
  // Column 80 lies at 159, exactly 60 points off: a distance equal to the radius already makes the
  // pet follow.
  putCursor({80, 50});  // 60 points away
  platform.step();
  EXPECT_EQ(pet->moveMode, 1);
  EXPECT_EQ(pet->speed, 0);
  platform.step();  // only sets off
  EXPECT_FLOAT_EQ(pet->speed, 0.1f);
  EXPECT_EQ(pet->position(), (pf::Point{99, 99}));
  platform.step();
  // The pet moves by the 0.1 it had gained in the frame before.
  EXPECT_FLOAT_EQ(pet->position().x, 99.1f);
  ASSERT_TRUE(platform.stepUntil([&] { return pet->moveMode == 2; }, 600));
  EXPECT_LT(pf::distance(pet->position(), {159, 99}), 5.0f);
  EXPECT_TRUE(pet->petSprite->isFlipX() == false);  // it went right
}

TEST_F(PetTest, TheMudWandersTwentyToThirtyNinePointsFromTheCursor) {
  srand48(11);
  PetFree* pet = makePet(kPetSlowMud);
  ASSERT_NE(pet, nullptr);
  int wanders = 0;
  bool wasMoving = false;
  for (int frame = 0; frame < 12000 && wanders < 30; ++frame) {
    platform.step();
    // A wander is counted in the frame isMoving turns on, when wanderPoint has just been drawn.
    // The cursor stays at (99, 99) throughout.
    if (pet->moveMode == 2 && pet->isMoving && !wasMoving) {
      ++wanders;
      float d = pf::distance(pet->wanderPoint, {99, 99});
      // The drawn distance is 20 to 39 points. The hundredth on either side allows for float
      // rounding.
      EXPECT_GE(d, 19.99f);
      EXPECT_LE(d, 39.01f);
    }
    wasMoving = pet->moveMode == 2 && pet->isMoving;
  }
  // Guards against a pass in which the pet hardly wandered and the bounds above were never
  // checked.
  EXPECT_GE(wanders, 10);
  EXPECT_LT(pf::distance(pet->position(), {99, 99}), 50.0f);  // never far enough to follow
}

class FairyTest : public WeaponTest {};

TEST_F(FairyTest, TheBoostLastsThreeHundredFramesAndTakesOutOnlyItsOwnShare) {
  rec->attach(true);
  Zeph* zeph = Zeph::create();
  ASSERT_NE(zeph, nullptr);
  host->addChild(zeph, 5);
  run(nullptr);
  data().changeZephSpeedShare(GameData::speedShareCobweb, 0.5f);  // a cobweb's slow-down in force
  PetFree* pet = PetFree::createForCode(kPetFastFairy);
  host->addChild(pet);
  std::vector<float> speeds;
  std::vector<int> frames;
  // Read after the cobweb's share is set, so the changes recorded below are the fairy's.
  float last = zeph->baseSpeed;
  for (int frame = 1; frame <= 3900; ++frame) {
    platform.step();
    if (zeph->baseSpeed != last) {
      frames.push_back(frame);
      speeds.push_back(zeph->baseSpeed);
      last = zeph->baseSpeed;
    }
  }
  // On at 1800, off 300 frames later, and on again 1800 frames after that, at 3900, the last frame
  // of the loop.
  EXPECT_EQ(frames, (std::vector<int>{1800, 2100, 3900}));
  ASSERT_EQ(speeds.size(), 3u);
  // The boost is a factor of 1.5 on top of the cobweb's 0.5, giving 0.75. When it ends the speed
  // returns to 0.5, not to 1, so the cobweb's share survives.
  EXPECT_FLOAT_EQ(speeds[0], 0.75f);
  EXPECT_FLOAT_EQ(speeds[1], 0.5f);
  EXPECT_FLOAT_EQ(speeds[2], 0.75f);
  EXPECT_FLOAT_EQ(data().speedRatio, 0.75f);  // the shares' product
}

// No Zeph is created and no recorder is attached here, so the boost has to work without either:
// the ratio goes to 1.5 and back to 1.
TEST_F(FairyTest, WithoutACursorTheFairyOnlyWritesTheRatio) {
  run(nullptr);
  PetFree* pet = PetFree::createForCode(kPetFastFairy);
  host->addChild(pet);
  platform.step(1800);
  EXPECT_FLOAT_EQ(data().speedRatio, 1.5f);
  platform.step(300);
  EXPECT_FLOAT_EQ(data().speedRatio, 1.0f);
}

}  // namespace
