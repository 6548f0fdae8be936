/*
 * Picks the boss's attacks, charges them and puts the resulting patterns into the scene.
 * `startFire` draws a code and `dispatch` either builds its pattern at once or starts a charge,
 * whose end comes back through a per-code member to `completeCharge` or `cancelCharge`. `place`
 * makes a pattern a child and records it in the slot its row names; the slots are plain pointers,
 * so they have to be cleared when a pattern ends. A hit on the boss arrives at `bombCumber`, which
 * breaks off charges and the interruptible pattern. While the play runs, a turn that yields no
 * attack sends the boss moving again.
 */
#include "enemies/missile_parent.h"

#include <array>
#include <utility>

#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/attack_core.h"
#include "enemies/attack_pattern.h"
#include "enemies/auto_attacker.h"
#include "enemies/beam_patterns.h"
#include "enemies/bullet_patterns.h"
#include "enemies/charge_node.h"
#include "enemies/crash_ball.h"
#include "enemies/keep_patterns.h"
#include "enemies/shock_wave.h"
#include "platform/scene/made.h"
#include "platform/scene/particles.h"
#include "play/balance_data.h"
#include "play/game_data.h"

namespace {

constexpr int kCodes = 36;
constexpr float kNearPoints = 150;
constexpr int kForcedMinions = 40;  // more than this: code 20 without a draw
constexpr int kSwarmCode = 20;

// A charge calls back without arguments, so the code has to be part of the member itself: index 7
// holds `actionAP<7>` and `cancelAP<7>`. A charged code must therefore lie in 0 to 35.
template <std::size_t... I>
std::array<std::pair<pf::SelVoid, pf::SelVoid>, kCodes> memberTable(std::index_sequence<I...>) {
  return {std::pair{pf::sel(&MissileParent::actionAP<static_cast<int>(I)>),
                    pf::sel(&MissileParent::cancelAP<static_cast<int>(I)>)}...};
}

// The completion and cancel members of each code.
const std::array<std::pair<pf::SelVoid, pf::SelVoid>, kCodes>& members() {
  static const auto table = memberTable(std::make_index_sequence<kCodes>());
  return table;
}

}  // namespace

MissileParent* MissileParent::create() {
  return pf::made<MissileParent>([](MissileParent& m) { return m.myInit(); });
}

// Takes back what `regMP` registered in `myInit`, or the hub would be left with members of an
// object that is gone.
MissileParent::~MissileParent() {
  if (gameData) gameData->withdraw(this);
}

bool MissileParent::myInit() {
  isIngAction = false;
  ingPattern = deathPattern = nullptr;
  for (AttackPattern*& k : keep) k = nullptr;
  chargeArray = pf::Array::create();
  tickingBombArray = pf::Array::create();
  attackSelector = pf::Ref<RandomSelector>(new RandomSelector);
  attackSelector->release();  // the Ref keeps the one reference

  SelectedMapData* map = SelectedMapData::sharedInstance();
  int chapter = map->selectedChapter, stage = map->selectedStage;
  // A denominator of 0, set here for chapter 1, makes `canCome` refuse both kinds of draw; the
  // swarm forced by a crowd of minions needs no draw and can still come.
  attackSelector->denominator = chapter == 1 ? 0 : RaziDodeData::sharedInstance()->isHardMode ? 140 : 120;
  BalanceData::sharedInstance()->setAttackPattern(attackSelector.get(), chapter, stage);

  gameData = GameData::sharedGameData();
  shockWaves = SW_Parent::create();
  if (shockWaves) addChild(shockWaves);
  autoAttacker = AutoAttacker::createForStage();
  if (autoAttacker) addChild(autoAttacker);
  // clang-format off
  return gameData->regMP(this, {pf::sel(&MissileParent::startFire),
                                pf::sel(&MissileParent::createSubCumberReplication),
                                pf::sel(&MissileParent::removeChargeInArray),
                                pf::sel(&MissileParent::createZephMissile),
                                pf::sel(&MissileParent::bombCumber),
                                pf::sel(&MissileParent::explosion),
                                pf::sel(&MissileParent::endIngActionAP),
                                pf::sel(&MissileParent::createTickingTimeBomb),
                                pf::sel(&MissileParent::deleteKeepAP25),
                                pf::sel(&MissileParent::deleteKeepAP23),
                                pf::sel(&MissileParent::deleteKeepAP26),
                                pf::sel(&MissileParent::deleteKeepAP27),
                                pf::sel(&MissileParent::deleteKeepAP33),
                                pf::sel(&MissileParent::deleteKeepAP24),
                                pf::sel(&MissileParent::deleteKeepAP34),
                                pf::sel(&MissileParent::protectedAP25),
                                pf::sel(&MissileParent::protectedAP26),
                                pf::sel(&MissileParent::protectedAP27),
                                pf::sel(&MissileParent::protectedAP33),
                                pf::sel(&MissileParent::deleteKeepAP35),
                                pf::sel(&MissileParent::stopAutoAttacker),
                                pf::sel(&MissileParent::shootPetMissile)});
  // clang-format on
}

// One set of hooks shared by all instances and built on first use. While a hook is unset, its
// volley call does nothing.
MissileParent::Volleys& MissileParent::volleys() {
  static Volleys volleys;
  return volleys;
}

void MissileParent::createZephMissile(int element, int count, float damageFactor) {
  if (volleys().zeph) volleys().zeph(this, element, count, damageFactor);
}

void MissileParent::shootPetMissile(int element, int count, float damageFactor, pf::Point origin) {
  if (volleys().pet) volleys().pet(this, element, count, damageFactor, origin);
}

AttackContext MissileParent::context(pf::Point at) const {
  SelectedMapData* map = SelectedMapData::sharedInstance();
  return {const_cast<MissileParent*>(this), at, map->selectedChapter, map->selectedStage};
}

int MissileParent::minionCount() const {
  return gameData->getCommunication("CP_getSubCumberCount");
}

void MissileParent::movingMainCumber() {
  gameData->communication("CP_movingMainCumber");
}

// An entry can come when its weight is positive and the weights before it sum below the
// denominator.
bool MissileParent::canCome(bool crash) const {
  long before = 0;
  for (const MyNumerator& n : attackSelector->entries()) {
    // With a denominator of 120 and weights 100, 30 and 10, the third entry has 130 before it and
    // can't come, so it must not count here.
    if (n.weight > 0 && before < attackSelector->denominator && isCrashCode(n.code) == crash) return true;
    before += n.weight;
  }
  // Weights that sum below the denominator leave a share that belongs to no entry. That share
  // counts as an ordinary outcome, so it is enough for a non-crash draw but not for a crash one.
  return !crash && before < attackSelector->denominator;
}

void MissileParent::startFire(pf::Point at, bool crash) {
  if (gameData->isPlayOver) return;
  int code = -1;
  if (crash) {
    if (!canCome(true)) {
      // No crash attack can come: the anger's casting latch would otherwise hold for the play.
      gameData->communication("CP_setCasting", false);
      movingMainCumber();
      return;
    }
    // Draws again until the kind fits. The `canCome` test has to come first, because with no
    // fitting entry this loop would not end; the same holds for the ordinary draw below.
    do code = attackSelector->getRandomCode();
    while (!isCrashCode(code));
  } else if (minionCount() > kForcedMinions) {
    // This branch skips the distance test too, so the swarm comes even with the cursor close to
    // the boss.
    code = kSwarmCode;
  } else {
    if (!canCome(false)) {
      movingMainCumber();
      return;
    }
    do code = attackSelector->getRandomCode();
    while (isCrashCode(code));
    // An ordinary attack is dropped when the cursor is within 150 points of `at`, the limit
    // included. Crash attacks are not held back by distance.
    if (pf::distance(enemy::cursorPoint(), at) <= kNearPoints) {
      movingMainCumber();
      return;
    }
  }
  dispatch(code, at);
}

void MissileParent::dispatch(int code, pf::Point at) {
  const AttackRow* row = attackRow(code);
  // `minMinions` of 0 asks for no minions, so the count is fetched only for rows that need some.
  if (!row || (row->minMinions > 0 && minionCount() < row->minMinions)) {
    movingMainCumber();
    return;
  }
  if (row->charge == ChargeKind::none) {
    AttackPattern* p = row->build ? row->build(context(at)) : nullptr;
    place(*row, p);
    // Without a charge the boss moves on if the row says so or nothing was built. Otherwise the
    // pattern has to release the boss itself when it ends, as the targeted lasers do.
    if (row->resumeAfterBuild || !p) movingMainCumber();
    return;
  }
  // The completion gets no point, so it is kept here until `completeCharge` reads it. A row that
  // doesn't set it builds from the point stored last.
  if (row->setsFirePoint) firePoint = at;
  gameData->communication("CP_setMainCumberState", 2);
  auto [done, cancel] = members()[static_cast<std::size_t>(code)];
  // The death scene is built with its charge and fades in while it runs.
  pf::SelVoid tick = nullptr;
  if (row->slot == AttackSlot::death && row->build) {
    place(*row, row->build(context(at)));
    if (deathPattern) tick = pf::sel(&MissileParent::ingAP7);
  }
  ChargeParent* charge = nullptr;
  switch (row->charge) {
    case ChargeKind::plain:
      // Only the plain charge passes `tick` on, so a death row needs this kind for its scene to be
      // driven during the charge.
      if (auto* c = ChargeNode::create(at, row->chargeFrames, tick ? this : nullptr, tick, this, done, this,
                                       cancel)) {
        c->setChargeColor(row->colour);
        addChild(c);
        c->startCharge();
        charge = c;
      }
      break;
    case ChargeKind::special:
      if (auto* c =
              SpecialChargeNode::create(at, row->chargeFrames, nullptr, nullptr, this, done, this, cancel)) {
        c->setChargeColor(row->colour);
        addChild(c);
        c->startCharge();
        charge = c;
      }
      break;
    case ChargeKind::crash:
      if (auto* c =
              CrashChargeNode::create(at, row->chargeFrames, nullptr, nullptr, this, done, this, cancel)) {
        c->chargeColour = row->colour;
        addChild(c);
        c->startCharge();
        charge = c;
      }
      break;
    case ChargeKind::none:
      break;
  }
  // `bombCumber` finds the charges to cancel in this list; a charge left out could not be broken
  // by a hit.
  if (charge) chargeArray->add(charge);
  // A crash charge leaves the boss free to move while it runs. If no charge could be built, no
  // callback will come to release the boss, so it is released here.
  if (row->charge == ChargeKind::crash || !charge) movingMainCumber();
}

void MissileParent::completeCharge(int code) {
  // A charge that ends after the play's end builds nothing and leaves the boss standing.
  if (gameData->isPlayOver) return;
  // The row can't be null: `dispatch` looked up the same code before it made the charge.
  const AttackRow& row = *attackRow(code);
  if (row.slot == AttackSlot::death) {
    auto* scene = dynamic_cast<AP_Missile7*>(deathPattern);
    // The slot is emptied before the scene goes on, so a late tick or cancel finds nothing to act
    // on. The scene itself lives on as a child.
    deathPattern = nullptr;
    if (scene) scene->startCutting();
    return;
  }
  // The same timed state still running: its count starts again, no second pattern.
  if (row.slot == AttackSlot::keep)
    if (auto* running = dynamic_cast<KeepPattern*>(keep[row.keepIndex])) {
      running->restart();
      // The charge held the boss and no new pattern will release it, so it is done here.
      movingMainCumber();
      return;
    }
  AttackPattern* p = row.build ? row.build(context(firePoint)) : nullptr;
  place(row, p);
  // Mirrors the end of `dispatch`, where a crash charge has already let the boss go. With a
  // pattern built the row decides; with none, the boss is released only if the charge was holding
  // it.
  bool bossHeld = row.charge != ChargeKind::crash;
  if (p ? row.resumeAfterBuild : bossHeld) movingMainCumber();
}

void MissileParent::cancelCharge(int code) {
  const AttackRow& row = *attackRow(code);
  // Custom means the death scene: it is told to cancel and its slot is emptied, and then the boss
  // moves on as for a plain resume.
  if (row.cancel == OnCancel::custom) {
    auto* scene = dynamic_cast<AP_Missile7*>(deathPattern);
    deathPattern = nullptr;
    if (scene) scene->cancel();
  }
  if (row.cancel == OnCancel::resume || row.cancel == OnCancel::custom) movingMainCumber();
}

void MissileParent::ingAP7() {
  if (auto* scene = dynamic_cast<AP_Missile7*>(deathPattern)) scene->myClock();
}

void MissileParent::place(const AttackRow& row, AttackPattern* p) {
  if (!p) return;
  addChild(p);
  switch (row.slot) {
    case AttackSlot::interruptible:
      // Remembers just the latest interruptible pattern; an earlier one stays a child but a hit no
      // longer reaches it. The pointer and the flag are set and cleared together.
      ingPattern = p;
      isIngAction = true;
      break;
    case AttackSlot::keep:
      keep[row.keepIndex] = p;
      break;
    case AttackSlot::death:
      deathPattern = p;
      break;
    case AttackSlot::none:
      break;
  }
}

void MissileParent::removeChargeInArray(pf::Object* charge) {
  chargeArray->remove(charge);
}

void MissileParent::bombCumber(pf::Object* enemyHit) {
  if (gameData->isPlayOver) return;
  pf::Node* boss = gameData->getCommunicationNode("CP_getMainCumberPointer");
  if (!boss || enemyHit != boss) return;
  // The shield protects charges only: a non-zero value keeps them running, while the pattern below
  // is stopped either way.
  if (gameData->getCommunication("CP_getMainCumberSheild") == 0) {
    // Loops over a copy because a cancelled charge may leave `chargeArray` through
    // `removeChargeInArray`, which would change the list during the loop.
    pf::Ref<pf::Array> charges(chargeArray->copy());
    for (pf::Object* o : *charges)
      if (auto* c = dynamic_cast<ChargeParent*>(o)) c->cancelCharge();
  }
  if (isIngAction && ingPattern) {
    // Held in a local because stopping the pattern may empty the slot through `endIngActionAP`;
    // clearing it again afterwards does no harm.
    AttackPattern* p = ingPattern;
    p->stopMyAction();
    ingPattern = nullptr;
    isIngAction = false;
  }
}

void MissileParent::endIngActionAP() {
  ingPattern = nullptr;
  isIngAction = false;
}

void MissileParent::createTickingTimeBomb(IntPoint cell) {
  if (gameData->isPlayOver) return;
  // One bomb per cell: a second request for a cell already in the list is ignored, and the bomb
  // there is left as it is.
  for (pf::Object* o : *tickingBombArray)
    if (auto* b = dynamic_cast<TickingTimeBomb*>(o); b && b->myPoint == cell) return;
  TickingTimeBomb* bomb = TickingTimeBomb::create(cell, tickingBombArray.get());
  if (!bomb) return;
  tickingBombArray->add(bomb);
  addChild(bomb);
}

// Leaves the slot alone, since `stopFrame` sends the delete message that empties it. An empty slot
// makes the call do nothing.
void MissileParent::protectKeep(int index) {
  if (auto* running = dynamic_cast<KeepPattern*>(keep[index])) running->stopFrame();
}

void MissileParent::deleteKeepAP35() {
  auto* stream = dynamic_cast<AP_Missile35*>(keep[7]);
  // Cleared before the stop, so a second delete arriving meanwhile finds the slot empty.
  keep[7] = nullptr;
  if (stream) stream->stopFraming();
}

void MissileParent::explosion(pf::Point point, pf::Color4F colour) {
  AudioEngine::sharedInstance()->playEffect("sound_zeph_missile_bomb.wav");
  pf::ParticleEmitter* p = pf::ParticleEmitter::create(25);
  p->setTextureFile("circle1.png");
  // 2500 a second for 0.01 s makes 25, the emitter's full number, so the particles burst out
  // practically at once.
  p->setEmissionRate(2500);
  p->setDuration(0.01f);
  p->setAngle(90, 360);
  p->setBlend(pf::BlendFunc::additive());
  p->setMode(pf::ParticleEmitter::Mode::Gravity);
  p->setGravity({2, 10});
  p->setSpeed(50, 5);
  p->setRadialAccel(0, 10);
  p->setTangentialAccel(0, 10);
  p->setLife(0.5f, 0.1f);
  p->setStartSize(0, 2);
  p->setEndSize(10, 2);
  p->setStartColor(colour, {0, 0, 0, 0});
  p->setEndColor({0, 0, 0, 1}, {0, 0, 0, 0});
  p->setStartSpin(0, 0);
  p->setEndSpin(0, 0);
  p->setPosition(point);
  p->setPosVar({0, 0});
  p->setAutoRemoveOnFinish(true);
  addChild(p);
}
