/*
 * Counts the frames of a charge and reports each one, then its completion or its cancellation,
 * through callbacks. The three charge nodes follow the same course: create() stores the callbacks
 * through setUp(), startCharge() starts the looped sound and the frame method, and either
 * charging() or cancelCharge() closes the charge. Both endings pass through end(), which lets just
 * one of them run, then stop the sound, call their callback and call removeSelf(). They differ in
 * what they show: particles drawn inward, a ring that spins faster, or streaks that follow the
 * boss. The warning banner at the end runs on its own as a sequence of actions.
 */
#include "enemies/charge_node.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "app/audio_engine.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

constexpr const char* kParticlePicture = "charge_particle.png";

// The settings both particle kinds share: endless, radius mode, additive, at the charge point.
pf::ParticleEmitter* chargeParticles(int total, float rate, pf::Point at) {
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(total);
  p->setTextureFile(kParticlePicture);
  p->setEmissionRate(rate);
  p->setDuration(pf::ParticleEmitter::kDurationInfinity);
  p->setMode(pf::ParticleEmitter::Mode::Radius);
  p->setStartColor({1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 0.3f});
  p->setEndColor({0, 0, 0, 1}, {0, 0, 0, 0});
  p->setBlend(pf::BlendFunc::additive());
  p->setPosition(at);
  p->setPosVar({0, 0});
  return p;
}

}  // namespace

bool ChargeParent::setUp(pf::Point point, int frames, pf::Callback<> tick, pf::Callback<> done,
                         pf::Callback<> cancel) {
  gameData = GameData::sharedGameData();
  chargePoint = point;
  // At least 1, since the charging methods and the particle settings divide by it.
  chargeFrames = frames > 0 ? frames : 1;
  tickCallback = tick;
  doneCallback = done;
  cancelCallback = cancel;
  chargeCount = 0;
  return true;
}

// A one-time latch: the first caller gets true and may finish the charge, later ones get false and
// must leave.
bool ChargeParent::end() {
  if (ended_) return false;
  ended_ = true;
  return true;
}

// Has to be the last step of an ending. Once `keep` goes out of scope the node may be destroyed,
// so callers must not touch a member afterwards.
void ChargeParent::removeSelf() {
  unscheduleAll();
  pf::Ref<ChargeParent> keep(this);  // the dispatcher's list may hold the last reference
  gameData->communication("MP_removeChargeInArray", static_cast<pf::Object*>(this));
  removeFromParent(true);
}

// ---- ChargeNode

ChargeNode* ChargeNode::create(pf::Point point, int frames, pf::Object* tt, pf::SelVoid tm, pf::Object* dt,
                               pf::SelVoid dm, pf::Object* ct, pf::SelVoid cm) {
  return pf::made<ChargeNode>([&](ChargeNode& c) {
    c.setUp(point, frames, {tt, tm}, {dt, dm}, {ct, cm});
    // The charge length in seconds scales the look. For 180 frames s is 3, giving 55 particles a
    // second, a start radius of 60 and a start size of 8. The end radius of 0 draws the particles
    // into the charge point.
    float s = static_cast<float>(c.chargeFrames) / 60;
    c.particle = chargeParticles(static_cast<int>(s * 5 + 40), s * 5 + 40, point);
    c.particle->setTotalParticles(50);
    c.particle->setAngle(90, 360);
    c.particle->setStartRadius(static_cast<float>(c.chargeFrames) / 3, 3);
    c.particle->setEndRadius(0, 0);
    c.particle->setRotatePerSecond(20, 0);
    c.particle->setLife(1.0f, 0.25f);
    c.particle->setStartSize(s + 5, 2);
    c.particle->setEndSize(s, 1);
    c.particle->setStartSpin(0, 50);
    c.particle->setEndSpin(0, 0);
    c.addChild(c.particle);
    return true;
  });
}

// Replaces only the base colours and keeps the variances, so the particles still differ in shade.
void ChargeNode::setChargeColor(pf::Color4F colour) {
  particle->setStartColor(colour, particle->startColor().var);
  particle->setEndColor(colour, particle->endColor().var);
}

void ChargeNode::startCharge() {
  chargeCount = 0;
  AudioEngine::sharedInstance()->playEffect(kSound, true);
  schedule(pf::sel(&ChargeNode::charging));
}

void ChargeNode::charging(float) {
  chargeCount += 1;
  float f = static_cast<float>(chargeFrames);
  // The start radius shrinks evenly to nothing: with 180 frames it is 60 at first, 30 at frame 90
  // and 0 at the end.
  particle->setStartRadius(f / 3 * (f - static_cast<float>(chargeCount)) / f, particle->startRadius().var);
  tickCallback();
  // The order of the test matters: end() is reached only once the count is full, so earlier frames
  // don't use up the latch.
  if (chargeCount < chargeFrames || !end()) return;
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  doneCallback();
  removeSelf();
}

// Does nothing once the charge has completed or been cancelled, so the cancel callback never
// follows the done callback.
void ChargeNode::cancelCharge() {
  if (!end()) return;
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  cancelCallback();
  removeSelf();
}

// ---- SpecialChargeNode

SpecialChargeNode* SpecialChargeNode::create(pf::Point point, int frames, pf::Object* tt, pf::SelVoid tm,
                                             pf::Object* dt, pf::SelVoid dm, pf::Object* ct, pf::SelVoid cm) {
  return pf::made<SpecialChargeNode>([&](SpecialChargeNode& c) {
    c.setUp(point, frames, {tt, tm}, {dt, dm}, {ct, cm});
    // Whole seconds only: 150 frames count as 2, which gives a radius of 3 * 2 + 12 = 18. Start
    // and end radius are equal, so the particles circle instead of closing in.
    int f = c.chargeFrames / 60;
    float ff = static_cast<float>(f);
    c.particle = chargeParticles(50, 50, point);
    c.particle->setAngle(90, 0);
    c.particle->setStartRadius(3 * ff + 12, 0);
    c.particle->setEndRadius(3 * ff + 12, 0);
    c.rotateSpeed = 0;
    c.particle->setRotatePerSecond(c.rotateSpeed, 0);
    c.particle->setLife(1.0f, 0);
    c.particle->setStartSize(ff + 5, ff + 3);
    c.particle->setEndSize(ff + 5, ff + 3);
    c.particle->setStartSpin(0, 45);
    c.particle->setEndSpin(0, 90);
    float frames2 = static_cast<float>(c.chargeFrames) * static_cast<float>(c.chargeFrames);
    // Added to the speed on every frame. For 300 frames the step is 0.24 * 8 = 1.92, so the ring
    // ends at 576 degrees a second; a shorter charge speeds up more sharply.
    c.rotateStep = 21600.0f / frames2 * (ff + 3);
    c.addChild(c.particle);
    return true;
  });
}

void SpecialChargeNode::setChargeColor(pf::Color4F colour) {
  particle->setStartColor(colour, particle->startColor().var);
  particle->setEndColor(colour, particle->endColor().var);
}

void SpecialChargeNode::startCharge() {
  chargeCount = 0;
  AudioEngine::sharedInstance()->playEffect(kSound, true);
  schedule(pf::sel(&SpecialChargeNode::charging));
}

void SpecialChargeNode::charging(float) {
  chargeCount += 1;
  rotateSpeed += rotateStep;
  particle->setRotatePerSecond(rotateSpeed, 0);
  tickCallback();
  if (chargeCount < chargeFrames || !end()) return;
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  doneCallback();
  removeSelf();
}

void SpecialChargeNode::cancelCharge() {
  if (!end()) return;
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  cancelCallback();
  removeSelf();
}

// ---- CrashChargeNode

CrashChargeNode* CrashChargeNode::create(pf::Point point, int frames, pf::Object* tt, pf::SelVoid tm,
                                         pf::Object* dt, pf::SelVoid dm, pf::Object* ct, pf::SelVoid cm) {
  return pf::made<CrashChargeNode>([&](CrashChargeNode& c) {
    // No emitter is made here; charging() adds the streaks one by one.
    c.setUp(point, frames, {tt, tm}, {dt, dm}, {ct, cm});
    return true;
  });
}

void CrashChargeNode::startCharge() {
  gameData->communication("UI_showWarning");
  chargeCount = 0;
  AudioEngine::sharedInstance()->playEffect(kSound, true);
  schedule(pf::sel(&CrashChargeNode::charging));
}

// Adds one streak at a random direction around the charge point. Its distance shrinks with the
// time left, with a jitter of up to 3 either way: about 40 at the start, 17 to 23 halfway.
void CrashChargeNode::addInnerNode() {
  float f = static_cast<float>(chargeFrames);
  float d = (f - static_cast<float>(chargeCount)) / f * 40 + static_cast<float>(lrand48() % 7 - 3);
  int j = static_cast<int>(lrand48() % 360);
  CCN_InnerNode* n = CCN_InnerNode::create(chargePoint, d, j);
  if (!n) return;
  n->setOpacity(static_cast<uint8_t>(200 + lrand48() % 56));
  auto channel = [](float c) {
    int v = static_cast<uint8_t>(c * 255) + static_cast<int>(lrand48() % 31) - 15;
    return static_cast<uint8_t>(v & 0xff);
  };
  uint8_t r = channel(chargeColour.r);
  uint8_t g = channel(chargeColour.g);
  uint8_t b = channel(chargeColour.b);
  n->setColor({r, g, b});
  // A height between 0.7 and 1.3 times the picture's.
  n->setScaleY(static_cast<float>(lrand48() % 7) / 10 + 0.7f);
  addChild(n);
}

void CrashChargeNode::charging(float) {
  chargeCount += 1;
  // Streaks are placed around chargePoint, so the node itself is shifted by how far the boss has
  // moved from it. With chargePoint (100, 200) and the boss at (130, 200) the offset is (30, 0).
  setPosition(field::pointOf(field::Cell(gameData->getMainCumberPoint())) - chargePoint);
  addInnerNode();
  addInnerNode();
  tickCallback();
  if (chargeCount < chargeFrames || !end()) return;
  // Sent by both endings, as a casting flag left on would outlast this node.
  gameData->communication("CP_setCasting", false);
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  doneCallback();
  removeSelf();
}

void CrashChargeNode::cancelCharge() {
  if (!end()) return;
  gameData->communication("CP_setCasting", false);
  AudioEngine::sharedInstance()->stopLoopEffect(kSound);
  cancelCallback();
  removeSelf();
}

// ---- CCN_InnerNode

CCN_InnerNode* CCN_InnerNode::create(pf::Point centre, float d, int degrees) {
  return pf::made<CCN_InnerNode>([&](CCN_InnerNode& n) {
    if (!n.initWithFile(kPicture)) return false;
    n.setBlend(pf::BlendFunc::additive());
    // The length goes with the distance: 3 times the picture at d = 40, 1.5 times at d = 20.
    n.setScaleX(d / 40 * 3);
    n.setRotation(static_cast<float>(-degrees));
    double r = degrees * std::numbers::pi / 180.0;
    pf::Point at = centre + pf::Point{static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))} * d;
    n.setPosition(at);
    // One share of the way per frame, so lifeFrames moves bring the streak exactly to the centre.
    n.stepVector = (at - centre) / static_cast<float>(n.lifeFrames);
    n.innerCount = 0;
    n.schedule(pf::sel(&CCN_InnerNode::move));
    return true;
  });
}

void CCN_InnerNode::move(float) {
  innerCount += 1;
  setPosition(position() - stepVector);
  // Stops at 0, because a negative value would wrap to a high opacity in the uint8_t.
  setOpacity(static_cast<uint8_t>(opacity() > 10 ? opacity() - 10 : 0));
  setScaleX(scaleX() - scaleStep);
  if (innerCount < lifeFrames) return;
  unschedule(pf::sel(&CCN_InnerNode::move));
  removeFromParent(true);
}

// ---- Warning

Warning* Warning::create() {
  return pf::made<Warning>([](Warning& w) { return w.myInit(); });
}

bool Warning::myInit() {
  if (!initWithFile(kPicture)) return false;
  setPosition(480, 215);
  return true;
}

void Warning::startAction() {
  std::vector<pf::TimedAction*> steps{pf::MoveTo::create(0.4f, {160, 215})};
  for (int i = 0; i < 4; ++i) {
    steps.push_back(pf::Hide::create());
    steps.push_back(pf::Delay::create(0.05f));
    steps.push_back(pf::Show::create());
    steps.push_back(pf::Delay::create(0.1f));
  }
  steps.push_back(pf::MoveTo::create(0.4f, {-160, 215}));
  steps.push_back(pf::CallMember::create(this, pf::sel(&Warning::selfRemove)));
  runAction(pf::Sequence::create(steps));
}

void Warning::selfRemove() {
  removeFromParent(true);
}

// Starts the actions before the node has a parent; the caller has to add it to the scene. Returns
// null when the picture can't be loaded.
pf::Node* Warning::make() {
  Warning* w = create();
  if (w) w->startAction();
  return w;
}
