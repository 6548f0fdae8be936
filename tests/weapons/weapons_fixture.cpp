/*
 * Stands in for the game around a weapon or pet: WeaponRecorder registers its methods with
 * GameData as the receivers of hub messages, and WeaponTest sets up a small scene for them to act
 * in. A weapon's message reaches a recorder method, which appends its name to one shared log and
 * keeps the values that tests check. SetUp prepares the recorder, selection, cursor and scene, but
 * attaches nothing and starts nothing. A test therefore calls attach for the blocks it needs and
 * run to start the scene. TearDown withdraws the receivers again.
 */
#include "weapons_fixture.h"

#include <algorithm>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "tests/support/hub_slots.h"

void WeaponRecorder::explosion(pf::Point, pf::Color4F c) {
  log.push_back("MP_explosion");
  colours.push_back(c);
}

// A hit on the boss is logged but its damage is not kept here, as that is summed in subBossLife.
// For another target the two lists grow together, so the same index gives the target and its
// damage.
void WeaponRecorder::decrease(pf::Object* target, float damage, float) {
  log.push_back("CP_decreaseLifeForSubCumber");
  if (target != boss.get()) {
    minionDamage.push_back(damage);
    minionsHit.push_back(target);
  }
  // Plays the death of the minion a test has named in dies, by taking it out of the array that
  // missiles look in. The null check keeps a null target from matching an unset dies.
  if (target && target == dies) minions->remove(target);
}

void WeaponRecorder::subBossLife(float d) {
  log.push_back("UI_subBossLife");
  bossDamage += d;
  bossHits.push_back(d);
}

void WeaponRecorder::add() {
  ++adds;
  log.push_back("EP_addZephAttack");
}

void WeaponRecorder::sub() {
  ++subs;
  log.push_back("EP_subZephAttack");
}

void WeaponRecorder::petShot(int element, int count, float factor, pf::Point at) {
  // The position goes into shotFrom rather than the text, so a test can match the log line without
  // knowing where the pet stood.
  log.push_back("MP_shootPetMissile " + std::to_string(element) + " " + std::to_string(count) + " " +
                std::to_string(factor));
  shotFrom.push_back(at);
}

// The hub is given this object as the receiver, so it must stay alive until TearDown withdraws it.
// The ASSERT macros return from this function only, so a failed registration marks the test as
// failed but does not stop the caller.
void WeaponRecorder::attach(bool dispatcherToo) {
  GameData* g = GameData::sharedGameData();
  using B = HubBlock;
  ASSERT_TRUE(
      g->regBlock(B::CP, this,
                  slotsFor(B::CP, {{"CP_getMainCumberPointer", pf::sel(&WeaponRecorder::mainCumber)},
                                   {"CP_getSubCumberArrayPointer", pf::sel(&WeaponRecorder::subArray)},
                                   {"CP_getMainCumberSheild", pf::sel(&WeaponRecorder::sheild)},
                                   {"CP_decreaseLifeForSubCumber", pf::sel(&WeaponRecorder::decrease)},
                                   {"CP_startSpringMainCumber", pf::sel(&WeaponRecorder::spring)},
                                   {"CP_silenceItem", pf::sel(&WeaponRecorder::silence)},
                                   {"CP_slowItem", pf::sel(&WeaponRecorder::slow)}})));
  ASSERT_TRUE(
      g->regBlock(B::UI, this, slotsFor(B::UI, {{"UI_subBossLife", pf::sel(&WeaponRecorder::subBossLife)}})));
  ASSERT_TRUE(g->regBlock(B::EP, this,
                          slotsFor(B::EP, {{"EP_addZephAttack", pf::sel(&WeaponRecorder::add)},
                                           {"EP_subZephAttack", pf::sel(&WeaponRecorder::sub)}})));
  // Passing false leaves MP free for tests that use a real MissileParent.
  if (dispatcherToo) {
    ASSERT_TRUE(g->regMP(this, slotsFor(B::MP, {{"MP_explosion", pf::sel(&WeaponRecorder::explosion)},
                                                {"MP_bombCumber", pf::sel(&WeaponRecorder::bomb)},
                                                {"MP_shootPetMissile", pf::sel(&WeaponRecorder::petShot)}})));
  }
}

// Drops the launch and end reports, so a test can compare the messages of a hit alone. rfind with
// position 0 matches at the start of the string only.
std::vector<std::string> WeaponRecorder::hits() const {
  std::vector<std::string> out;
  for (const std::string& s : log)
    if (s.rfind("EP_", 0) != 0) out.push_back(s);
  return out;
}

// Matches whole entries, so a message logged with arguments must be given with them.
int WeaponRecorder::count(const std::string& s) const {
  return static_cast<int>(std::count(log.begin(), log.end(), s));
}

void WeaponTest::SetUp() {
  GridTest::SetUp();
  SelectedMapData::sharedInstance()->selectedChapter = 2;
  SelectedMapData::sharedInstance()->selectedStage = 1;
  RaziDodeData::sharedInstance()->isHardMode = false;
  data().isPlayOver = false;
  data().isGameEnded = false;
  rec = pf::Ref<WeaponRecorder>(new WeaponRecorder);
  rec->release();  // the Ref keeps the one reference
  rec->minions = pf::Array::create();
  select(0, 1);
  // A fixed seed makes the draws repeat from run to run. A test that depends on particular draws
  // seeds again itself.
  srand48(1);
  putCursor({50, 50});
  // The scene is built but not started, so a test can place its nodes before the first frame.
  scene = pf::Scene::create();
  host = pf::Node::create();
  scene->addChild(host);
}

void WeaponTest::TearDown() {
  data().withdrawAll();
  data().isPlayOver = false;
  select(0, 0);
  GridTest::TearDown();
}

// All seven levels are cleared first, so only the chosen element has one. This relies on the level
// keys following one another from kDSH_Key_elementLevelEmpty. An element outside 0 to 6 is still
// stored as the selection but gets no level.
void WeaponTest::select(int element, int level) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  for (int e = 0; e <= 6; ++e)
    hub->setIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + e), 0);
  hub->setIntegerForKey(kDSH_Key_lastSelectedElement, element);
  if (element >= 0 && element <= 6)
    hub->setIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element), level);
}

// The first call starts the scene and plays one frame. Later calls just add their node, and null
// adds none.
void WeaponTest::run(pf::Node* node) {
  if (node) host->addChild(node);
  if (!platform.director().runningScene()) {
    platform.director().runWithScene(scene.get());
    platform.step();
  }
}

pf::Node* WeaponTest::addBoss(pf::Point at) {
  rec->boss = pf::Node::create();
  rec->boss->setPosition(at);
  host->addChild(rec->boss.get());
  return rec->boss.get();
}

// The minion goes both on the host and into the recorder's array. Tests take it out of the array
// alone to make it count as gone.
pf::Node* WeaponTest::addMinion(pf::Point at) {
  pf::Node* m = pf::Node::create();
  m->setPosition(at);
  host->addChild(m);
  rec->minions->add(m);
  return m;
}
