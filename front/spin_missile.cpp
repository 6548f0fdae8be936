/*
 * Animates two missile previews by computing positions each frame and setting them on child
 * sprites and particles. The basic one adds a fixed angle, turns it into an offset on the circle
 * and lets place() move its children. The upgrade one walks from start_ to target_ in steps worked
 * out by aim(), and at a vertex makes the target the new start and aims again. There the streak
 * behind it becomes the old streak, which shrinks away while a new one grows. In both, myInit must
 * set centre, radius and angle before anything is placed, and schedules spining last.
 */
#include "front/spin_missile.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "platform/scene/sprite.h"

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr int kStreakTag = 2;
constexpr int kOldStreakTag = 1;

std::string mainFile(const std::string& word, int level) {
  return "zm_" + word + std::to_string(level) + "_main.png";
}

// The settings both previews share; the callers set count, colours, sizes, speed and life.
pf::ParticleEmitter* previewParticles(int count, const std::string& texture) {
  // A basic missile of level 0 asks for 0 particles and gets none; both previews treat null as
  // having no particles.
  if (count <= 0) return nullptr;
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(count);
  if (!p) return nullptr;
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setTextureFile(texture);
  p->setAngle(0, 360);
  p->setBlend(pf::BlendFunc::premultiplied());
  p->setDuration(pf::ParticleEmitter::kDurationInfinity);
  p->setGravity({0, 0});
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setStartSpin(0, 360);
  p->setEndSpin(0, 360);
  p->setPosVar({0, 0});
  return p;
}

float length(pf::Point p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}

}  // namespace

pf::Point circlePoint(float r, float deg) {
  return {r * std::cos(deg * kDegToRad), r * std::sin(deg * kDegToRad)};
}

// The first step from the start angle, 179.8 + 6 = 185.8, comes out as -174.2. Wrapping at each
// step keeps the angle from growing for as long as the preview runs.
float wrapDegrees(float deg) {
  while (deg >= 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}

// Sprites not listed here are turned with their place on the circle instead.
bool SpinBasicMissile::spinsItself(const std::string& word, int level) {
  if (word == "empty") return level == 2 || level == 3 || level == 5 || level == 8 || level == 9;
  if (word == "life") return level >= 2 && level <= 6;
  if (word == "fire") return level >= 2 && level <= 7;
  if (word == "water") return level == 2 || level == 4;
  return false;
}

SpinBasicMissile* SpinBasicMissile::create(const std::string& word, int level, pf::Point centre,
                                           float radius) {
  return pf::made<SpinBasicMissile>(
      [&](SpinBasicMissile& m) { return m.init() && m.myInit(word, level, centre, radius); });
}

bool SpinBasicMissile::myInit(const std::string& word, int level, pf::Point centre, float radius) {
  radius_ = radius;
  angle_ = kStartAngle;
  centre_ = centre;
  offset_ = circlePoint(radius_, angle_);
  // Level 4 gives a cap of 20 and 20 particles per second; at a life of 0.3 s about 6 are alive at
  // once.
  particles_ = previewParticles(level * 5, "zm_" + word + ".png");
  if (particles_) {
    particles_->setEmissionRate(static_cast<float>(level * 5));
    particles_->setStartColor({1, 1, 1, 1}, {0, 0, 0, 0});
    particles_->setEndColor({1, 1, 1, 1}, {0, 0, 0, 0});
    particles_->setStartSize(5, 5);
    particles_->setEndSize(5, 0);
    particles_->setSpeed(20, 0);
    particles_->setLife(0.3f, 0);
    addChild(particles_);
  }
  missile_ = pf::Sprite::create(mainFile(word, level));
  // The sprite is required, unlike the particles: place() and spining use missile_ unchecked.
  if (!missile_) return false;
  // These two pictures hold two frames side by side. For level 8 they are 27 x 27 at x 0 and 27,
  // for level 9 37 x 38 at x 0 and 37. The texture rect keeps the sprite to one frame even when no
  // animation can be made.
  if (word == "life" && (level == 8 || level == 9)) {
    float w = level == 8 ? 27 : 37;
    float h = level == 8 ? 27 : 38;
    missile_->setTextureRect({0, 0, w, h});
    if (pf::Animation* a =
            pf::Animation::fromRects(mainFile(word, level), {{0, 0, w, h}, {w, 0, w, h}}, 0.1f))
      missile_->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(a)));
  }
  addChild(missile_);
  selfSpin_ = spinsItself(word, level);
  // Negated because the circle's angle runs counter-clockwise and a sprite's rotation clockwise.
  if (!selfSpin_) missile_->setRotation(-angle_);
  place();
  schedule(pf::sel(&SpinBasicMissile::spining));
  return true;
}

// Has to follow each change of offset_, so that sprite and particles stay together.
void SpinBasicMissile::place() {
  pf::Point at{centre_.x + offset_.x, centre_.y + offset_.y};
  missile_->setPosition(at);
  if (particles_) particles_->setPosition(at);
}

// 6 degrees a frame makes a round in 60 frames; a self-spinning sprite turns 12 degrees a frame,
// twice per round.
void SpinBasicMissile::spining(float) {
  angle_ = wrapDegrees(angle_ + kStepPerFrame);
  offset_ = circlePoint(radius_, angle_);
  if (selfSpin_)
    missile_->setRotation(missile_->rotation() + 12);
  else
    missile_->setRotation(-angle_);
  place();
}

SpinUpgradeMissile* SpinUpgradeMissile::create(const std::string& word, int level, pf::Point centre,
                                               float radius) {
  return pf::made<SpinUpgradeMissile>(
      [&](SpinUpgradeMissile& m) { return m.init() && m.myInit(word, level, centre, radius); });
}

// Needs start_ and vertexAngle_ already set. A step is a tenth of the edge, and current_ begins
// one step along it, so nine moves reach the target. At the default radius of 25.2 an edge is
// about 47.9 points and a step about 4.8.
void SpinUpgradeMissile::aim() {
  pf::Point v = circlePoint(radius_, vertexAngle_);
  target_ = {centre_.x + v.x, centre_.y + v.y};
  step_ = {(target_.x - start_.x) * 0.1f, (target_.y - start_.y) * 0.1f};
  current_ = {start_.x + step_.x, start_.y + step_.y};
  travelAngle_ = std::atan2(step_.y, step_.x) / kDegToRad;
}

pf::Sprite* SpinUpgradeMissile::newStreak() {
  pf::Sprite* s = pf::Sprite::create("zm_" + word_ + ".png");
  if (!s) return nullptr;
  // Anchored at its right middle, the streak keeps its head on the missile and stretches backwards
  // as its x scale grows. It reads current_ and travelAngle_, so aim() must have run.
  s->setAnchor({1, 0.5f});
  s->setPosition(current_);
  s->setRotation(-travelAngle_);
  addChild(s, 1, kStreakTag);
  return s;
}

bool SpinUpgradeMissile::myInit(const std::string& word, int level, pf::Point centre, float radius) {
  word_ = word;
  level_ = level;
  radius_ = radius;
  centre_ = centre;
  pf::Point first = circlePoint(radius_, kFirstVertex);
  start_ = {centre_.x + first.x, centre_.y + first.y};
  // Steps of 144 degrees visit the star's points in the order 90.2, -125.8, 18.2, 162.2, -53.8 and
  // then 90.2 again.
  vertexAngle_ = wrapDegrees(kFirstVertex + kVertexStep);
  aim();
  int count = (level + 1) * 3;
  std::string texture = "zm_" + word + (level >= 1 && level <= 5 ? "1" : "2") + "_particle.png";
  particles_ = previewParticles(count, texture);
  if (particles_) {
    particles_->setEmissionRate(static_cast<float>(2 * count));
    particles_->setStartColor({1, 1, 0, 1}, {0, 0, 0, 0});
    particles_->setEndColor({1, 0, 0, 1}, {0, 0, 0, 0});
    particles_->setStartSize(20, 5);
    particles_->setEndSize(10, 5);
    particles_->setSpeed(50, 0);
    particles_->setLife(0.2f, 0);
    particles_->setPosition(current_);
    addChild(particles_, 3);
  }
  streak_ = newStreak();
  missile_ = pf::Sprite::create(mainFile(word, level));
  if (!missile_) return false;
  missile_->setPosition(current_);
  addChild(missile_, 4);
  selfRotating_ = level >= 8;
  if (selfRotating_) {
    long r = lrand48() % 200;
    // Draws 0 to 99 become -300 to -201 and 100 to 199 become 200 to 299, so the missile turns
    // either way but never slower than 200 degrees a second.
    r = r <= 99 ? r - 300 : r + 100;
    missile_->runAction(pf::RepeatForever::create(pf::RotateBy::create(1.0f, static_cast<float>(r))));
  } else {
    // A missile flying straight up, travel angle 90, gets rotation 0.
    missile_->setRotation(90 - travelAngle_);
  }
  schedule(pf::sel(&SpinUpgradeMissile::spining));
  return true;
}

void SpinUpgradeMissile::spining(float) {
  pf::Point gap{target_.x - current_.x, target_.y - current_.y};
  // Less than 1 point counts as arrived, since rounding may keep current_ from matching the target
  // exactly.
  if (length(gap) >= 1) {
    current_ = {current_.x + step_.x, current_.y + step_.y};
    missile_->setPosition(current_);
    if (particles_) particles_->setPosition(current_);
    if (streak_) {
      streak_->setPosition(current_);
      if (streak_->scaleX() < 7) streak_->setScaleX(streak_->scaleX() + 1);
    }
    if (oldStreak_) {
      if (oldStreak_->scaleX() > 1) oldStreak_->setScaleX(oldStreak_->scaleX() - 1);
      // The edge is a child of the old streak and inherits its scale; the inverse keeps its own
      // width unchanged.
      if (edge_) edge_->setScaleX(1 / oldStreak_->scaleX());
      if (oldStreak_->scaleX() <= 1) {
        oldStreak_->removeFromParent();
        oldStreak_ = nullptr;
        // The edge went with its parent, so its pointer is cleared too.
        edge_ = nullptr;
      }
    }
    return;
  }
  // An old streak still shrinking must go before its pointer is overwritten, or it would stay on
  // screen.
  if (oldStreak_) oldStreak_->removeFromParent();
  oldStreak_ = streak_;
  edge_ = nullptr;
  if (oldStreak_) {
    // Never below 1, which also keeps the division for the edge's scale away from zero. A streak
    // grown to 7 starts at 6 and is gone after five moves.
    oldStreak_->setScaleX(std::max(1.0f, oldStreak_->scaleX() - 1));
    oldStreak_->setTag(kOldStreakTag);
    reorderChild(oldStreak_, 2);
    edge_ = pf::Sprite::create("zm_" + word_ + "_edge.png");
    if (edge_) {
      edge_->setPosition(oldStreak_->contentSize().width, oldStreak_->contentSize().height / 2);
      edge_->setScaleX(1 / oldStreak_->scaleX());
      oldStreak_->addChild(edge_);
    }
  }
  // Starting from the exact vertex keeps rounding errors of one edge out of the next. The order
  // matters: aim() overwrites target_, and newStreak() needs its results.
  start_ = target_;
  vertexAngle_ = wrapDegrees(vertexAngle_ + kVertexStep);
  aim();
  missile_->setPosition(current_);
  if (particles_) particles_->setPosition(current_);
  streak_ = newStreak();
  if (!selfRotating_) missile_->setRotation(90 - travelAngle_);
}
