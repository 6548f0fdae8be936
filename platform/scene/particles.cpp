/*
 * Emits, moves and retires particles, one step per scheduled update. While the emitter is active,
 * update turns elapsed time into calls of emit, which draws each particle's random start values
 * and rates of change; then every particle ages, and the survivors go through advance. Gravity
 * mode integrates a velocity, and the other mode moves particles around the emitter by angle and
 * radius. Stopping ends only the emission, so living particles play out before an emitter set to
 * remove itself leaves its parent.
 */
#include "platform/scene/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/app/director.h"
#include "platform/render/renderer.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"
#include "platform/sched/frames.h"

namespace pf {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ParticleEmitter* ParticleEmitter::create(int totalParticles) {
  return made<ParticleEmitter>([&](ParticleEmitter& e) { return e.initWithTotal(totalParticles); });
}

bool ParticleEmitter::initWithTotal(int totalParticles) {
  if (totalParticles < 0 || !init()) return false;
  setTotalParticles(totalParticles);
  return true;
}

void ParticleEmitter::onEnter() {
  Node::onEnter();
  // Here rather than at creation, so that an emitter cleaned up and added again still runs.
  if (!isScheduled(sel(&ParticleEmitter::update))) schedule(sel(&ParticleEmitter::update));
}

void ParticleEmitter::setTotalParticles(int total) {
  total_ = std::max(0, total);
  // Shrinking drops the particles at the end of the list at once; growing only makes room for
  // later ones.
  if (particles_.size() > std::size_t(total_)) particles_.resize(std::size_t(total_));
}

void ParticleEmitter::setTexture(Texture* texture) {
  texture_ = texture;
}

bool ParticleEmitter::setTextureFile(const std::string& file) {
  Texture* t = TextureCache::shared().add(file);
  // A failed load keeps the texture that was set before.
  if (!t) return false;
  texture_ = t;
  return true;
}

void ParticleEmitter::setDuration(float seconds) {
  duration_ = seconds;
}

void ParticleEmitter::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleEmitter::resetSystem() {
  particles_.clear();
  active_ = true;
  elapsedFrames_ = 0;
  emitCounter_ = 0;
}

// Gives a value from -1 up to 1, used to scale each variance. The state must not be zero: shifts
// and xors would keep it zero, and every result would be -1.
float ParticleEmitter::random11() {
  // xorshift64*: small, fast and the same on every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t r = rng_ * 0x2545F4914F6CDD1DULL;
  // The top 53 bits divided by 2^53 give a fraction from 0 to just below 1, which is then
  // stretched. An r of 2^63 gives 0.5 and so 0.
  return static_cast<float>(static_cast<double>(r >> 11) / 9007199254740992.0 * 2.0 - 1.0);
}

void ParticleEmitter::emit() {
  Particle p;
  p.pos = {posVar_.x * random11(), posVar_.y * random11()};
  // The emitter's origin in world space at birth, which lets drawPosition leave the particle
  // behind when the emitter moves.
  p.birth = nodeToWorld().apply(Point{0, 0});
  p.life = std::max(0.0f, life_.value + life_.var * random11());
  // A floor for the divisions below only; p.life itself may be 0, and update then drops the
  // particle.
  float life = std::max(p.life, 1e-6f);

  auto colorOf = [this](const ColorRange& c) {
    return Color4F{clamp01(c.value.r + c.var.r * random11()), clamp01(c.value.g + c.var.g * random11()),
                   clamp01(c.value.b + c.var.b * random11()), clamp01(c.value.a + c.var.a * random11())};
  };
  Color4F start = colorOf(startColor_);
  Color4F end = colorOf(endColor_);
  p.color = start;
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  p.size = std::max(0.0f, startSize_.value + startSize_.var * random11());
  if (endSize_.value != kSameAsStart) {
    float endSize = std::max(0.0f, endSize_.value + endSize_.var * random11());
    // Rates are per second of life: going from size 10 to 30 over 2 seconds gives 10.
    p.deltaSize = (endSize - p.size) / life;
  }

  p.rotation = startSpin_.value + startSpin_.var * random11();
  float endSpin = endSpin_.value + endSpin_.var * random11();
  p.deltaRotation = (endSpin - p.rotation) / life;

  float angle = angle_.value + angle_.var * random11();
  if (mode_ == Mode::Gravity) {
    p.dir = unitDeg(angle) * (speed_.value + speed_.var * random11());
    p.radialAccel = radialAccel_.value + radialAccel_.var * random11();
    p.tangentialAccel = tangentialAccel_.value + tangentialAccel_.var * random11();
  } else {
    p.radius = startRadius_.value + startRadius_.var * random11();
    if (endRadius_.value != kSameAsStart)
      p.deltaRadius = (endRadius_.value + endRadius_.var * random11() - p.radius) / life;
    p.angle = angle * kDegToRad;
    // Holds radians per second after the conversion, to match p.angle, which advance adds it to.
    p.degreesPerSecond = (rotatePerSecond_.value + rotatePerSecond_.var * random11()) * kDegToRad;
    // Replaces the random offset set above, so posVar_ has no effect in this mode. The signs put
    // angle 0 with radius 10 at (-10, 0).
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
  if (mode_ == Mode::Gravity) {
    // A particle exactly on the origin has no direction, so it gets no radial or tangential pull.
    // At (3, 4) the radial direction is (0.6, 0.8) and the tangential one (-0.8, 0.6).
    Point radial = p.pos == Point{} ? Point{} : p.pos.normalized();
    Point tangential{-radial.y, radial.x};
    Point accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
    // The velocity changes first, so this step's movement already includes the acceleration.
    p.dir += accel * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

void ParticleEmitter::update(float dt) {
  // A negative duration never runs out. Otherwise time is counted in updates, not in summed dt.
  if (active_ && duration_ >= 0 && elapsedFrames_ >= framesFor(duration_)) stopSystem();
  if (active_) {
    ++elapsedFrames_;
    if (emissionRate_ > 0) {
      float every = 1.0f / emissionRate_;
      // No time is added while the emitter is full, so a long full spell does not build up a
      // burst.
      if (particles_.size() < std::size_t(total_)) emitCounter_ += dt;
      // What is left carries over to the next frame. At a rate of 50, every is 0.02; a dt of 0.05
      // from an empty counter emits two and leaves 0.01.
      while (particles_.size() < std::size_t(total_) && emitCounter_ > every) {
        emit();
        emitCounter_ -= every;
      }
    }
    // A burst whose whole duration is this frame is done emitting now.
    if (duration_ >= 0 && elapsedFrames_ >= framesFor(duration_)) stopSystem();
  }
  // Closes the gaps in place and keeps the order. Particles emitted in this update are aged and
  // moved too, so one whose life is no longer than dt goes before it is drawn.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) continue;
    advance(p, dt);
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
  if (autoRemove_ && isFinished()) queueRemoval();
}

void ParticleEmitter::queueRemoval() {
  // The flag allows one pending removal at a time, however many updates find the emitter finished.
  if (removalQueued_ || !parent()) return;
  removalQueued_ = true;
  // The captured reference keeps the emitter alive until the posted call has run.
  Ref<ParticleEmitter> self(this);
  Director::shared()->post([self] {
    self->removalQueued_ = false;
    // Checked again because a resetSystem in between may have started the emitter anew.
    if (self->autoRemove_ && self->isFinished()) self->removeFromParent(true);
  });
}

Point ParticleEmitter::drawPosition(const Particle& p) const {
  if (positionType_ == PositionType::Relative) return p.pos;
  // Brings the birth point into the emitter's present space. For an unrotated, unscaled emitter
  // that moved from world (100, 0) to (130, 0) this gives (-30, 0), so the particle stays where it
  // was on screen.
  return toNodeSpace(p.birth) + p.pos;
}

void ParticleEmitter::draw(Renderer& r) {
  if (!particles_.empty()) r.particles(*this);
}

}  // namespace pf
