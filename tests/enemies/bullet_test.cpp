// Tests enemies/missile_unit.h and enemies/bullet_patterns.h: shapes, the band, the barrier rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/audio_engine.h"
#include "enemies/bullet_patterns.h"
#include "enemies/missile_unit.h"
#include "enemy_fixture.h"
#include "tests/support/node_children.h"

namespace {

constexpr const char* kFile = "chapter2_basic_missile_1.png";
const IntPoint kCursorCell{80, 100};
// A cell is 2 points wide and its centre lies at twice the index less one: 2 * 80 - 1 = 159 and 2
// * 100 - 1 = 199.
constexpr pf::Point kCursor{159, 199};  // its centre

// Runs bullets and patterns as children of a plain node, with the recorder standing in for the
// cursor's surroundings, the enemy container and the dispatcher. Kills, end reports and requests
// to resume the boss are read from the recorder, while the flight is read from the nodes
// themselves. The cursor stands at a known centre, so aims and distances can be worked out by
// hand.
class BulletTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    putCursor(kCursorCell);
    rec->attachAround();
    rec->attachContainer();
    rec->attachDispatcher();
    holder = pf::Node::create();
    run(holder);
  }
  // Keeps the three messages of a kill in the order they were sent and drops the rest, so that
  // other traffic can't upset a comparison.
  std::vector<std::string> killSequence() const {
    std::vector<std::string> out;
    for (const std::string& s : rec->log)
      if (s == "CP_zephCrashDie" || s == "Main_allStopSchedule" || s == "Zeph_startDieEffect")
        out.push_back(s);
    return out;
  }
  // Brings an angle into the range from -180 up to but not including 180, the same range a flying
  // bullet uses. A step from 170 to -180 gives -180 - 170 - 10 = -360, which becomes 0, so a turn
  // of 10 is recognised across the jump.
  static float wrap(float a) {
    while (a >= 180) a -= 360;
    while (a < -180) a += 360;
    return a;
  }
  pf::Node* holder = nullptr;
};

// ---- the barrier

struct Barrier {
  const char* name;
  int chapter;
  // As the table uses it: 0 on held ground, 1 drawing, 2 walking back.
  int zephState;
  bool stone;
  bool kills;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Barrier.
// It makes a failure show the name instead of raw bytes.
void PrintTo(const Barrier& c, std::ostream* os) {
  *os << c.name;
}

class BarrierTest : public BulletTest, public ::testing::WithParamInterface<Barrier> {};

// A cursor is spared when three things hold together: an easy chapter, state 0 and an ordinary
// bullet. The table changes them one at a time, and a stone kills even where a bullet would not.
TEST_P(BarrierTest, OnlyAnEasyChapterCursorOnHeldGroundIsSpared) {
  const Barrier& b = GetParam();
  useStage(b.chapter, 1);
  data().currentZephState = b.zephState;
  pf::Node* shot = nullptr;
  if (b.stone) {
    MissileUnit3* s = MissileUnit3::create(1, 2, {10, 10});
    ASSERT_NE(s, nullptr);
    s->setPosition(kCursor + pf::Point{0, 9});
    shot = s;
  } else {
    // From 5 points to the left at 1.8 a frame, the bullet would be 0.4 past the cursor's centre
    // after three frames, so four steps are enough for the contact.
    shot = MissileUnit::create(kCursor - pf::Point{5, 0}, 0, 1.8f, kFile, {6, 6}, 0, 0);
    ASSERT_NE(shot, nullptr);
  }
  holder->addChild(shot);
  platform.step(4);
  if (b.kills) {
    EXPECT_EQ(killSequence(),
              (std::vector<std::string>{"CP_zephCrashDie", "Main_allStopSchedule", "Zeph_startDieEffect"}));
    EXPECT_EQ(rec->count("Zeph_showMB"), 0);
    // After a kill the shot stays attached but stands still, so its position must not change over
    // further frames.
    pf::Point frozen = shot->position();
    platform.step(3);
    EXPECT_EQ(shot->position(), frozen);
    EXPECT_EQ(shot->parent(), holder);
  } else {
    EXPECT_EQ(rec->count("Zeph_showMB"), 1);
    EXPECT_TRUE(killSequence().empty());
    pf::Point before = shot->position();
    // The spared cursor is reported once. The bullet still overlaps it for a while, so a second
    // report would mean the bullet could hit again.
    platform.step(10);  // flies on, spent
    EXPECT_GT(shot->position().x, before.x);
    EXPECT_EQ(rec->count("Zeph_showMB"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(ChaptersAndStates, BarrierTest,
                         ::testing::Values(Barrier{"EasyHeldGroundBullet", 3, 0, false, false},
                                           Barrier{"EasyDrawingBullet", 3, 1, false, true},
                                           Barrier{"EasyWalkingBackBullet", 3, 2, false, true},
                                           Barrier{"HardHeldGroundBullet", 13, 0, false, true},
                                           Barrier{"HardDrawingBullet", 13, 1, false, true},
                                           Barrier{"EasyHeldGroundStone", 3, 0, true, true},
                                           Barrier{"HardDrawingStone", 13, 1, true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(BulletTest, ABulletAfterTheEndOfThePlayKillsNothing) {
  // State 1 would be deadly in any chapter of the table above, so the ended play is what prevents
  // the kill here.
  data().currentZephState = 1;
  data().endPlay();
  holder->addChild(MissileUnit::create(kCursor - pf::Point{5, 0}, 0, 1.8f, kFile, {6, 6}, 0, 0));
  platform.step(4);
  EXPECT_TRUE(killSequence().empty());
}

TEST_F(BulletTest, ABulletCrossingTheLineAwayFromTheCursorLeavesItWhole) {
  data().currentZephState = 1;
  for (int y = 40; y <= 60; ++y) cell(30, y) = mapNewLine;
  // Height 99 is the centre of row 50, in the middle of the line, and column 30 has its centre at
  // x 59. Twenty frames at 1.8 carry the bullet from 40 to 76, across the line but well short of
  // the cursor.
  holder->addChild(MissileUnit::create({40, 99}, 0, 1.8f, kFile, {6, 6}, 0, 0));
  platform.step(20);
  for (int y = 40; y <= 60; ++y) EXPECT_EQ(cell(30, y), mapNewLine);
  EXPECT_TRUE(killSequence().empty());
}

TEST_F(BulletTest, TheBandKeepsABulletAtX360AndDropsItPastThere) {
  MissileUnit* m = MissileUnit::create({359, 10}, 0, 1, kFile, {6, 6}, 0, 0);
  holder->addChild(m);
  platform.step();
  ASSERT_EQ(m->parent(), holder);
  // The bound is inclusive: 360 stays and 361 goes.
  EXPECT_FLOAT_EQ(m->position().x, 360);
  platform.step();
  // The holder is asked rather than the bullet, which may be destroyed once it is removed.
  EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(BulletTest, TheBandCountsTheParentsPosition) {
  pf::Node* ring = pf::Node::create();
  ring->setPosition(300, 0);
  holder->addChild(ring);
  // 300 from the ring, 59.5 of its own and a step of 1 make 360.5. Judged by its own position
  // alone, the bullet would stay.
  MissileUnit* m = MissileUnit::create({59.5f, 10}, 0, 1, kFile, {6, 6}, 0, 0);
  ring->addChild(m);
  platform.step();
  EXPECT_EQ(ring->childCount(), 0u);  // 360.5 in the field
}

TEST_F(BulletTest, AnAngleReaching180BecomesMinus180InTheSameFrame) {
  MissileUnit* m = MissileUnit::create({100, 100}, 179, 1, kFile, {6, 6}, 1, 1);
  holder->addChild(m);
  platform.step();
  EXPECT_FLOAT_EQ(m->mover.angle, -180);
  // The turn is applied before the move: with the new angle of -180 the bullet goes left to 99.
  // Moving first, at 179 degrees, would miss the tolerance.
  EXPECT_NEAR(m->position().x, 99, 1e-4);
}

TEST_F(BulletTest, TheTurnFadesByItsDecayEachFrame) {
  MissileUnit* m = MissileUnit::create({100, 100}, 0, 1, kFile, {6, 6}, 1.5f, 0.995f);
  holder->addChild(m);
  platform.step(2);
  // The full turn is added before it fades: 1.5 in the first frame and 1.4925 in the second make
  // 2.9925, and about 1.485 is left for the third.
  EXPECT_NEAR(m->mover.angle, 1.5f + 1.5f * 0.995f, 1e-4);
  EXPECT_NEAR(m->mover.turn, 1.5f * 0.995f * 0.995f, 1e-5);
}

TEST_F(BulletTest, AMissingPictureMakesNoBullet) {
  // Missing pictures have to be made an error for this case, so that create fails and returns
  // null.
  platform.assets().setMissingPolicy(pf::AssetSource::Missing::Fail);
  EXPECT_EQ(MissileUnit::create({100, 100}, 0, 1, "absent.png", {6, 6}, 0, 0), nullptr);
}

// ---- the patterns

TEST_F(BulletTest, AnAimedBulletLeavesTowardTheCursor) {
  AP_Missile0* p = AP_Missile0::create(kCursor - pf::Point{30, 40}, kFile);
  holder->addChild(p);
  auto bullets = childrenOf<MissileUnit>(p);
  ASSERT_EQ(bullets.size(), 1u);
  // 30 across and 40 up give about 53.13 degrees. The bullet exists as soon as the pattern is
  // attached, without a frame being stepped.
  EXPECT_NEAR(bullets[0]->mover.angle, std::atan2(40.0, 30.0) * 180 / 3.141592653589793, 1e-3);
  EXPECT_FLOAT_EQ(bullets[0]->mover.speed, 1.8f);
  EXPECT_EQ(bullets[0]->hitSize, (pf::Size{6, 6}));
}

TEST_F(BulletTest, ARingSpacesItsBulletsEvenlyFromARandomOffset) {
  AP_Missile2* p = AP_Missile2::create({100, 100}, 8, 1.5f, kFile, {6, 6});
  holder->addChild(p);
  auto bullets = childrenOf<MissileUnit>(p);
  ASSERT_EQ(bullets.size(), 8u);
  float offset = bullets[0]->mover.angle;
  EXPECT_GE(offset, 0);
  // Eight bullets are 360 / 8 = 45 degrees apart, and a random offset below that gap reaches every
  // rotation of the ring. With an offset of 10 they leave at 10, 55 and so on up to 325.
  EXPECT_LT(offset, 45);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(bullets[i]->mover.angle, offset + 45.0f * static_cast<float>(i));
    EXPECT_EQ(bullets[i]->mover.turn, 0);
  }
}

TEST_F(BulletTest, ACurvingRingTurnsEachBullet) {
  AP_Missile5* p = AP_Missile5::create({100, 100}, 6, 1.5f, kFile, {6, 6});
  holder->addChild(p);
  auto bullets = childrenOf<MissileUnit>(p);
  ASSERT_EQ(bullets.size(), 6u);
  for (MissileUnit* b : bullets) {
    EXPECT_FLOAT_EQ(b->mover.turn, 1.5f);
    EXPECT_FLOAT_EQ(b->mover.turnDecay, 0.995f);
  }
}

TEST_F(BulletTest, AWallStandsAcrossTheAim) {
  pf::Point p = kCursor - pf::Point{100, 0};  // aim 0: the wall runs along y
  AP_Missile8* w = AP_Missile8::create(p, 3, 1.2f, kFile, {6, 6});
  holder->addChild(w);
  auto bullets = childrenOf<MissileUnit2>(w);
  ASSERT_EQ(bullets.size(), 3u);
  // The bullets are 12 points apart, and the first stands half of 3 * 12 above the aim line. The
  // wall thus reaches from 18 above to 6 below and is not centred on it.
  const float offsets[3] = {18, 6, -6};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(bullets[i]->position().x, p.x, 1e-4);
    EXPECT_NEAR(bullets[i]->position().y, p.y + offsets[i], 1e-4);
    EXPECT_FLOAT_EQ(bullets[i]->mover.angle, 0);
  }
}

TEST_F(BulletTest, ASpinRingCirclesItsBulletsInsideAndTravels) {
  SelfSpinMissile* r = SelfSpinMissile::create({100, 100}, {1, 0}, 4, 20, kFile, {6, 6});
  holder->addChild(r);
  auto bullets = childrenOf<MissileUnit>(r);
  ASSERT_EQ(bullets.size(), 4u);
  for (MissileUnit* b : bullets) {
    // The heading is the tangent of the ring, 90 degrees ahead of the bullet's place on it.
    // Positions are relative to the ring node.
    float a = b->mover.angle - 90;
    EXPECT_NEAR(b->position().length(), 20, 1e-3);
    EXPECT_NEAR(b->position().x, 20 * std::cos(a * 3.141592653589793 / 180), 1e-3);
    // At speed 1 a steady turn of t degrees closes a circle of radius 57.3 / t: about 17.5 for
    // 3.28 and 6.2 for 9.28. Both are below 20, which keeps the circles inside the ring.
    EXPECT_GE(b->mover.turn, 3.28f - 1e-4);
    EXPECT_LE(b->mover.turn, 9.28f + 1e-4);
    EXPECT_FLOAT_EQ(b->mover.speed, 1);
  }
  platform.step(10);
  // The ring node carries its bullets along, ten frames at 1 point each.
  EXPECT_FLOAT_EQ(r->position().x, 110);
}

TEST_F(BulletTest, FansFireFromMinusHalfTheSpreadAndNeverAtPlusHalf) {
  pf::Point p = kCursor - pf::Point{100, 0};  // aim 0
  // Sixty frames with a volley each 15, five bullets and a spread of 50 degrees. The gap is 50 / 5
  // = 10, so the fan starts at -25 and ends at 15, one gap short of 25.
  AP_Missile4* f = AP_Missile4::create(p, 60, 15, 5, 50, 1.4f, kFile, {6, 6});
  holder->addChild(f);
  platform.step(14);
  EXPECT_EQ(f->childCount(), 0u);
  platform.step();
  auto bullets = childrenOf<MissileUnit>(f);
  ASSERT_EQ(bullets.size(), 5u);
  const float angles[5] = {-25, -15, -5, 5, 15};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(bullets[i]->mover.angle, angles[i]);
  // 15 + 45 frames reach the end at 60. The last volley, the end report and the boss's resume fall
  // in that same frame.
  platform.step(45);
  EXPECT_EQ(f->childCount(), 20u);  // four volleys
  EXPECT_TRUE(f->isFinished());
  EXPECT_EQ(rec->count("MP_endIngActionAP"), 1);
  EXPECT_EQ(rec->resumes, 1);
}

TEST_F(BulletTest, ASeriesFiresTenShotsTheLastInFrame150AndResumesTheBossOnce) {
  AP_Missile3* s = AP_Missile3::create(kCursor - pf::Point{0, 100}, 150, 15, 1.2f, kFile, {6, 6});
  holder->addChild(s);
  // A shot each 15 frames makes nine by frame 149. The tenth is fired in frame 150, together with
  // the end.
  platform.step(149);
  EXPECT_EQ(s->childCount(), 9u);
  EXPECT_EQ(rec->resumes, 0);
  platform.step();
  EXPECT_EQ(s->childCount(), 10u);
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_EQ(rec->count("MP_endIngActionAP"), 1);
  // Stopping must be harmless after the pattern has ended by itself, otherwise the boss would be
  // resumed twice.
  s->stopMyAction();  // a late hit: the end acts once
  EXPECT_EQ(rec->resumes, 1);
}

TEST_F(BulletTest, ASeriesHitWhileRunningStopsFiringAndItsShotsFlyOn) {
  AP_Missile3* s = AP_Missile3::create(kCursor - pf::Point{0, 100}, 150, 15, 1.2f, kFile, {6, 6});
  holder->addChild(s);
  platform.step(40);
  // The shots of frames 15 and 30. Those due in frames 45 and 60 must not come after the stop.
  ASSERT_EQ(s->childCount(), 2u);
  pf::Point shot = s->children()[0]->position();
  s->stopMyAction();
  EXPECT_EQ(rec->resumes, 1);
  platform.step(30);
  EXPECT_EQ(s->childCount(), 2u);
  EXPECT_NE(s->children()[0]->position(), shot);
}

// Stones fall in frames 40, 80 and on to 280, which makes seven. The next would be due in frame
// 320, after the end at 300. The looping sound has to end with the pattern, as a loop does not
// stop by itself.
TEST_F(BulletTest, StonesEveryFortyFramesAreSevenAndTheSoundStopsAt300) {
  AP_Missile9* p = AP_Missile9::create(40, 0.5f, {10, 10});
  holder->addChild(p);
  auto looping = [] {
    for (const LoopEffect& e : AudioEngine::sharedInstance()->getLoopEffects())
      if (e.fileName == AP_Missile9::kSound) return true;
    return false;
  };
  EXPECT_TRUE(looping());
  platform.step(299);
  EXPECT_EQ(p->childCount(), 7u);
  EXPECT_TRUE(looping());
  platform.step();
  EXPECT_FALSE(looping());
  EXPECT_EQ(rec->resumes, 1);
  EXPECT_EQ(p->childCount(), 7u);
}

TEST_F(BulletTest, TheStreamFiresEveryFifthFrameTenDegreesOnFromTheBossCell) {
  *data().mainCumberPoint = IntPoint(50, 60);
  AP_Missile35* s = AP_Missile35::create(kFile);
  holder->addChild(s);
  std::vector<float> angles;
  pf::Node* newest = nullptr;
  for (int frame = 1; frame <= 300; ++frame) {
    // Moved before frame 150 is stepped, and 150 is a firing frame, so that very shot must already
    // leave from the new cell.
    if (frame == 150) *data().mainCumberPoint = IntPoint(70, 20);  // the boss walks on
    platform.step();
    auto bullets = childrenOf<MissileUnit>(s);
    // New shots are recognised by the last child. Comparing counts would fail, because older
    // bullets leave the field during the 300 frames.
    if (!bullets.empty() && bullets.back() != newest) {
      newest = bullets.back();
      ASSERT_EQ(frame % 5, 0) << frame;
      angles.push_back(bullets.back()->mover.angle);
      pf::Point from = frame < 150 ? pf::Point{99, 119} : pf::Point{139, 39};
      // A shot has not moved yet in the frame that fires it, so it sits exactly on the centre of
      // the boss's cell.
      EXPECT_EQ(newest->position(), from) << frame;
    }
  }
  ASSERT_EQ(angles.size(), 60u);
  for (std::size_t i = 1; i < angles.size(); ++i)
    EXPECT_FLOAT_EQ(wrap(angles[i] - angles[i - 1] - 10), 0) << i;
  EXPECT_EQ(rec->count("MP_deleteKeepAP35"), 1);
  // The recorder merely notes the request to delete the stream, so the case stops it by hand. The
  // boss is told once that it may attack again, and a second stop sends nothing more.
  s->stopFraming();
  EXPECT_EQ(rec->count("CP_setMovingShoot false"), 1);
  s->stopFraming();
  EXPECT_EQ(rec->count("CP_setMovingShoot false"), 1);
}

}  // namespace
