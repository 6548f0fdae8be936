// Particle emitters configured in code.
//
// Gravity mode: particles leave at an angle and speed, pulled by gravity and by radial and
// tangential accelerations. Radius mode: particles circle the emitter, their radius moving from a
// start to an end radius while they turn at a rate in degrees per second. Every parameter may
// change while the emitter runs; new particles take the new values.
//
// The duration counts whole frames: -1 (any negative) emits for ever; setting it to 0 stops the
// emission at once and the live particles fade out. The emitter is finished once its duration has
// run out and no particle is alive; one set to remove itself leaves its parent at the start of the
// next frame, never in the middle of the frame's walk of timers.
//
// Randomness comes from the emitter's own generator (fixed seed), so the C library's sequence the
// game draws from stays untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "platform/scene/node.h"
#include "platform/scene/texture.h"

namespace pf {

class ParticleEmitter : public Node {
 public:
  enum class Mode { Gravity, Radius };
  // Free particles stay where they were born when the emitter moves (trails); relative ones move with it.
  enum class PositionType { Free, Relative };
  static constexpr float kDurationInfinity = -1;
  static constexpr float kSameAsStart = -1;  // for end size and end radius
  static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

  struct Particle {
    Point pos;    // from the birth point, in the emitter's space
    Point birth;  // the emitter's origin in world space at birth
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float life = 0;  // seconds left
    // gravity mode
    Point dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0;  // radians
    float degreesPerSecond = 0;
    float radius = 0, deltaRadius = 0;
  };

  static ParticleEmitter* create(int totalParticles);
  virtual bool initWithTotal(int totalParticles);

  void setTotalParticles(int total);  // fewer than are alive drops the newest
  int totalParticles() const { return total_; }
  void setMode(Mode m) { mode_ = m; }
  Mode mode() const { return mode_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType positionType() const { return positionType_; }
  void setTexture(Texture* texture);
  bool setTextureFile(const std::string& file);  // false when the picture cannot be had
  Texture* texture() const { return texture_.get(); }
  void setBlend(BlendFunc b) { blend_ = b; }
  BlendFunc blend() const { return blend_; }
  void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
  float emissionRate() const { return emissionRate_; }
  void setDuration(float seconds);
  float duration() const { return duration_; }
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool autoRemovesOnFinish() const { return autoRemove_; }

  void setAngle(float deg, float var) { angle_ = {deg, var}; }
  void setLife(float seconds, float var) { life_ = {seconds, var}; }
  void setStartSize(float s, float var) { startSize_ = {s, var}; }
  void setEndSize(float s, float var) { endSize_ = {s, var}; }
  void setStartColor(Color4F c, Color4F var) { startColor_ = {c, var}; }
  void setEndColor(Color4F c, Color4F var) { endColor_ = {c, var}; }
  void setStartSpin(float deg, float var) { startSpin_ = {deg, var}; }
  void setEndSpin(float deg, float var) { endSpin_ = {deg, var}; }
  void setPosVar(Point var) { posVar_ = var; }
  // gravity mode
  void setGravity(Point g) { gravity_ = g; }
  void setSpeed(float s, float var) { speed_ = {s, var}; }
  void setRadialAccel(float a, float var) { radialAccel_ = {a, var}; }
  void setTangentialAccel(float a, float var) { tangentialAccel_ = {a, var}; }
  // radius mode
  void setStartRadius(float r, float var) { startRadius_ = {r, var}; }
  void setEndRadius(float r, float var) { endRadius_ = {r, var}; }
  void setRotatePerSecond(float deg, float var) { rotatePerSecond_ = {deg, var}; }

  struct Range {
    float value = 0, var = 0;
  };
  struct ColorRange {
    Color4F value, var{0, 0, 0, 0};
  };
  Range angle() const { return angle_; }
  Range life() const { return life_; }
  Range startSize() const { return startSize_; }
  Range endSize() const { return endSize_; }
  ColorRange startColor() const { return startColor_; }
  ColorRange endColor() const { return endColor_; }
  Range startSpin() const { return startSpin_; }
  Range endSpin() const { return endSpin_; }
  Point posVar() const { return posVar_; }
  Point gravity() const { return gravity_; }
  Range speed() const { return speed_; }
  Range radialAccel() const { return radialAccel_; }
  Range tangentialAccel() const { return tangentialAccel_; }
  Range startRadius() const { return startRadius_; }
  Range endRadius() const { return endRadius_; }
  Range rotatePerSecond() const { return rotatePerSecond_; }

  void stopSystem();   // no more emission; live particles fade out
  void resetSystem();  // emits again from the start, without the live particles
  bool isActive() const { return active_; }
  bool isFinished() const { return !active_ && particles_.empty(); }
  std::size_t liveParticles() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  Point drawPosition(const Particle& p) const;  // in the emitter's space, as drawn now

  void setSeed(uint32_t seed) { rng_ = seed ? seed : kDefaultSeed; }
  void update(float dt);  // every frame while on the stage
  void onEnter() override;
  void draw(Renderer& r) override;

 private:
  float random11();  // uniform in [-1, 1]
  void emit();
  void advance(Particle& p, float dt) const;
  void queueRemoval();

  std::vector<Particle> particles_;
  int total_ = 0;
  Mode mode_ = Mode::Gravity;
  PositionType positionType_ = PositionType::Free;
  Ref<Texture> texture_;
  BlendFunc blend_;
  float emissionRate_ = 0;
  float duration_ = kDurationInfinity;
  bool autoRemove_ = false;
  bool active_ = true;
  bool removalQueued_ = false;
  int elapsedFrames_ = 0;
  float emitCounter_ = 0;
  uint64_t rng_ = kDefaultSeed;

  Range angle_, life_, startSize_, endSize_, startSpin_, endSpin_;
  ColorRange startColor_, endColor_;
  Point posVar_, gravity_;
  Range speed_, radialAccel_, tangentialAccel_;
  Range startRadius_, endRadius_, rotatePerSecond_;
};

}  // namespace pf
