// Missile previews that circle a centre: SpinBasicMissile (elements empty, life, fire, water) runs
// round a circle trailing white particles; SpinUpgradeMissile (wind, lightning, plasma) runs the
// edges of a five-pointed star trailing a streak. Positions on the circle are radius x (cos, sin)
// of the angle. The upgrade popup uses the default radii, the stage info panel smaller ones.
#pragma once

#include <string>

#include "platform/base/geometry.h"
#include "platform/scene/node.h"

namespace pf {
class ParticleEmitter;
class Sprite;
}  // namespace pf

// The point at radius r and angle deg (degrees, counter-clockwise from +x) around the origin.
pf::Point circlePoint(float r, float deg);
// deg wrapped into [-180, 180).
float wrapDegrees(float deg);

class SpinBasicMissile : public pf::Node {
 public:
  static constexpr float kPopupRadius = 20;
  static constexpr float kStartAngle = 179.8f;
  static constexpr float kStepPerFrame = 6;

  static SpinBasicMissile* create(const std::string& word, int level, pf::Point centre,
                                  float radius = kPopupRadius);
  bool myInit(const std::string& word, int level, pf::Point centre, float radius);
  void spining(float dt);
  // Whether the sprite of that element word and level turns about itself.
  static bool spinsItself(const std::string& word, int level);

  float angle() const { return angle_; }
  pf::Point offset() const { return offset_; }
  pf::Sprite* missile() const { return missile_; }
  pf::ParticleEmitter* particles() const { return particles_; }
  bool selfSpin() const { return selfSpin_; }

 private:
  void place();

  pf::Point centre_;
  pf::Point offset_;
  float angle_ = kStartAngle;
  float radius_ = kPopupRadius;
  bool selfSpin_ = false;
  pf::Sprite* missile_ = nullptr;
  pf::ParticleEmitter* particles_ = nullptr;
};

class SpinUpgradeMissile : public pf::Node {
 public:
  static constexpr float kPopupRadius = 25.2f;
  static constexpr float kFirstVertex = 90.2f;
  static constexpr float kVertexStep = 144;

  static SpinUpgradeMissile* create(const std::string& word, int level, pf::Point centre,
                                    float radius = kPopupRadius);
  bool myInit(const std::string& word, int level, pf::Point centre, float radius);
  void spining(float dt);

  pf::Point position() const { return current_; }
  pf::Point targetVertex() const { return target_; }
  float vertexAngle() const { return vertexAngle_; }
  pf::Sprite* missile() const { return missile_; }

 private:
  void aim();
  pf::Sprite* newStreak();

  std::string word_;
  int level_ = 1;
  pf::Point centre_;
  pf::Point start_, target_, current_, step_;
  float vertexAngle_ = kFirstVertex;
  float travelAngle_ = 0;
  float radius_ = kPopupRadius;
  bool selfRotating_ = false;
  pf::Sprite* missile_ = nullptr;
  pf::ParticleEmitter* particles_ = nullptr;
  pf::Sprite* streak_ = nullptr;
  pf::Sprite* oldStreak_ = nullptr;
  pf::Sprite* edge_ = nullptr;
};
