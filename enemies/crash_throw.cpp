/*
 * Flies thrown blocks and steers a delayed beam, both breaking cells through
 * crashMapForIntPoint(). The throwing patterns add their objects as children, start their
 * schedules and finish inside create(), so the objects carry the attack on alone. The beam pattern
 * works as a queue: cursor positions go in at the back, and after the delay they come out at the
 * front to move marker and beam together. A kill stops neither a thrown object nor the beam,
 * because their zephDie() is empty and their lineDie() only shows where the line died.
 */
#include "enemies/crash_throw.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/audio_engine.h"
#include "enemies/attack_core.h"
#include "platform/scene/made.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

constexpr const char* kThrowSound = "sound_throw_obj_shot.mp3";

pf::Point bossPoint() {
  return field::pointOf(field::Cell(GameData::sharedGameData()->getMainCumberPoint()));
}

}  // namespace

// ---- thrown objects

ThrowObject* ThrowObject::create(pf::Point start, int type, float angle, IntSize size) {
  return pf::made<ThrowObject>([&](ThrowObject& t) { return t.myInit(start, type, angle, size); });
}

bool ThrowObject::myInit(pf::Point start, int type, float angle, IntSize size) {
  myGD = GameData::sharedGameData();
  setPosition(start);
  throwType = type;
  // From -5 to +5 degrees a frame; a draw of 0 gives an object that flies without turning.
  spin = static_cast<int>(lrand48() % 11) - 5;
  crashSize = size;
  std::string file;
  if (type == 1) {
    char name[40];
    std::snprintf(name, sizeof name, "chapter1_throw_%d.png", static_cast<int>(lrand48() % 2) + 1);
    file = name;
  } else if (type == 11) {
    file = "chapter1_multiThrow_1.png";
  }
  // A type other than 1 or 11 leaves the name empty: the object then has no picture but still
  // flies and breaks cells.
  if (!file.empty()) {
    throwImg = pf::Sprite::create(file);
    if (throwImg) addChild(throwImg);
  }
  velocity = enemy::heading(angle) * 2.0f;
  lastCrashPosition = start;
  return true;
}

void ThrowObject::myAction(float) {
  if (throwImg) throwImg->setRotation(throwImg->rotation() + static_cast<float>(spin));
  pf::Point p = position() + velocity;
  setPosition(p);
  // The test is strict: a 10 x 10 block thrown at angle 0 breaks nothing at 10 points and makes
  // its first break at 12, on frame 6.
  if (std::abs(p.x - lastCrashPosition.x) > static_cast<float>(crashSize.width) ||
      std::abs(p.y - lastCrashPosition.y) > static_cast<float>(crashSize.height)) {
    lastCrashPosition = p;
    // Points become cells two points wide, then half the block is taken off. For p.x = 101 and
    // width 10 this is 51 - 5 = 46, so columns 46..55: an even block reaches one cell further on
    // the low side.
    int x0 = static_cast<int>((p.x - 1) * 0.5f + 1 - static_cast<float>(crashSize.width / 2));
    int y0 = static_cast<int>((p.y - 1) * 0.5f + 1 - static_cast<float>(crashSize.height / 2));
    for (int j = 0; j < crashSize.height; ++j)
      for (int i = 0; i < crashSize.width; ++i) crashMapForIntPoint(IntPoint(x0 + i, y0 + j));
  }
  if (p.x < -30 || p.x > 350 || p.y < -30 || p.y > 460) {
    unschedule(pf::sel(&ThrowObject::myAction));
    removeFromParent(true);
  }
}

AP_Missile11* AP_Missile11::create(pf::Point start, IntSize size) {
  return pf::made<AP_Missile11>([&](AP_Missile11& p) {
    p.myGD = GameData::sharedGameData();
    p.beginCrash();
    // The launch has to come before the stop, since the finished pattern lives on only for the
    // objects it holds.
    p.launch(start, 1, enemy::aimWithJitter(start, enemy::cursorPoint()), size);
    p.stopMyAction();
    return true;
  });
}

void AP_Missile11::launch(pf::Point start, int type, float angle, IntSize size) {
  ThrowObject* t = ThrowObject::create(start, type, angle, size);
  if (!t) return;
  addChild(t);
  AudioEngine::sharedInstance()->playEffect(kThrowSound);
  t->lastCrashPosition = t->position();
  // ThrowObject::create() schedules nothing, so the object stands still until this call.
  t->schedule(pf::sel(&ThrowObject::myAction));
}

void AP_Missile11::stopMyAction() {
  // The selector is empty because this pattern has no scheduled step of its own to end.
  finish({}, {.ingSlot = true});
}

AP_Missile14* AP_Missile14::create(pf::Point start, IntSize size, int count) {
  return pf::made<AP_Missile14>([&](AP_Missile14& p) {
    p.myGD = GameData::sharedGameData();
    p.beginCrash();
    float base = enemy::aimWithJitter(start, enemy::cursorPoint());
    for (int i = 0; i < count; ++i) {
      // Each object draws its own offset of -30..+30 from the one shared aim, so the fan is uneven
      // and two objects may fly alike. An angle of 170 + 25 = 195 is brought back to -165.
      float a = base + static_cast<float>(lrand48() % 61 - 30);
      if (a >= 180)
        a -= 360;
      else if (a < -180)
        a += 360;
      p.launch(start, 11, a, size);
    }
    p.stopMyAction();
    return true;
  });
}

// ---- satellite beam

SatelliteBeam* SatelliteBeam::create(pf::Point position, int type) {
  return pf::made<SatelliteBeam>([&](SatelliteBeam& b) { return b.myInit(position, type); });
}

bool SatelliteBeam::myInit(pf::Point position, int type) {
  setPosition(position);
  beamType = type;
  char name[40];
  std::snprintf(name, sizeof name, "satelliteBeam_main%d.png", type);
  mainImg = pf::Sprite::create(name);
  if (mainImg) {
    // The anchor sits close to the lower edge, so the picture stands up from the beam's position.
    mainImg->setAnchor({0.5f, 0.036f});
    addChild(mainImg);
  }
  std::snprintf(name, sizeof name, "satelliteBeam_wave%d.png", type);
  static constexpr pf::Point kWave[] = {{0, 0}, {80, 0}, {160, 0}};
  waveImg = enemy::animatedStrip(name, 80, 40, kWave, 0.1f);
  if (waveImg) addChild(waveImg);
  schedule(pf::sel(&SatelliteBeam::fallingStar));
  return true;
}

// Creating the beam breaks nothing; the cells go only when it is moved here. The ellipse reaches
// 20 cells to each side on its centre row and 6 on the rows 10 above and below.
void SatelliteBeam::beamSetPosition(pf::Point p) {
  setPosition(p);
  field::Cell c = field::cellOf(p);
  enemy::forEachCell(enemy::kBeamEllipse, IntPoint(c.x, c.y),
                     [&](IntPoint cell) { crashMapForIntPoint(cell); });
}

void SatelliteBeam::fallingStar(float) {
  // About every second frame drops a star.
  if (lrand48() % 2 == 0) return;
  if (SB_FallStar* s = SB_FallStar::create(beamType)) {
    addChild(s);
    s->schedule(pf::sel(&SB_FallStar::falling));
  }
}

SB_FallStar* SB_FallStar::create(int type) {
  return pf::made<SB_FallStar>([&](SB_FallStar& s) { return s.myInit(type); });
}

bool SB_FallStar::myInit(int type) {
  char name[40];
  std::snprintf(name, sizeof name, "satelliteBeam_star%d.png", type);
  starImg = pf::Sprite::create(name);
  if (starImg) addChild(starImg);
  spin = static_cast<int>(lrand48() % 5) - 2;
  fallSpeed = static_cast<float>(lrand48() % 3 + 2);
  fallAcceleration = 0.098f;
  // Relative to the beam, so the stars travel with it. At the lowest starting speed, 2, the 450
  // points take 78 frames.
  setPosition(static_cast<float>(lrand48() % 51 - 25), 450);
  return true;
}

void SB_FallStar::falling(float) {
  setRotation(rotation() + static_cast<float>(spin));
  setPositionY(position().y - fallSpeed);
  fallSpeed += fallAcceleration;
  if (position().y < 0) {
    unschedule(pf::sel(&SB_FallStar::falling));
    removeFromParent(true);
  }
}

AP_Missile12* AP_Missile12::create() {
  return pf::made<AP_Missile12>([](AP_Missile12& p) { return p.myInit(); });
}

bool AP_Missile12::myInit() {
  myGD = GameData::sharedGameData();
  myGD->communication("CP_stopMovingMainCumber");
  beamType = static_cast<int>(lrand48() % 2) + 1;
  delayFrames = 120;
  beamFrames = 180;
  frameCount = 0;
  beginCrash();
  static constexpr pf::Point kWifi[] = {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {120, 0}};
  wifiImg = enemy::animatedStrip("satelliteBeam_wifi.png", 30, 22, kWifi, 0.2f);
  if (wifiImg) {
    wifiImg->setPosition(bossPoint() + pf::Point{0, 40});
    addChild(wifiImg);
  }
  targetingImg = pf::Sprite::create("satelliteBeam_targeting.png");
  if (targetingImg) {
    targetingImg->setScale(2.7f);
    targetingImg->setPosition(enemy::cursorPoint());
    addChild(targetingImg);
  }
  schedule(pf::sel(&AP_Missile12::myAction));
  return true;
}

void AP_Missile12::moveTo(pf::Point p) {
  if (targetingImg) targetingImg->setPosition(p);
  if (beam) beam->beamSetPosition(p);
}

void AP_Missile12::myAction(float) {
  int n = tick();
  if (targetingImg) targetingImg->setRotation(targetingImg->rotation() + 2);
  if (n <= delayFrames) {
    // Shrinks from 2.7 to 0.7 in 120 steps. The literal repeats delayFrames and has to change with
    // it. The marker keeps its place in this phase and is first moved on frame 121.
    if (targetingImg) targetingImg->setScale(targetingImg->scaleX() - 2.0f / 120);
    trail.push_back(enemy::cursorPoint());
    if (n == delayFrames) {
      beam = SatelliteBeam::create(trail.front(), beamType);
      if (beam) addChild(beam);
    }
  } else if (n <= delayFrames + beamFrames) {
    // One position leaves and one enters, which holds the queue at 120: frame 121 visits the
    // cursor's place of frame 1, frame 300 that of frame 180.
    pf::Point p = trail.front();
    trail.pop_front();
    moveTo(p);
    trail.push_back(enemy::cursorPoint());
    if (n == delayFrames + beamFrames && wifiImg) {
      wifiImg->removeFromParent(true);
      wifiImg = nullptr;
    }
  } else if (trail.empty()) {
    stopMyAction();
  } else {
    // Nothing is added any more, so frames 301..420 use up the 120 positions left.
    pf::Point p = trail.front();
    trail.pop_front();
    moveTo(p);
  }
}

void AP_Missile12::stopMyAction() {
  // When finish() returns false the children are left alone. The stars hang on the beam and go
  // with it.
  if (!finish(pf::sel(&AP_Missile12::myAction), {.ingSlot = true, .resumesBoss = true})) return;
  auto drop = [](auto*& n) {
    if (n) n->removeFromParent(true);
    n = nullptr;
  };
  drop(beam);
  drop(targetingImg);
  drop(wifiImg);
}
