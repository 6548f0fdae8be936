/*
 * Runs three thrown hazards as nodes that count their own frames. A pattern reads the cursor's
 * point once, at the throw, and its children then run on their own `myAction` clocks. The oil and
 * poison patterns ask for their own removal as soon as the drop is added, while the prison pattern
 * keeps a count of its own to spawn its rings. The poison drop adds its cells to the pattern and
 * not to itself, so that they outlast it.
 */
#include "enemies/hazard_patterns.h"

#include <cmath>
#include <cstdio>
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

constexpr const char* kThrowSound = "sound_throw_obj_shot.mp3";
constexpr float kPillarReach = 10;

void play(const char* sound) {
  AudioEngine::sharedInstance()->playEffect(sound);
}

// Keeps the low eight bits, so a value outside 0 to 255 wraps instead of stopping at the end: 256
// gives 0 and -1 gives 255.
uint8_t byte(int v) {
  return static_cast<uint8_t>(v & 0xff);
}

}  // namespace

// ---- 21, oil

BlindDrop* BlindDrop::create(pf::Point from, pf::Point to) {
  return pf::made<BlindDrop>([&](BlindDrop& d) {
    d.setPosition(from);
    // 0.05 goes with `flyFrames` = 20: from (100, 100) to (200, 140) a step is (5, 2) and the
    // twentieth lands on the target. Change both together.
    d.flyVector = (to - from) * 0.05f;
    d.dropSprite = pf::Sprite::create("blind_drop.png");
    if (d.dropSprite) d.addChild(d.dropSprite);
    play(kThrowSound);
    d.schedule(pf::sel(&BlindDrop::myAction));
    return true;
  });
}

void BlindDrop::myAction(float) {
  int c = ++dropCount;
  if (c <= flyFrames) {
    setPosition(position() + flyVector);
    if (c == flyFrames) {
      char name[32];
      std::snprintf(name, sizeof name, "blind_oil%d.png", static_cast<int>(lrand48() % 3) + 1);
      oilSprite = pf::Sprite::create(name);
      if (oilSprite) {
        oilSprite->setScale(0.2f);
        addChild(oilSprite);
        oilSprite->runAction(pf::ScaleTo::create(0.3f, 1.0f));
      }
      if (dropSprite) removeChild(dropSprite, true);
      dropSprite = nullptr;
    }
  } else if (c > flyFrames + stayFrames / 2 && oilSprite && c < flyFrames + stayFrames) {
    // Runs in frames 171 to 319, so 149 steps take an opacity of 255 down to 106; the splat is
    // then removed outright in frame 320.
    oilSprite->setOpacity(byte(oilSprite->opacity() - 1));
  }
  if (c >= flyFrames + stayFrames) {
    unschedule(pf::sel(&BlindDrop::myAction));
    if (oilSprite) removeChild(oilSprite, true);
    oilSprite = nullptr;
    removeFromParent(true);
  }
}

AP_Missile21* AP_Missile21::create(pf::Point from) {
  return pf::made<AP_Missile21>([&](AP_Missile21& p) {
    if (BlindDrop* d = BlindDrop::create(from, enemy::cursorPoint())) p.addChild(d);
    p.startSelfRemove();
    return true;
  });
}

// ---- 22, poison

PoisonLine* PoisonLine::create(IntPoint cell) {
  return pf::made<PoisonLine>([&](PoisonLine& l) {
    if (!l.initWithFile("poison_line.png")) return false;
    l.poisonCell = cell;
    l.setPosition(field::pointOf(field::Cell(cell)));
    l.setColor({0, 66, 75});
    return true;
  });
}

void PoisonLine::myAction(float) {
  ++poisonCount;
  pf::Color3B c = color();
  auto flicker = [](uint8_t v) { return byte(v + static_cast<int>(lrand48() % 3) - 1); };
  c.r = flicker(c.r);
  c.g = flicker(c.g);
  c.b = flicker(c.b);
  setColor(c);
  field::View grid = field::View::shared();
  int x = poisonCell.x, y = poisonCell.y;
  // Only the four side neighbours count, so empty ground touching a corner does not keep the cell
  // alive. A closed-in cell skips the cursor test below and goes without a kill.
  bool closedIn = grid.at(x, y + 1) != mapEmpty && grid.at(x - 1, y) != mapEmpty &&
                  grid.at(x + 1, y) != mapEmpty && grid.at(x, y - 1) != mapEmpty;
  bool done = closedIn;
  if (!done && GameData::sharedGameData()->getZephPoint() == poisonCell) {
    enemy::killCursor(enemy::KillStyle::attackObject);
    done = true;
  }
  if (done || poisonCount >= 300) {
    unschedule(pf::sel(&PoisonLine::myAction));
    removeFromParent(true);
  }
}

PoisonDrop* PoisonDrop::create(pf::Point from, pf::Point to) {
  return pf::made<PoisonDrop>([&](PoisonDrop& d) {
    d.setPosition(from);
    d.flyVector = (to - from) * (1.0f / 120.0f);
    d.dropSprite = pf::Sprite::create("blind_drop.png");
    if (d.dropSprite) d.addChild(d.dropSprite);
    play(kThrowSound);
    d.schedule(pf::sel(&PoisonDrop::myAction));
    return true;
  });
}

void PoisonDrop::myAction(float) {
  int c = ++dropCount;
  if (c <= flyFrames) setPosition(position() + flyVector);
  // Frame 120 gets past both tests: it takes the last step above and then lands. The unschedule
  // below makes the landing happen once.
  if (c < flyFrames) return;
  unschedule(pf::sel(&PoisonDrop::myAction));
  play("sound_threecusion_bomb.mp3");
  initParticle();
  field::Cell land = field::cellOf(position());
  GameData* g = GameData::sharedGameData();
  // The cells hang on the pattern because the drop removes itself a second later and would take
  // its own children along.
  pf::Node* pattern = parent();
  for (int dx = -10; dx <= 10; ++dx)
    for (int dy = -10; dy <= 10; ++dy) {
      int x = land.x + dx, y = land.y + dy;
      // The area is a square of 21 by 21 cells, corners included. The bounds test must come first,
      // since it guards the `mapState` index.
      if (!field::inPlayArea(x, y) || g->mapState[x][y] != mapHeldLine) continue;
      PoisonLine* l = PoisonLine::create(IntPoint(x, y));
      if (!l || !pattern) continue;
      pattern->addChild(l);
      l->poisonCount = 0;
      l->schedule(pf::sel(&PoisonLine::myAction));
    }
  if (dropSprite) removeChild(dropSprite, true);
  dropSprite = nullptr;
  // The burst emits for 0.2 s and its particles live 0.2 s, so it is over well before the drop
  // goes.
  scheduleOnce(pf::sel(&PoisonDrop::selfRemove), 1.0f);
}

void PoisonDrop::initParticle() {
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(50);
  p->setTextureFile("tickingTime_bomb.png");
  p->setEmissionRate(250);
  p->setDuration(0.2f);
  p->setAngle(90, 360);
  p->setBlend(pf::BlendFunc::additive());
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setGravity({0, 0});
  p->setSpeed(170, 60);
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setLife(0.2f, 0);
  p->setStartSize(20, 10);
  p->setEndSize(40, 10);
  p->setStartColor({0, 0.25f, 0.3f, 1}, {0, 0, 0, 0});
  p->setEndColor({0, 0, 0, 1}, {0, 0, 0, 0});
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  p->setPosition({0, 0});
  p->setPosVar({0, 0});
  addChild(p);
}

void PoisonDrop::selfRemove(float) {
  removeFromParent(true);
}

AP_Missile22* AP_Missile22::create(pf::Point from) {
  return pf::made<AP_Missile22>([&](AP_Missile22& p) {
    if (PoisonDrop* d = PoisonDrop::create(from, enemy::cursorPoint())) p.addChild(d);
    p.startSelfRemove();
    return true;
  });
}

// ---- 28, prison

PrisonObject* PrisonObject::create(int type) {
  return pf::made<PrisonObject>([&](PrisonObject& o) {
    if (!o.initWithFile(type == 1 ? "prison_fire.png" : "prison_thorn.png")) return false;
    o.setOpacity(0);
    o.schedule(pf::sel(&PrisonObject::myAction));
    return true;
  });
}

void PrisonObject::myAction(float) {
  int c = ++prisonObjectCount;
  // Tested from the first frame to the last, so a pillar kills while it is still almost
  // transparent. Its creator must set the position before the first call.
  if (pf::distance(enemy::cursorPoint(), position()) < kPillarReach)
    enemy::killCursor(enemy::KillStyle::attackObject);  // once per play
  // Both ramps move by 5 a frame and meet full opacity exactly: frame 51 gives 255, frame 249
  // gives 5 * 51 = 255, and frame 300 gives 0.
  if (c < 52)
    setOpacity(byte(5 * c));
  else if (c >= lifeFrames - 51)
    setOpacity(byte(5 * (lifeFrames - c)));
  if (c >= lifeFrames) {
    unschedule(pf::sel(&PrisonObject::myAction));
    removeFromParent(true);
  }
}

AP_Missile28* AP_Missile28::create(pf::Point, int type, int radius, int value) {
  return pf::made<AP_Missile28>([&](AP_Missile28& p) {
    if (value < 4) return false;  // no spawn interval below four pillars a turn
    p.prisonCentre = enemy::cursorPoint();
    p.prisonType = type;
    p.prisonRadius = radius;
    p.prisonValue = value;
    p.spawnAngle = static_cast<float>(lrand48() % 360 - 180);
    // The rings share out the 90 degrees between two arms. With `value` 20 the step is 90 / 5 = 18
    // degrees and the interval 60 / 5 = 12 frames, so five rings of four pillars come at frames
    // 12, 24, 36, 48 and 60.
    p.angleStep = 90.0f / (static_cast<float>(value) * 0.25f);
    p.spawnInterval = 60 / (value / 4);
    p.schedule(pf::sel(&AP_Missile28::myAction));
    return true;
  });
}

void AP_Missile28::myAction(float) {
  int c = ++prisonCount;
  if (c <= 60 && c % spawnInterval == 0) {
    for (int i = 0; i < 4; ++i) {
      float a = spawnAngle + 90.0f * static_cast<float>(i);
      if (a > 180) a -= 360;
      if (a < -180) a += 360;
      float r = a * std::numbers::pi_v<float> / 180.0f;
      PrisonObject* o = PrisonObject::create(prisonType);
      if (!o) continue;
      o->setPosition(prisonCentre + pf::Point(std::cos(r), std::sin(r)) * static_cast<float>(prisonRadius));
      addChild(o);
    }
    spawnAngle += angleStep;
  }
  // First true in frame 360: a ring can come as late as frame 60 and its pillars last 300 frames.
  if (c - 59 > prisonFrames) stopMyAction();
}

void AP_Missile28::stopMyAction() {
  finish(pf::sel(&AP_Missile28::myAction), {});
}
