/*
 * Runs one minion from placement to departure by swapping scheduled per-frame methods. setUp takes
 * its looks, speed and life from the chapter and stage, and startMoving schedules moving. A hit
 * that leaves it alive replaces the walk with springCumber, which returns to startMoving through
 * stopSpring. startSelfBomb replaces it with selfBomb, which crashes the ground around cell and
 * later calls selfRemove. The shared mapState grid decides what blocks a step, and the endings go
 * through leave, after which the callers return at once.
 */
#include "enemies/sub_cumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/attack_core.h"
#include "enemies/cumber_stamps.h"
#include "enemies/emotion.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "platform/scene/texture.h"
#include "play/balance_data.h"
#include "play/field_view.h"
#include "play/game_data.h"
#include "play/missile_damage_data.h"

namespace {

// One correction is enough, as callers turn by at most 90 degrees from a heading in 0..360: 300 +
// 90 gives 30. 360 itself is kept.
int wrapHeading(int h) {
  if (h < 0) return h + 360;
  if (h > 360) return h - 360;
  return h;
}

constexpr float kSpringSpeed = 1.8f;
constexpr int kSpringLastFrame = 29;

}  // namespace

SubCumber* SubCumber::create() {
  return pf::made<SubCumber>([](SubCumber& s) { return s.myInit(); });
}

SubCumber* SubCumber::create(IntPoint c) {
  return pf::made<SubCumber>([&](SubCumber& s) { return s.myInit(c); });
}

SubCumber::~SubCumber() {
  // The bubble outlives this destructor for a moment (children go with the base): cut its link.
  if (emotion) emotion->forgetOwner();
  // The placement dialog has this minion as its target, so the link must go before the object
  // does.
  AlertEngine::sharedInstance()->removeTarget(this);
}

bool SubCumber::setUp() {
  gameData = GameData::sharedGameData();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  int chapter = map->selectedChapter, stage = map->selectedStage, k = (chapter - 1) % 10;
  emotion = nullptr;
  slowed = shielded = isBombing = isGameover = false;
  mainCumberState = 0;
  life = static_cast<int>(BalanceData::sharedInstance()->getMaxBossLife(chapter, stage) / 10);
  static constexpr float kSpeeds[5] = {0.7f, 0.8f, 0.9f, 1.0f, 1.1f};
  // Two neighbouring chapters share a speed and the table repeats every ten: chapters 3 and 14
  // both reach index 1, 0.8.
  speed = kSpeeds[k / 2];
  RaziDodeData* razi = RaziDodeData::sharedInstance();
  bool second = razi->subCumberToggle;
  // The toggle lives in the shared data, so minions created in turn alternate between the
  // chapter's own type and the second type.
  razi->subCumberToggle = !second;
  type = second ? BalanceData::sharedInstance()->getSecondSubCumberType(chapter, stage) : chapter;
  static constexpr int kKinds[10] = {1, 1, 2, 2, 3, 3, 3, 3, 2, 2};
  // The double remainder keeps the index in 0..9 even for a type below 1: type 0 gives -1, then 9.
  kind = kKinds[((type - 1) % 10 + 10) % 10];
  char name[64];
  if (chapter % 10 == 1 && stage == 1) {
    std::snprintf(name, sizeof name, "chapter%d_1_monster.png", chapter);
    kind = 0;
  } else {
    std::snprintf(name, sizeof name, "chapter%d_monster.png", type);
  }
  body = pf::Sprite::create(name);
  if (body) addChild(body);
  return true;
}

// The given cell is taken as it is; unlike the random placement, nothing checks that it is empty.
bool SubCumber::myInit(IntPoint c) {
  if (!setUp()) return false;
  cell = c;
  setPosition(field::pointOf(field::Cell(c)));
  return true;
}

// Draws random cells until one is empty. After kPlacementMisses misses in a row it sweeps the
// whole field to learn whether drawing on can succeed.
bool SubCumber::myInit() {
  if (!setUp()) return false;
  for (int misses = 0;;) {
    IntPoint c(static_cast<int>(lrand48() % 160) + 1, static_cast<int>(lrand48() % 215) + 1);
    if (gameData->mapState[c.x][c.y] == mapEmpty) {
      cell = c;
      setPosition(field::pointOf(field::Cell(c)));
      return true;
    }
    if (++misses == kPlacementMisses && !dialogShown_) {
      dialogShown_ = true;
      AlertEngine::sharedInstance()->addSingleAlert("error", "subcumber init infinity loop", "ok", 1, this,
                                                    pf::sel(&SubCumber::alertAction));
    }
    // A field without empty ground would hold the draws for ever: give up after a full sweep.
    if (misses >= kPlacementMisses) {
      for (int x = 1; x <= 160; ++x)
        for (int y = 1; y <= 215; ++y)
          if (gameData->mapState[x][y] == mapEmpty) {
            // One empty cell is enough to go on drawing: the count restarts and x = 161 ends the
            // outer loop too. Otherwise misses stays at its limit and placement fails.
            misses = 0;
            x = 161;
            break;
          }
      if (misses != 0) return false;
    }
  }
}

// Unit vector from the tangent, which repeats every 180 degrees, so headings 91 to 269 take both
// signs reversed. For 120, t is -1.73, (x, y) is (-1, 1.73) and n is 2, giving (-0.5, 0.87).
pf::Point SubCumber::direction(int h) {
  double t = std::tan(h * std::numbers::pi / 180.0);
  double x = h >= 91 && h <= 269 ? -1 : 1, y = h >= 91 && h <= 269 ? -t : t;
  double n = std::hypot(x, y);
  return {static_cast<float>(x / n), static_cast<float>(y / n)};
}

void SubCumber::setFacing(bool asDrawn) {
  if (body) body->setFlipX(!asDrawn);
}

void SubCumber::bounce() {
  heading = wrapHeading(heading + (lrand48() % 2 == 0 ? 90 : -90));
}

void SubCumber::startMoving() {
  if (isGameover || gameData->isPlayOver) return;
  mainCumberState = 1;
  heading = static_cast<int>(lrand48() % 360);
  schedule(pf::sel(&SubCumber::moving));
}

void SubCumber::stopMoving() {
  unschedule(pf::sel(&SubCumber::moving));
  mainCumberState = 0;
}

void SubCumber::leave() {
  // Holds the minion until this method ends, as the calls below may let go of the last other
  // reference.
  pf::Ref<SubCumber> keep(this);
  gameData->communication("CP_removeSubCumber", this);
  removeFromParent(true);
}

void SubCumber::moving(float) {
  int(*grid)[field::kGridHeight] = gameData->mapState;
  int x = cell.x, y = cell.y;
  if (grid[x][y] != 0 && grid[x - 1][y] != 0 && grid[x + 1][y] != 0 && grid[x][y - 1] != 0 &&
      grid[x][y + 1] != 0) {
    stopMoving();
    AudioEngine::sharedInstance()->playEffect("sound_zeph_basic_missile_shoot.mp3");
    gameData->communication("MP_createZephMissile", kind, 4, 1.2f);
    leave();
    return;
  }
  bool emotionAllowed = true;
  pf::Point here = position();
  // Each try turns the kept heading by -10 to 10 degrees, so refused tries gradually search for a
  // way out within the same frame.
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    heading =
        wrapHeading(heading + static_cast<int>(lrand48() % 5 - 2) * static_cast<int>(lrand48() % 5 + 1));
    float s = slowed ? speed / 2 : speed;
    pf::Point next = here + direction(heading) * s;
    if (next.x < 0 || next.x > 320 || next.y < 0 || next.y > 430) {
      bounce();
      continue;
    }
    IntPoint c = field::cellOf(next).intPoint();
    if (!field::inPlayArea(c.x, c.y)) continue;
    int v = grid[c.x][c.y];
    if (v == mapNewLine) {
      if (c == gameData->getZephPoint()) {
        stopMoving();
        pf::Callback<int> fun;
        // After a joy bubble in this frame the callback stays empty, so the kill does not replace
        // that bubble.
        if (emotionAllowed) fun = {this, pf::sel(&SubCumber::showEmotion)};
        enemy::killCursor(enemy::KillStyle::contact, fun);
        return;
      }
      if (emotionAllowed) showEmotion(kEmotionJoy);
      gameData->communication("SW_createSW", c, this, pf::sel(&SubCumber::showEmotion));
      // Only the bubble is limited to the first touch; a later try that meets the line again still
      // sends its own shock wave.
      emotionAllowed = false;
      continue;
    }
    if (field::isHeld(v)) {
      bounce();
      continue;
    }
    if (v != mapEmpty) continue;
    setFacing(heading >= 91 && heading <= 270);
    cell = c;
    setPosition(next);
    return;
  }
  // No try found a free step, so the minion leaves without giving the player a volley.
  stopMoving();
  leave();
}

// ---- hits

void SubCumber::loseSheild() {
  shielded = false;
  if (shieldSprite) shieldSprite->removeFromParent(true);
  shieldSprite = nullptr;
}

// Defuses a running bomb first, then takes the life. shielded is not tested here, so the choice
// between this and loseSheild is the caller's.
void SubCumber::decreaseLife(float damage, float angle) {
  if (isBombing) {
    unschedule(pf::sel(&SubCumber::selfBomb));
    if (body) body->setColor({255, 255, 255});
    isBombing = false;
  }
  // Truncation favours the attacker: life 10 less 2.5 becomes 7, and life 1 less 0.5 becomes 0,
  // which kills.
  life = static_cast<int>(
      std::trunc(static_cast<float>(life) - MissileDamageData::getCorrelationDamage(damage, kind)));
  if (life <= 0) {
    stopMoving();
    leave();
    return;
  }
  startSpringCumber(angle);
}

void SubCumber::startSpringCumber(float angle) {
  stopMoving();
  if (body) body->setColor({255, 255, 255});
  // A second hit during a knock-back restarts it with a full frame count and speed.
  unschedule(pf::sel(&SubCumber::springCumber));
  if (body) body->setColor({255, 0, 0});
  springFrames = 0;
  springAngle = angle;
  // The walk shows the picture unflipped when heading left; here it is unflipped when thrown
  // right, so the minion faces against its flight.
  setFacing(angle > -90 && angle <= 90);
  springSpeed = kSpringSpeed;
  schedule(pf::sel(&SubCumber::springCumber));
}

void SubCumber::stopSpring() {
  if (body) body->setColor({255, 255, 255});
  unschedule(pf::sel(&SubCumber::springCumber));
  startMoving();  // refused in game over
}

void SubCumber::springCumber(float) {
  springFrames += 1;
  double r = springAngle * std::numbers::pi / 180.0;
  pf::Point here = position();
  pf::Point next = here + pf::Point{static_cast<float>(std::cos(r) * springSpeed),
                                    static_cast<float>(std::sin(r) * springSpeed)};
  // The halfway cell is tested as well, to catch ground the step would merely pass over. A blocked
  // step is not taken and ends the spring.
  field::Cell c = field::roundedCellOf(next), mid = field::roundedCellOf((here + next) / 2);
  field::View grid = field::View::shared();
  bool blocked = next.x < 0 || next.x > 320 || next.y < 0 || next.y > 430 || !field::inPlayArea(c) ||
                 !field::inPlayArea(mid) || grid.at(c) != mapEmpty || grid.at(mid) != mapEmpty;
  if (blocked) {
    stopSpring();
    return;
  }
  setPosition(next);
  // The speed passes zero after 18 steps, so an unblocked minion flies out 17.1 points and then
  // swings back 6.6, ending 10.5 from its start.
  springSpeed -= 0.1;
  if (springFrames > kSpringLastFrame) stopSpring();
}

// ---- self-bomb

void SubCumber::startSelfBomb() {
  if (isBombing) return;
  stopMoving();
  selfBombFrames = 0;
  isBombing = true;
  schedule(pf::sel(&SubCumber::selfBomb));
}

void SubCumber::selfBomb(float) {
  selfBombFrames += 1;
  if (body) {
    pf::Color3B c = body->color();
    // From white, 60 frames of 3 bring green and blue from 255 down to 75 while red stays.
    body->setColor({c.r, static_cast<uint8_t>(c.g - 3), static_cast<uint8_t>(c.b - 3)});
  }
  if (selfBombFrames < kBombFrames) return;
  unschedule(pf::sel(&SubCumber::selfBomb));
  isBombing = false;
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(50);
  p->setTextureFile("tickingTime_bomb.png");
  p->setBlend(pf::BlendFunc::additive());
  p->setDuration(0.2f);
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setGravity({0, 0});
  // 250 a second for 0.2 s makes 50 particles, the number given to create.
  p->setEmissionRate(250);
  p->setAngle(90, 360);
  p->setSpeed(170, 60);
  p->setLife(0.2f, 0);
  p->setStartSize(20, 10);
  p->setEndSize(40, 10);
  p->setStartColor({0.87f, 0.81f, 0.12f, 1}, {0, 0, 0, 0});
  p->setEndColor({0.68f, 0.16f, 0, 1}, {0, 0, 0, 0});
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  p->setRadialAccel(0, 0);
  p->setTangentialAccel(0, 0);
  p->setPosition({0, 0});
  addChild(p);
  bool broke = false;
  enemy::forEachDiscCell(enemy::kSelfBombDisc, cell, [&](IntPoint c) {
    // crashCell stands left of the || on purpose: the other way round, the first broken cell would
    // stop the remaining cells from being crashed.
    broke = enemy::crashCell(c, enemy::kMinionCrash).broke || broke;
  });
  // The reveal rectangles and the share follow the lost ground, as after any crash.
  if (broke) gameData->communication("MS_resetRects");
  // The burst is a child of the minion and lasts up to 0.4 s (0.2 s emitting, 0.2 s of life), so
  // the minion has to outlast it.
  runAction(pf::Sequence::create(
      {pf::Delay::create(0.5f), pf::CallMember::create(this, pf::sel(&SubCumber::selfRemove))}));
}

void SubCumber::selfRemove() {
  stopMoving();
  leave();
}

// Crashes one cell and drops the result; unlike selfBomb, it sends no "MS_resetRects".
void SubCumber::crashMapForIntPoint(IntPoint c) {
  enemy::crashCell(c, enemy::kMinionCrash);
}

// A spring under way still runs out, but its closing startMoving is refused because the flag is
// set.
void SubCumber::setGameover() {
  isGameover = true;
  stopMoving();
}

// ---- bubbles

void SubCumber::showEmotion(int t) {
  if (emotion) {
    Emotion* old = emotion;
    // The link is cut first, so a late nullmEmotion from the old bubble cannot clear the pointer
    // to the new one.
    old->forgetOwner();
    emotion = nullptr;
    old->removeFromParent(true);
  }
  Emotion* e = Emotion::create(t, this, pf::sel(&SubCumber::nullmEmotion));
  if (!e) return;
  e->setPosition(20, 15);
  addChild(e);
  emotion = e;
}

void SubCumber::nullmEmotion() {
  emotion = nullptr;
}
