/*
 * Drives particle emitters through fixed frames on a test stage and checks how many particles
 * live, where they lie and when an emitter leaves the tree. A test sets an emitter up, puts it
 * under the running scene and calls tp.step, and only then reads the particles or the recorded
 * drawing, because emission and motion happen in the step. The expected counts and positions rest
 * on a frame of 1/60 s.
 */
#include "platform/scene/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/renderer.h"
#include "scene_stage.h"

namespace {

using pf::ParticleEmitter;
using pf::Point;

// The hit burst: 25 particles in one 0.01 s burst, living 0.5 s +- 0.1 s.
ParticleEmitter* hitBurst() {
  // Rate times duration gives the total: 2500 a second for 0.01 s is 25. The emitter removes
  // itself when finished, so a caller that wants it to stay must turn that off before stepping.
  ParticleEmitter* e = ParticleEmitter::create(25);
  e->setTextureFile("circle1.png");
  e->setEmissionRate(2500);
  e->setDuration(0.01f);
  e->setAngle(90, 360);
  e->setBlend(pf::BlendFunc::additive());
  e->setMode(ParticleEmitter::Mode::Gravity);
  e->setGravity({2, 10});
  e->setSpeed(50, 5);
  e->setRadialAccel(0, 10);
  e->setTangentialAccel(0, 10);
  e->setLife(0.5f, 0.1f);
  e->setStartSize(0, 2);
  e->setEndSize(10, 2);
  e->setStartColor({1, 0, 0, 1}, {0, 0, 0, 0});
  e->setEndColor({0, 0, 0, 1}, {0, 0, 0, 0});
  e->setPosition(100, 100);
  e->setAutoRemoveOnFinish(true);
  return e;
}

using Particles = SceneStage;

TEST_F(Particles, BurstFinishesAndLeavesItsParentAtTheStartOfTheNextFrame) {
  pf::Node* pattern = pf::Node::create();
  scene->addChild(pattern);
  ParticleEmitter* e = hitBurst();
  pattern->addChild(e);
  // Keeps e readable after its parent has dropped it; the release at the end of the test balances
  // this.
  e->retain();

  // A frame of about 0.0167 s is longer than the 0.01 s of emission, so one step ends the emission
  // while the particles live on: no longer active, not yet finished.
  tp.step();
  EXPECT_EQ(e->liveParticles(), 25u);  // capped by the total
  EXPECT_FALSE(e->isActive());
  EXPECT_FALSE(e->isFinished());

  int frames = 1;
  // The limit of 100 frames turns an emitter that never finishes into a failed check instead of an
  // endless loop.
  while (!e->isFinished() && frames < 100) {
    tp.step();
    ++frames;
  }
  // The longest life is 0.6 s: 36 frames.
  EXPECT_GE(frames, 24);
  // The lower bound comes from the shortest possible life, 0.4 s or 24 frames; the upper one
  // allows one frame beyond 36.
  EXPECT_LE(frames, 37);
  EXPECT_EQ(e->parent(), pattern);  // finished in this frame's walk; still there after it
  tp.step();
  EXPECT_EQ(e->parent(), nullptr);
  EXPECT_EQ(pattern->childCount(), 0u);
  EXPECT_FALSE(e->isRunning());
  e->release();
}

TEST_F(Particles, FinishedEmitterWithoutAutoRemovalStays) {
  ParticleEmitter* e = hitBurst();
  e->setAutoRemoveOnFinish(false);
  scene->addChild(e);
  ASSERT_TRUE(tp.stepUntil([&] { return e->isFinished(); }, 100));
  // Automatic removal would come one frame after the finish, so three more frames are enough to
  // show that it does not happen.
  tp.step(3);
  EXPECT_EQ(e->parent(), scene);
}

TEST_F(Particles, EndlessEmitterStopsEmittingWhenItsDurationIsSetToZero) {
  ParticleEmitter* e = ParticleEmitter::create(100);
  e->setEmissionRate(60);  // one a frame
  e->setDuration(ParticleEmitter::kDurationInfinity);
  e->setLife(1, 0);
  e->setAutoRemoveOnFinish(true);
  scene->addChild(e);
  // The loop and the checks after it still use e once it has been removed from the scene, so the
  // test needs a reference of its own.
  pf::Ref<ParticleEmitter> keep(e);
  // 600 frames are ten lives of 1 s, so births and deaths balance at about 60 particles, well
  // below the total of 100.
  tp.step(600);
  EXPECT_TRUE(e->isActive());
  EXPECT_GT(e->liveParticles(), 50u);

  // With no new births the live count can only fall. The last particle dies within its life of 60
  // frames, inside the loop's limit of 100.
  e->setDuration(0);
  size_t live = e->liveParticles();
  for (int i = 0; i < 100 && e->parent(); ++i) {
    tp.step();
    EXPECT_LE(e->liveParticles(), live);
    live = e->liveParticles();
  }
  EXPECT_FALSE(e->isActive());
  EXPECT_EQ(e->parent(), nullptr);
}

TEST_F(Particles, TotalSetAgainAfterCreationBoundsTheLiveParticles) {
  ParticleEmitter* e = ParticleEmitter::create(45);
  e->setTotalParticles(50);
  // 6000 a second is 100 a frame, and a life of 10 s lets none die during the test, so only the
  // total limits the count.
  e->setEmissionRate(6000);
  e->setLife(10, 0);
  scene->addChild(e);
  tp.step(3);
  EXPECT_EQ(e->liveParticles(), 50u);
  // Lowering the total cuts the live particles at once; no step lies between this call and the
  // check.
  e->setTotalParticles(20);
  EXPECT_EQ(e->liveParticles(), 20u);
}

TEST_F(Particles, GravityModeFollowsTheFixedStep) {
  ParticleEmitter* e = ParticleEmitter::create(1);
  e->setEmissionRate(1000);
  e->setLife(10, 0);
  e->setSpeed(0, 0);
  e->setGravity({0, -120});
  scene->addChild(e);
  const int n = 30;
  tp.step(n);
  ASSERT_EQ(e->liveParticles(), 1u);
  // Velocity first, then position, each frame: y = g dt^2 n (n + 1) / 2.
  const double dt = 1.0 / 60;
  // With n = 30 this is -120 / 3600 * 465 = -15.5. Moving before updating the velocity would give
  // -14.5, far outside the tolerance.
  EXPECT_NEAR(e->particles()[0].pos.y, -120 * dt * dt * n * (n + 1) / 2, 1e-3);
  EXPECT_NEAR(e->particles()[0].pos.x, 0, 1e-5);
}

TEST_F(Particles, RadiusModeKeepsParticlesOnTheRingAsItChangesWhileRunning) {
  ParticleEmitter* e = ParticleEmitter::create(50);
  e->setMode(ParticleEmitter::Mode::Radius);
  e->setEmissionRate(50);
  e->setLife(5, 0);
  e->setAngle(90, 180);
  e->setStartRadius(24, 0);
  e->setEndRadius(ParticleEmitter::kSameAsStart, 0);
  e->setRotatePerSecond(90, 0);
  e->setPosition(160, 240);
  scene->addChild(e);
  // Half a second at 50 a second fills about half of the 50 places, which leaves room for births
  // after the radius changes. Lives of 5 s keep the early particles to the end.
  tp.step(30);
  ASSERT_GT(e->liveParticles(), 0u);
  size_t first = e->liveParticles();
  for (const auto& p : e->particles()) EXPECT_NEAR(p.pos.length(), 24, 1e-3);

  // A new start radius applies to particles born from now on; those already alive stay on the ring
  // of 24.
  e->setStartRadius(12, 0);
  tp.step(30);
  size_t onNewRing = 0;
  for (const auto& p : e->particles()) {
    float r = p.pos.length();
    EXPECT_TRUE(std::fabs(r - 24) < 1e-3 || std::fabs(r - 12) < 1e-3) << r;
    if (std::fabs(r - 12) < 1e-3) ++onNewRing;
  }
  EXPECT_EQ(onNewRing, e->liveParticles() - first);
}

TEST_F(Particles, RadiusShrinksToTheEndRadiusOverALife) {
  ParticleEmitter* e = ParticleEmitter::create(1);
  e->setMode(ParticleEmitter::Mode::Radius);
  e->setEmissionRate(1000);
  e->setLife(1, 0);
  e->setStartRadius(30, 0);
  e->setEndRadius(0, 0);
  scene->addChild(e);
  tp.step(31);  // born in the first frame, half its life gone after 30 more
  ASSERT_EQ(e->liveParticles(), 1u);
  // The birth frame ages the particle too, so 31 of its 60 frames are gone: 30 * 29 / 60 = 14.5.
  EXPECT_NEAR(e->particles()[0].radius, 14.5, 1e-3);
}

TEST_F(Particles, FreeParticlesStayBehindAMovingEmitter) {
  ParticleEmitter* trail = ParticleEmitter::create(1);
  ParticleEmitter* attached = ParticleEmitter::create(1);
  attached->setPositionType(ParticleEmitter::PositionType::Relative);
  for (ParticleEmitter* e : {trail, attached}) {
    e->setEmissionRate(1000);
    e->setLife(10, 0);
    e->setPosition(100, 100);
    scene->addChild(e);
  }
  tp.step();
  for (ParticleEmitter* e : {trail, attached}) e->setPosition(130, 60);
  // The free particle stays where it was born, at (100, 100), which seen from the emitter's new
  // place (130, 60) is (-30, 40). The relative one moves along and keeps its offset of zero.
  EXPECT_EQ(trail->drawPosition(trail->particles()[0]), (Point{-30, 40}));
  EXPECT_EQ(attached->drawPosition(attached->particles()[0]), (Point{0, 0}));
}

TEST_F(Particles, EmittersNeverDrawFromTheGamesRandomSequence) {
  srand48(1234);
  std::vector<long> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(lrand48());

  // Seeding again restarts the same sequence, so a single number drawn by an emitter would shift
  // the values read below. Both emitters have variances, which gives them a need for random
  // numbers.
  srand48(1234);
  scene->addChild(hitBurst());
  ParticleEmitter* endless = ParticleEmitter::create(200);
  endless->setEmissionRate(600);
  endless->setAngle(0, 360);
  endless->setLife(1, 1);
  endless->setPosVar({10, 10});
  scene->addChild(endless);
  tp.step(60);
  ASSERT_GT(endless->liveParticles(), 0u);
  std::vector<long> got;
  for (int i = 0; i < 5; ++i) got.push_back(lrand48());
  EXPECT_EQ(got, expected);
}

TEST_F(Particles, SameSeedSameParticles) {
  auto run = [&](uint32_t seed) {
    ParticleEmitter* e = hitBurst();
    e->setAutoRemoveOnFinish(false);
    // The seed has to be set before the first step, in which the burst is born.
    e->setSeed(seed);
    scene->addChild(e);
    tp.step(5);
    std::vector<float> xs;
    for (const auto& p : e->particles()) xs.push_back(p.pos.x);
    e->removeFromParent();
    return xs;
  };
  std::vector<float> a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(Particles, LiveParticlesAreHandedToTheRenderer) {
  ParticleEmitter* e = hitBurst();
  scene->addChild(e);
  tp.step();
  // All 25 particles go out as one operation that names the emitter. The transform carries the
  // emitter's position in points.
  auto ops = opsOf(pf::RecordingRenderer::Kind::Particles);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].emitter, e);
  EXPECT_FLOAT_EQ(ops[0].transform.tx, 100);
}

}  // namespace
