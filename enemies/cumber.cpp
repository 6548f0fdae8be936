/*
 * Drives the boss over the cell grid in modes that take turns: moving() walks, bounces, meets the
 * line and starts attacks, springCumber() knocks the boss back, and a chain of timed actions
 * teleports it. A mode that takes over from walking has moving() stopped first, and the knock-back
 * and the teleport end in startMoving(), which draws a fresh heading unless the game is over. The
 * boss's cell is shared through gameData->mainCumberPoint, so a walking step writes it together
 * with the position.
 */
#include "enemies/cumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/selected_map_data.h"
#include "enemies/attack_core.h"
#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "play/balance_data.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

// Corrects by a single turn, which is enough for the changes made here, at most 90 degrees. 360
// itself is kept, so headings run 0..360.
int wrapHeading(int h) {
  if (h < 0) return h + 360;
  if (h > 360) return h - 360;
  return h;
}

pf::Sprite* pictureOf(const char* format, int chapter) {
  char name[64];
  std::snprintf(name, sizeof name, format, chapter);
  return pf::Sprite::create(name);
}

}  // namespace

MainCumber* MainCumber::create() {
  return pf::made<MainCumber>([](MainCumber& m) { return m.myInit(); });
}

MainCumber::~MainCumber() {
  // The placement alert holds this boss as its target and must not call it once it is gone.
  AlertEngine::sharedInstance()->removeTarget(this);
}

bool MainCumber::myInit() {
  gameData = GameData::sharedGameData();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  int chapter = map->selectedChapter, stage = map->selectedStage, k = (chapter - 1) % 10;
  shownEmotion = bumpCount = ticks = mainCumberState = 0;
  isSilenced = isCasting = isMovingShoot = slowed = shielded = isGameover = isFury = isTicking = false;
  static constexpr float kSpeeds[5] = {1.5f, 1.6f, 1.7f, 1.8f, 1.9f};
  // k runs 0..9 over each ten chapters, so k / 2 stays within the table. Chapter 7 has k = 6:
  // speed 1.8 and an anger threshold of 6 bumps.
  speed = kSpeeds[k / 2];
  attackRate = BalanceData::sharedInstance()->getAttackRate(chapter, stage);
  canAttack = chapter > 1;
  angerThreshold = 12 - k;

  if (chapter % 10 == 1 && stage == 1) {
    body = pictureOf("chapter%d_1_boss_body.png", chapter);
    sidePicture = pictureOf("chapter%d_1_boss_side.png", chapter);
    if (body && sidePicture) {
      sidePicture->setPosition(body->contentSize().width / 2, body->contentSize().height / 2);
      body->addChild(sidePicture, -1);
    }
  } else {
    body = pictureOf("chapter%d_boss.png", chapter);
  }
  if (body) addChild(body);
  // Every tenth chapter adds a ring of ten pictures, 36 degrees apart, that turns once in two
  // seconds.
  if (body && k == 9) {
    pf::Node* ring = pf::Node::create();
    ring->setPosition(body->contentSize().width / 2, body->contentSize().height / 2);
    for (int i = 0; i < 10; ++i)
      if (pf::Sprite* s = pictureOf("chapter%d_boss_outside.png", chapter)) {
        s->setRotation(36.0f * static_cast<float>(i));
        ring->addChild(s);
      }
    body->addChild(ring);
    ring->runAction(pf::RepeatForever::create(pf::RotateBy::create(2.0f, 360)));
  }
  IntPoint c;
  if (drawEmptyCell(&c, "maincumber init infinity loop")) placeOn(c);
  return true;
}

void MainCumber::placeOn(IntPoint c) {
  cell = c;
  *gameData->mainCumberPoint = c;
  setPosition(field::pointOf(field::Cell(c)));
}

// Random draws come first, so the place is unpredictable. After kPlacementMisses failures the
// alert is shown, once per boss, and the scan decides. False means that no cell is empty, and the
// caller then leaves the boss where it is.
bool MainCumber::drawEmptyCell(IntPoint* out, const char* dialogText) {
  for (int misses = 0; misses < kPlacementMisses;) {
    IntPoint c(static_cast<int>(lrand48() % 160) + 1, static_cast<int>(lrand48() % 215) + 1);
    if (field::View::shared().at(c.x, c.y) == mapEmpty) {
      *out = c;
      return true;
    }
    ++misses;
  }
  if (!dialogShown_) {
    dialogShown_ = true;
    AlertEngine::sharedInstance()->addSingleAlert("error", dialogText, "ok", 1, this,
                                                  pf::sel(&MainCumber::alertAction));
  }
  // The draws would go on for ever on a full field: the first empty cell in scan order instead.
  for (int x = 1; x <= 160; ++x)
    for (int y = 1; y <= 215; ++y)
      if (gameData->mapState[x][y] == mapEmpty) {
        *out = IntPoint(x, y);
        return true;
      }
  return false;
}

pf::Point MainCumber::direction(int h) {
  double r = h * std::numbers::pi / 180.0;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

bool MainCumber::mayRestart() const {
  return !isGameover && !gameData->isPlayOver;
}

void MainCumber::startMoving() {
  // Attacks, knock-backs and teleports may end after the game does; this keeps them from setting
  // the boss walking again.
  if (!mayRestart()) return;
  mainCumberState = 1;
  heading = static_cast<int>(lrand48() % 360);
  schedule(pf::sel(&MainCumber::moving));
}

void MainCumber::stopMoving() {
  unschedule(pf::sel(&MainCumber::moving));
  mainCumberState = 0;
}

void MainCumber::showEmotion(int type) {
  shownEmotion = type;
}

void MainCumber::setFacing(bool asDrawn) {
  if (body) body->setFlipX(!asDrawn);
  if (sidePicture) sidePicture->setFlipX(!asDrawn);
}

void MainCumber::bounce() {
  heading = wrapHeading(heading + (lrand48() % 2 == 0 ? 90 : -90));
}

void MainCumber::moving(float) {
  ticks += 1;
  if (canAttack && !isSilenced && !gameData->isPlayOver) {
    int d = attackRate - ticks;
    // The chance rises as d falls, which makes the ticks equally likely: with a rate of 100, tick
    // 1 has 1 in 99, and tick 99 fires for certain. Testing d <= 1 first also keeps the remainder
    // from dividing by zero.
    bool hit = d <= 1 || lrand48() % d == 0;
    if (hit && !isFury && !isTicking && !isMovingShoot && !isCasting) {
      ticks = 0;
      stopMoving();
      showEmotion(5);
      gameData->communication("MP_startFire", position(), false);
      return;
    }
  }
  // Both flags last for one call: however many attempts touch the line or held ground, one emotion
  // is shown and one bump counted.
  bool emotionAllowed = true, bumpUncounted = true;
  pf::Point here = position();
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // Wobbles by -10..+10 degrees. The change stays in heading, so a further attempt starts from
    // the turned direction and not from the old one.
    heading =
        wrapHeading(heading + static_cast<int>(lrand48() % 5 - 2) * static_cast<int>(lrand48() % 5 + 1));
    float s = slowed ? speed / 2 : speed;
    pf::Point next = here + direction(heading) * s;
    IntPoint c = field::cellOf(next).intPoint();
    if (next.x < 0 || next.x > 320 || next.y < 0 || next.y > 430) {
      bounce();
      continue;
    }
    // Has to come before the read of mapState, which it keeps within the play area.
    if (!field::inPlayArea(c.x, c.y)) continue;
    int v = gameData->mapState[c.x][c.y];
    if (v == mapNewLine) {
      if (c == gameData->getZephPoint()) {
        stopMoving();
        pf::Callback<int> emotion;
        if (emotionAllowed) emotion = {this, pf::sel(&MainCumber::showEmotion)};
        enemy::killCursor(enemy::KillStyle::contact, emotion);
        return;
      }
      if (emotionAllowed) showEmotion(5);
      // The line is hit away from the cursor: the boss reports the cell and tries another heading,
      // without stepping onto the line.
      gameData->communication("SW_createSW", c, this, pf::sel(&MainCumber::showEmotion));
      emotionAllowed = false;
      continue;
    }
    if (field::isHeld(v)) {
      if (bumpUncounted && !isCasting) {
        bumpCount += 1;
        bumpUncounted = false;
      }
      // Enough bumps against held ground set off the angry attack, marked by true in the message.
      // isCasting goes up first, so neither bumps nor attacks start while it lasts.
      if (canAttack && bumpCount >= angerThreshold && !isSilenced && !isFury && !isTicking &&
          !isMovingShoot && !isCasting && !gameData->isPlayOver) {
        isCasting = true;
        stopMoving();
        ticks = 0;
        bumpCount = 0;
        if (emotionAllowed) showEmotion(1);
        gameData->communication("MP_startFire", position(), true);
        return;
      }
      bounce();
      if (isTicking) gameData->communication("MP_createTickingTimeBomb", c);
      continue;
    }
    if (v != mapEmpty) continue;
    setFacing(facesAsDrawn(heading));
    cell = c;
    *gameData->mainCumberPoint = c;
    setPosition(next);
    return;
  }
  // No attempt found an empty cell, so the boss is boxed in and leaves by teleport.
  stopMoving();
  gameData->communication("CP_startTeleport");
}

void MainCumber::crashMapForIntPoint(IntPoint c) {
  enemy::crashCell(c, enemy::kBossCrash, {this, pf::sel(&MainCumber::showEmotion)});
}

// ---- knock-back

void MainCumber::startSpringCumber(float angle) {
  if (isMovingShoot) gameData->communication("MP_deleteKeepAP35");
  isFury = false;
  if (isTicking) {
    isTicking = false;
    if (tickingSprite) tickingSprite->removeFromParent(true);
    tickingSprite = nullptr;
  }
  stopMoving();
  // Ends a knock-back still in progress, so a second one starts afresh. It also turns the body
  // white and therefore has to come before the red below.
  stopSpringCumber();
  if (body) body->setColor({255, 0, 0});
  springFrames = 0;
  springAngle = angle;
  // Expects a signed angle: 300 would point right but be shown facing left, where -60 is right.
  setFacing(angle > -90 && angle <= 90);
  springSpeed = 3.0f;
  schedule(pf::sel(&MainCumber::springCumber));
}

void MainCumber::stopSpringCumber() {
  if (body) body->setColor({255, 255, 255});
  *gameData->mainCumberPoint = field::cellOf(position()).intPoint();
  unschedule(pf::sel(&MainCumber::springCumber));
}

void MainCumber::springCumber(float) {
  springFrames += 1;
  double r = springAngle * std::numbers::pi / 180.0;
  pf::Point here = position();
  pf::Point next =
      here + pf::Point{static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))} * springSpeed;
  // A step of up to 3 points can jump over a cell 2 points wide, so the midpoint is tested as
  // well.
  field::Cell c = field::roundedCellOf(next), mid = field::roundedCellOf((here + next) / 2);
  field::View grid = field::View::shared();
  bool blocked = next.x < 0 || next.x > 320 || next.y < 0 || next.y > 430 || !field::inPlayArea(c) ||
                 !field::inPlayArea(mid) || grid.at(c) != mapEmpty || grid.at(mid) != mapEmpty;
  if (!blocked) {
    setPosition(next);
    // Steps of 3.0, 2.9 and so on down to 0.1 add up to 46.5 points over 30 free frames; an
    // obstacle ends the push sooner, without taking the blocked step.
    springSpeed -= 0.1f;
    if (springFrames <= 29) return;
  }
  stopSpringCumber();
  startMoving();
}

// ---- teleport

void MainCumber::startTeleport() {
  teleportLight = pf::Sprite::create("teleport_light.png");
  AudioEngine::sharedInstance()->playEffect("sound_teleport.mp3");
  // Without the light the chain starts at the shrinking of the boss, and lightSmaller() later goes
  // straight to the end, so walking still resumes.
  if (!teleportLight) {
    smaller();
    return;
  }
  teleportLight->setScale(0);
  if (body) teleportLight->setPosition(body->position());
  addChild(teleportLight);
  teleportLight->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.2f, 2), pf::CallMember::create(this, pf::sel(&MainCumber::smaller))}));
}

void MainCumber::smaller() {
  runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.2f, 0), pf::CallMember::create(this, pf::sel(&MainCumber::changePosition))}));
}

void MainCumber::changePosition() {
  IntPoint c;
  // The move happens at scale 0, where the jump cannot be seen. With no empty cell the boss grows
  // back in its old place.
  if (drawEmptyCell(&c, "changePosition infinity loop")) setPosition(field::pointOf(field::Cell(c)));
  runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.2f, 1), pf::CallMember::create(this, pf::sel(&MainCumber::lightSmaller))}));
}

void MainCumber::lightSmaller() {
  if (!teleportLight) {
    endTeleport();
    return;
  }
  teleportLight->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.2f, 0), pf::CallMember::create(this, pf::sel(&MainCumber::endTeleport))}));
}

void MainCumber::endTeleport() {
  if (teleportLight) teleportLight->removeFromParent(true);
  teleportLight = nullptr;
  startMoving();
}
