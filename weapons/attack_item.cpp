/*
 * Runs an element item through a repeating cycle of frame-counted phases: casting waits, showItem
 * puts the picture on an empty map cell, checkItemSide waits until the cell is enclosed, and
 * resetChecking drives the storm and its damage before the wait starts again. Each phase
 * unschedules itself before the next one takes over. The storm's nodes are children of the item,
 * and the storm counts as finished when no child is left. Subclasses supply the storm through
 * startStorm, its damage ticks through tickShare and, where needed, timed events through
 * stormStep.
 */
#include "weapons/attack_item.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "platform/actions/actions.h"
#include "platform/base/containers.h"
#include "platform/scene/made.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/game_data.h"
#include "play/missile_damage_data.h"
#include "weapons/element_storms.h"

namespace {

struct ItemLook {
  const char* picture;
  const char* sound;
  pf::Color4F colour;
};

// Elements 1..6.
constexpr ItemLook kLooks[] = {
    {"life_item.png", "sound_pil_life.mp3", {0, 1, 0, 1}},
    {"fire_item.png", "sound_pil_fire.mp3", {1, 0, 0, 1}},
    {"ice_item.png", "sound_pil_ice.mp3", {0, 0, 1, 1}},
    {"wind_item.png", "sound_pil_wind.mp3", {0, 1, 1, 1}},
    {"lightning_item.png", "sound_pil_lightning.mp3", {1, 1, 0, 1}},
    {"plasma_item.png", "sound_pil_plasma.mp3", {1, 0, 1, 1}},
};

// The pictures for one element's storm, which myInit puts in the texture cache well before the
// first cast; an unknown element gives an empty list.
std::vector<std::string> preloads(int element) {
  using storm::numbered;
  std::vector<std::string> out;
  auto add = [&out](const std::vector<std::string>& more) {
    out.insert(out.end(), more.begin(), more.end());
  };
  switch (element) {
    case 4:
      add(numbered("tornado1_repeat", 1, 3));
      add(numbered("tornado1_final", 1, 4));
      add({"tornado_fog.png"});
      break;
    case 5:
      add(numbered("lightning_storm_start", 1, 4));
      add(numbered("lightning_storm_repeat", 1, 3));
      add({"tornado_fog.png"});
      add(numbered("special_attack_bomb", 1, 4));
      break;
    case 1:
      add(numbered("ankle_snare", 1, 11));
      add({"tornado_fog.png"});
      add(numbered("special_attack_bomb", 1, 4));
      break;
    case 3:
      add({"ice_storm_fragment.png"});
      add(numbered("ice_storm_main", 1, 4));
      add({"tornado_fog.png"});
      break;
    case 2:
      add({"fire_arrow.png", "fire_bomb.png"});
      break;
    case 6:
      add(numbered("plasma_storm_init", 1, 4));
      add(numbered("plasma_storm_repeat", 1, 3));
      add({"tornado_fog.png"});
      break;
    default:
      break;
  }
  return out;
}

// Counts when off the play area or held (line or area).
bool heldOrOff(const GameData& g, IntPoint c) {
  // This test must come first, as it keeps the mapState index in range. It also lets a border help
  // enclose an item: at x = 160 the neighbour at 161 counts as held.
  if (c.x < 1 || c.x > 160 || c.y < 1 || c.y > 215) return true;
  int v = g.mapState[c.x][c.y];
  return v == 1 || v == 2;
}

template <class T>
T* makeItem(int element) {
  // The qualified call runs the base myInit even if T overrides it.
  return pf::made<T>([element](T& item) { return item.AttackItem::myInit(element); });
}

}  // namespace

// The total damage of one storm: an element damage of 10 at level 3 gives 10 * (3 + 4) = 70.
float AttackItem::budgetFor(int element, int level) {
  return static_cast<float>(MissileDamageData::getElementDamage(element, level)) *
         static_cast<float>(level + 4);
}

AttackItem* AttackItem::createForElement(int element) {
  switch (element) {
    case 1:
      return LifeItem::create();
    case 2:
      return FireItem::create();
    case 3:
      return IceItem::create();
    case 4:
      return WindItem::create();
    case 5:
      return LightningItem::create();
    case 6:
      return PlasmaItem::create();
    default:
      return nullptr;
  }
}

AttackItem::~AttackItem() {
  // The placement alert holds this item as its callback target, so it must be withdrawn before the
  // item is gone.
  AlertEngine::sharedInstance()->removeTarget(this);
  // The storm pictures were preloaded for the whole play; they go with it.
  pf::TextureCache::shared().removeAll();
}

bool AttackItem::myInit(int e) {
  if (!init()) return false;
  element = e;
  itemCell = {-1, -1};
  castWait = 600;
  showTime = 1200;
  gameData = GameData::sharedGameData();
  storageHub = DataStorageHub::sharedInstance();
  // The level keys must follow kDSH_Key_elementLevelEmpty in element order: element 3 reads the
  // key three places after it.
  int level = storageHub->getIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + e));
  damageBudget = budgetFor(e, level);
  damageDealt = 0;
  for (const std::string& file : preloads(e)) pf::TextureCache::shared().add(file);
  return true;
}

void AttackItem::startCast() {
  castFrame = 0;
  schedule(pf::sel(&AttackItem::casting));
}

void AttackItem::casting(float) {
  if (++castFrame < castWait) return;
  unschedule(pf::sel(&AttackItem::casting));
  showItem();
}

void AttackItem::showItem() {
  // The number of draws is capped, so a map with little or no empty ground cannot hold up the
  // frame for ever.
  for (int draw = 0; draw < kPlacementDraws; ++draw) {
    // The draws give x 1 to 161 and y 1 to 216; the one value too many on each axis is rejected
    // below, before mapState is read.
    int x = 1 + static_cast<int>(lrand48() % 161);
    int y = 1 + static_cast<int>(lrand48() % 216);
    if (x > 160 || y > 215 || gameData->mapState[x][y] != 0) continue;
    itemCell = {x, y};
    itemSprite = pf::Sprite::create(kLooks[element - 1].picture);
    if (itemSprite) {
      // A map cell is two points wide, so cell 1 lies at 1 and cell 160 at 319.
      itemSprite->setPosition(static_cast<float>(2 * x - 1), static_cast<float>(2 * y - 1));
      addChild(itemSprite);
    }
    shownFrame = 0;
    schedule(pf::sel(&AttackItem::checkItemSide));
    return;
  }
  // No empty ground: say so once for this placement and wait for the next cast.
  ++failedPlacements;
  AlertEngine::sharedInstance()->addSingleAlert("error", "item position infinity loop", "ok", kDialogTag,
                                                this, pf::sel(&AttackItem::alertAction));
  castFrame = 0;
  schedule(pf::sel(&AttackItem::casting));
}

void AttackItem::checkItemSide(float) {
  auto dropPicture = [this] {
    unschedule(pf::sel(&AttackItem::checkItemSide));
    if (itemSprite) itemSprite->removeFromParent(true);
    itemSprite = nullptr;
  };
  // Expiry is tested before enclosure, so an item enclosed on its last frame is still lost.
  if (++shownFrame >= showTime) {
    dropPicture();
    castFrame = 0;
    schedule(pf::sel(&AttackItem::casting));
    return;
  }
  // All four neighbours must be held or off the area; a single free one keeps the item waiting.
  bool taken = true;
  for (int d : {2, 6, 4, 8}) {
    IntVector v = IntVector::directionVector(d);
    if (!heldOrOff(*gameData, {itemCell.x + v.dx, itemCell.y + v.dy})) taken = false;
  }
  if (!taken) return;
  gameData->communication("EP_addZephAttack");
  AudioEngine::sharedInstance()->playEffect(kLooks[element - 1].sound);
  // The picture has to go before the storm starts: as a child left behind, it would keep
  // resetChecking from ever seeing the storm end.
  dropPicture();
  startStorm();
  stormFrame = 0;
  schedule(pf::sel(&AttackItem::resetChecking));
}

void AttackItem::resetChecking(float) {
  ++stormFrame;
  // tickShare gives 0 on frames without a hit, otherwise the divisor of the budget: 10 means a
  // tenth of it on this frame.
  if (int divisor = tickShare(stormFrame); divisor > 0) {
    float d = damageBudget / static_cast<float>(divisor);
    bool reached = attack(d);
    // With countsOnlyHits, a tick that did not reach the boss stays out of the tally, and its
    // damage is added to the closing hit.
    if (!countsOnlyHits() || reached) damageDealt += d;
  }
  stormStep(stormFrame);
  if (childCount() > 0) return;
  // The closing hit deals what the ticks left over. If startStorm could add nothing, this happens
  // on the first frame with the whole budget.
  attack(damageBudget - damageDealt);
  unschedule(pf::sel(&AttackItem::resetChecking));
  damageDealt = 0;
  // Pairs with the EP_addZephAttack sent in checkItemSide, once for each storm.
  gameData->communication("EP_subZephAttack");
  castFrame = 0;
  schedule(pf::sel(&AttackItem::casting));
}

// Hits the boss and then the minions with d each, not shared among them. Returns true only when
// the boss was hit with its shield value at 0; hits on minions do not affect the result.
bool AttackItem::attack(float d) {
  const pf::Color4F colour = kLooks[element - 1].colour;
  // After the end of the play a hit only shows.
  const bool over = gameData->isPlayOver;
  bool reached = false;
  if (pf::Node* boss = gameData->getCommunicationNode("CP_getMainCumberPointer")) {
    gameData->communication("MP_explosion", boss->position(), colour);
    if (!over) {
      gameData->communication("MP_bombCumber", static_cast<pf::Object*>(boss));
      if (gameData->getCommunication("CP_getMainCumberSheild") == 0) {
        reached = true;
        gameData->communication("UI_subBossLife", d);
        gameData->communication("CP_startSpringMainCumber", static_cast<float>(lrand48() % 360 - 180));
      }
    }
  }
  pf::Array* minions = gameData->getCommunicationArray("CP_getSubCumberArrayPointer");
  if (!minions) return reached;
  // Signed on purpose: when the minion at index 0 dies, i drops to -1 before the loop raises it
  // again.
  long n = static_cast<long>(minions->count());
  for (long i = 0; i < n; ++i) {
    auto* m = dynamic_cast<pf::Node*>(minions->at(static_cast<std::size_t>(i)));
    if (!m) continue;
    gameData->communication("MP_explosion", m->position(), colour);
    if (over) continue;
    gameData->communication("MP_bombCumber", static_cast<pf::Object*>(m));
    gameData->communication("CP_decreaseLifeForSubCumber", static_cast<pf::Object*>(m), d,
                            static_cast<float>(lrand48() % 360 - 180));
    // A minion that died has left the array: the next one moved into its place.
    if (static_cast<long>(minions->count()) < n) {
      --n;
      --i;
    }
  }
  return reached;
}

// ---- the four plain items

LifeItem* LifeItem::create() {
  return makeItem<LifeItem>(1);
}
void LifeItem::startStorm() {
  AnkleSnare* snare = pf::made<AnkleSnare>([](AnkleSnare& s) { return s.myInit(); });
  if (!snare) return;
  addChild(snare);
  // Without the main sprite the snare itself runs the sequence, so startAnimation is still called.
  pf::Node* on = snare->mainSprite ? static_cast<pf::Node*>(snare->mainSprite) : snare;
  on->runAction(pf::Sequence::create({pf::ScaleTo::create(0.2f, 1.0f),
                                      pf::CallMember::create(snare, pf::sel(&AnkleSnare::startAnimation))}));
}
int LifeItem::tickShare(int f) const {
  // Six ticks of a tenth: a budget of 70 gives 6 * 7 = 42, leaving 28 for the closing hit if every
  // tick was counted.
  return f == 18 || f == 42 || f == 54 || f == 60 || f == 66 || f == 72 ? 10 : 0;
}

FireItem* FireItem::create() {
  return makeItem<FireItem>(2);
}
void FireItem::startStorm() {
  FireStorm* fire = pf::made<FireStorm>([](FireStorm& s) { return s.init(); });
  if (!fire) return;
  addChild(fire);
  fire->frameCount = 0;
  fire->schedule(pf::sel(&FireStorm::myAction));
}
int FireItem::tickShare(int f) const {
  // Frames 30, 39 and so on to 210 make 21 ticks of 1/24, which leaves an eighth of the budget for
  // the end.
  return f >= 30 && f <= 210 && (f - 30) % 9 == 0 ? 24 : 0;
}

IceItem* IceItem::create() {
  return makeItem<IceItem>(3);
}
void IceItem::startStorm() {
  IceStorm* ice = pf::made<IceStorm>([](IceStorm& s) { return s.myInit(); });
  if (!ice) return;
  addChild(ice);
  pf::Node* on = ice->mainSprite ? static_cast<pf::Node*>(ice->mainSprite) : ice;
  on->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.3f, 1.0f), pf::CallMember::create(ice, pf::sel(&IceStorm::realStart))}));
}
int IceItem::tickShare(int f) const {
  // Frames 42 to 330 in steps of 18 make 17 ticks of 1/20.
  return f >= 42 && f <= 330 && (f - 42) % 18 == 0 ? 20 : 0;
}

PlasmaItem* PlasmaItem::create() {
  return makeItem<PlasmaItem>(6);
}
void PlasmaItem::startStorm() {
  PlasmaStorm* plasma = pf::made<PlasmaStorm>([](PlasmaStorm& s) { return s.myInit(); });
  if (!plasma) return;
  addChild(plasma);
  plasma->initStorm();
}
int PlasmaItem::tickShare(int f) const {
  return f % 12 == 0 ? 20 : 0;
}

// ---- the fogged items

void FoggedItem::startFog() {
  fogFrame = 0;
  if (fogSprite) fogSprite->runAction(pf::ScaleTo::create(0.1f, 1.0f));
  schedule(pf::sel(&FoggedItem::fogZoom));
}

// The fog heads for scale 1, then doubles at frames 6, 12, 18 and 24, reaching up to 16. It
// shrinks from frame 30 and is removed at frame 36, which lets the child count fall to 0.
void FoggedItem::fogZoom(float) {
  int f = ++fogFrame;
  if (f == 6 || f == 12 || f == 18 || f == 24) {
    if (fogSprite) {
      // The previous scaling must stop first, or two actions would set the scale at once.
      fogSprite->stopAllActions();
      fogSprite->runAction(pf::ScaleTo::create(0.1f, fogSprite->scale() * 2));
    }
  } else if (f == 30) {
    // Called while the fog is at its largest, and also when there is no fog sprite, so a subclass
    // can rely on it for clean-up.
    fogPeak();
    if (fogSprite) {
      fogSprite->stopAllActions();
      fogSprite->runAction(pf::ScaleTo::create(0.2f, 0));
    }
  } else if (f > 35) {
    unschedule(pf::sel(&FoggedItem::fogZoom));
    if (fogSprite) fogSprite->removeFromParent(true);
    fogSprite = nullptr;
  }
}

WindItem* WindItem::create() {
  return makeItem<WindItem>(4);
}
void WindItem::startStorm() {
  const pf::Point centre{160, 230};
  Tornado** slots[] = {&tornado1, &tornado2, &tornado3};
  // All three starting points lie outside the 320 x 480 screen.
  const pf::Point starts[] = {{-100, 100}, {420, 100}, {160, 520}};
  for (int i = 0; i < 3; ++i) {
    Tornado* t = Tornado::create(starts[i], centre);
    *slots[i] = t;
    if (!t) continue;
    addChild(t);
    t->frameCount = 0;
    t->schedule(pf::sel(&Tornado::action1));
  }
  fogSprite = pf::Sprite::create("tornado_fog.png");
  if (fogSprite) {
    fogSprite->setPosition(160, 215);
    // Made now but invisible until startFog at frame 240; as a child it also keeps the storm from
    // counting as finished before then.
    fogSprite->setScale(0);
    addChild(fogSprite);
  }
}
int WindItem::tickShare(int f) const {
  return f == 40 || f == 80 || f == 120 || f == 160 ? 10 : 0;
}
void WindItem::stormStep(int f) {
  if (f != 240) return;
  for (Tornado* t : {tornado1, tornado2, tornado3})
    if (t) t->startEnding();
  tornado1 = tornado2 = tornado3 = nullptr;  // they go by themselves
  startFog();
}

LightningItem* LightningItem::create() {
  return makeItem<LightningItem>(5);
}
void LightningItem::startStorm() {
  storm = pf::made<LightningStorm>([](LightningStorm& s) { return s.myInit(); });
  if (storm) {
    addChild(storm);
    storm->startMyAction();
  }
  fogSprite = pf::Sprite::create("tornado_fog.png");
  if (fogSprite) {
    fogSprite->setPosition(160, 240);
    fogSprite->setScale(0);
    addChild(fogSprite);
  }
  bombSprite = pf::Sprite::create("special_attack_bomb1.png");
  if (bombSprite) {
    bombSprite->setPosition(160, 240);
    bombSprite->setVisible(false);
    addChild(bombSprite);
  }
}
int LightningItem::tickShare(int f) const {
  return f % 9 == 0 ? 23 : 0;
}
void LightningItem::stormStep(int f) {
  // The bomb and the growing fog start together; fogPeak removes the storm 30 fog frames later,
  // when the fog is at its largest.
  if (f != 140) return;
  if (bombSprite) {
    bombSprite->setVisible(true);
    bombSprite->runAction(
        pf::Sequence::create({storm::playOnce(storm::numbered("special_attack_bomb", 1, 4), 0.1f),
                              pf::CallMember::create(this, pf::sel(&LightningItem::removeBomb))}));
  }
  startFog();
}
void LightningItem::fogPeak() {
  // The storm is taken out here explicitly, since while it remains a child resetChecking cannot
  // finish.
  if (storm) storm->removeFromParent(true);
  storm = nullptr;
}
void LightningItem::removeBomb() {
  if (bombSprite) bombSprite->removeFromParent(true);
  bombSprite = nullptr;
}
