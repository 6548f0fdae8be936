/*
 * Runs the clear show and its fireworks. init builds the still parts with the touch text hidden;
 * onEnter adds the launcher and starts the delay that ends in touchOn, which turns on both the
 * blinking and the touches. A touch stops both and replaces the scene with the result screen.
 * Meanwhile the launcher's acting counts frames and adds Firecracker children, each of which runs
 * itself through moving, the burst and selfRemove. The two sides meet only in the launcher's child
 * count, which selfRemove lowers and acting reads to decide on the next launch.
 */
#include "front/show_time.h"

#include <cstdlib>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/ending_scene.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/particles.h"
#include "platform/scene/sprite.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

struct FireColors {
  pf::Color4F start, end;
};

// By colour type 1 to 4.
constexpr FireColors kFireColors[] = {
    {{1.0f, 0.8f, 0.4f, 1.0f}, {0.58f, 0.0f, 0.0f, 1.0f}},
    {{0.25f, 0.5f, 0.0f, 1.0f}, {0.86f, 1.0f, 0.82f, 1.0f}},
    {{0.0f, 0.25f, 0.5f, 1.0f}, {0.68f, 0.81f, 1.0f, 1.0f}},
    {{0.4f, 0.4f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
};

// The settings trail and burst do not share.
struct SparkSettings {
  // The most particles alive at once; rate is per second and duration is in seconds.
  int total;
  float rate;
  float duration;
  float speed, speedVar;
};
constexpr SparkSettings kTrail = {50, 50, pf::ParticleEmitter::kDurationInfinity, 20, 5};
// 500 per second for 0.1 s makes about 50 particles, so the cap of 100 is not reached.
constexpr SparkSettings kBurst = {100, 500, 0.1f, 70, 40};

// Builds an emitter centred on the firework's own origin, so trail and burst follow the node
// without being moved themselves. Returns null when the emitter cannot be made, and both callers
// then go on without it.
pf::ParticleEmitter* sparks(const SparkSettings& s, const std::string& picture, pf::Color4F start,
                            pf::Color4F end) {
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(s.total);
  if (!p) return nullptr;
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setTextureFile(picture);
  p->setEmissionRate(s.rate);
  p->setDuration(s.duration);
  p->setAngle(90, 360);
  p->setBlend(pf::BlendFunc::additive());
  p->setStartColor(start, {0, 0, 0, 0});
  p->setEndColor(end, {0, 0, 0, 1});
  p->setStartSize(10, 5);
  p->setEndSize(pf::ParticleEmitter::kSameAsStart, 0);
  p->setGravity({0, -100});
  p->setSpeed(s.speed, s.speedVar);
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setLife(1.0f, 0.5f);
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  p->setPosition(0, 0);
  p->setPosVar({0, 0});
  return p;
}

// Gives 0 to n - 1, since lrand48 is never negative. n must be above zero, or the remainder
// divides by zero.
long randomBelow(long n) {
  return lrand48() % n;
}

}  // namespace

// ---- the show

pf::Scene* ShowTime::scene() {
  return pf::sceneWith<ShowTime>();
}

ShowTime* ShowTime::create() {
  return pf::createWith<ShowTime>();
}

// Stage 5 of chapters 1 to 20 has a picture, and so has stage 1 of chapters 1 and 11. Chapter 11
// stage 1 gives "c11_s1_visible.png", chapter 2 stage 1 the empty text.
std::string ShowTime::pictureFile(int chapter, int stage) {
  if (chapter < 1 || chapter > 20) return {};
  if (stage == 5 || (stage == 1 && (chapter == 1 || chapter == 11)))
    return "c" + std::to_string(chapter) + "_s" + std::to_string(stage) + "_visible.png";
  return {};
}

bool ShowTime::init() {
  if (!Layer::init()) return false;
  AudioEngine* audio = AudioEngine::sharedInstance();
  audio->stopBackgroundMusic();
  audio->playEffect("sound_ending_clear.wav");
  setBackKeyEnabled(true);
  if (TempAd* ad = TempAd::create()) addChild(ad, TempAd::kZOrder);

  SelectedMapData* map = SelectedMapData::sharedInstance();
  std::string file = pictureFile(map->selectedChapter, map->selectedStage);
  // A stage without a picture is only logged; the show still runs and can still be left by a
  // touch.
  if (file.empty()) {
    pf::log("clear show: chapter %d stage %d has no picture", map->selectedChapter, map->selectedStage);
  } else if (pf::Sprite* picture = pf::Sprite::create(file)) {
    picture->setPosition(160, 240);
    addChild(picture, 0);
  }

  touchLabel_ = pf::TrueTypeLabel::create(
      MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_touchTheScreen), RaziDodeData::getFont(), 20);
  // Without the label init fails, which is why the twinkle methods use touchLabel_ unchecked.
  if (!touchLabel_) return false;
  touchLabel_->setPosition(160, 150);
  touchLabel_->setVisible(false);
  addChild(touchLabel_, 0);

  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

void ShowTime::onEnter() {
  Layer::onEnter();
  if (FirecrackerParent* launcher = FirecrackerParent::create()) {
    addChild(launcher, 0);
    launcher->schedule(pf::sel(&FirecrackerParent::acting));
  }
  // Touches are enabled nowhere but in startTwinkle, so until this delay has passed a touch cannot
  // skip the show.
  runAction(pf::Sequence::create(
      {pf::Delay::create(kTouchDelaySeconds), pf::CallMember::create(this, pf::sel(&ShowTime::touchOn))}));
}

void ShowTime::touchOn() {
  startTwinkle();
}

void ShowTime::startTwinkle() {
  blinkCount_ = 0;
  touchLabel_->setVisible(true);
  setTouchEnabled(true);
  schedule(pf::sel(&ShowTime::twinkle));
}

// The text changes at each 30th call, so one full blink, off and on again, takes 60 frames.
void ShowTime::twinkle(float) {
  if (++blinkCount_ % kBlinkFrames == 0) touchLabel_->setVisible(!touchLabel_->isVisible());
}

// Touches go off together with the blinking, so a second touch cannot ask for another scene
// change.
void ShowTime::stopTwinkle() {
  unschedule(pf::sel(&ShowTime::twinkle));
  setTouchEnabled(false);
}

void ShowTime::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool ShowTime::touchBegan(pf::Touch&) {
  stopTwinkle();
  if (pf::Scene* result = EndingScene::scene())
    pf::Director::shared()->replaceScene(result);
  else
    pf::logText("clear show: the result screen could not be made");
  return true;
}

void ShowTime::onBackKey() {
  AlertEngine::sharedInstance()->addDoubleAlert(
      "Exit", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_exitGame), "Ok", "Cancel", kExitDialogTag,
      this, pf::sel(&ShowTime::alertAction));
}

void ShowTime::alertAction(int tag, int button) {
  // Button 0 of the exit dialog ends the app; another button or another tag leaves the show
  // running.
  if (tag == kExitDialogTag && button == 0) pf::Director::shared()->end();
}

// ---- the launcher

FirecrackerParent* FirecrackerParent::create() {
  return pf::createWith<FirecrackerParent>();
}

void FirecrackerParent::acting(float) {
  ++frameCount_;
  if (frameCount_ % kCheckFrames != 0) return;
  // Fireworks are this node's children, so one that has burst still counts as alive until its
  // selfRemove.
  long alive = static_cast<long>(childCount());
  bool launch = alive == 0 || (alive <= 3 ? randomBelow(alive + 1) == 0 : randomBelow(10) == 0);
  if (!launch) return;
  // Reset only on a launch. After a check that launches nothing the count runs on, and the next
  // check comes ten frames later.
  frameCount_ = 0;
  auto* firework = new Firecracker();
  firework->autorelease();
  if (firework->myInit()) addChild(firework);
}

// ---- one firework

bool Firecracker::myInit() {
  // The start lies at x 30 to 289 and y 0 to 279, the speed is 3 to 5 and the deceleration 0.05 to
  // 0.14. With speed 5 and deceleration 0.10 the firework climbs for about 50 frames and some 127
  // points.
  float x = static_cast<float>(30 + randomBelow(260));
  float y = static_cast<float>(randomBelow(280));
  setPosition(x, y);
  speed = static_cast<float>(3 + randomBelow(3));
  deceleration = static_cast<float>(5 + randomBelow(10)) / 100.0f;
  colorType = static_cast<int>(randomBelow(4)) + 1;
  // Must come after the draws, because the trail takes its colours from colorType when it is made.
  startMoving();
  return true;
}

pf::Color4F Firecracker::getColorValue(int, bool start) const {
  // colorType is a public field, so a value outside 1 to 4 falls back to 1 and cannot index past
  // the table.
  int type = colorType >= 1 && colorType <= 4 ? colorType : 1;
  const FireColors& c = kFireColors[type - 1];
  return start ? c.start : c.end;
}

void Firecracker::startMoving() {
  AudioEngine::sharedInstance()->playEffect("sound_firecracker_start.mp3");
  trail = sparks(kTrail, "firecracker_moving_particle.png", getColorValue(colorType, true),
                 getColorValue(colorType, false));
  if (trail) addChild(trail);
  schedule(pf::sel(&Firecracker::moving));
}

void Firecracker::moving(float) {
  if (!(speed < 0)) {
    setPositionY(position().y + speed);
    speed -= deceleration;
    return;
  }
  AudioEngine::sharedInstance()->playEffect("sound_firecracker_final.mp3");
  // The trail was made to emit without end; a duration of 0 stops it at the burst.
  if (trail) trail->setDuration(0);
  // Unscheduled here so that the burst, its sound and the removal are started once only.
  unschedule(pf::sel(&Firecracker::moving));
  // The burst picture, 1 to 4, is drawn apart from the colour type, so shapes and colours mix
  // freely.
  std::string picture = "firecracker_bomb_particle" + std::to_string(randomBelow(4) + 1) + ".png";
  burst = sparks(kBurst, picture, getColorValue(colorType, true), getColorValue(colorType, false));
  if (burst) addChild(burst);
  runAction(pf::Sequence::create({pf::Delay::create(kBurstLifeSeconds),
                                  pf::CallMember::create(this, pf::sel(&Firecracker::selfRemove))}));
}

void Firecracker::selfRemove() {
  // Takes the trail and burst children along.
  removeFromParent(true);
}
