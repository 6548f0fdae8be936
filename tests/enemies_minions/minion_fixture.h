// The container with its real minions, and a recorder standing in for the dispatcher's volley.
#pragma once

#include <string>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "enemies/cumber.h"
#include "enemies/cumber_parent.h"
#include "enemies/sub_cumber.h"
#include "enemy_fixture.h"
#include "tests/support/hub_slots.h"

class VolleyRecorder : public EnemyRecorder {
 public:
  void volley(int element, int count, float factor) {
    note("MP_createZephMissile " + std::to_string(element) + " " + std::to_string(count) + " " +
         std::to_string(factor).substr(0, 3));
  }
  void tickingBomb(IntPoint c) {
    note("MP_createTickingTimeBomb " + std::to_string(c.x) + "," + std::to_string(c.y));
  }
};

class MinionTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    vrec = pf::Ref<VolleyRecorder>(new VolleyRecorder);
    vrec->release();
  }
  // The container on an empty field (chapter and stage chosen first), its own minions taken off so a
  // case makes the ones it needs; the recorder stands in for the dispatcher.
  void build(int chapter = 2, int stage = 2) {
    useStage(chapter, stage);
    RaziDodeData::sharedInstance()->setGameStart();
    putCursor(IntPoint(1, 1));
    cp = CumberParent::create();
    ASSERT_NE(cp, nullptr);
    vrec->attachAround();
    run(cp);
    while (SubCumber* m = cp->minion(0)) {
      data().communication("CP_removeSubCumber", static_cast<pf::Object*>(m));
      m->removeFromParent(true);
    }
    RaziDodeData::sharedInstance()->subCumberToggle = false;
    ASSERT_TRUE(GameData::sharedGameData()->regMP(
        vrec.get(),
        slotsFor(HubBlock::MP, {{"MP_createZephMissile", pf::sel(&VolleyRecorder::volley)},
                                {"MP_stopAutoAttacker", pf::sel(&EnemyRecorder::stopAutoAttacker)},
                                {"MP_createTickingTimeBomb", pf::sel(&VolleyRecorder::tickingBomb)},
                                {"MP_startFire", pf::sel(&EnemyRecorder::startFire)}})));
    cp->mainCumber()->attackRate = 1 << 30;
  }
  // A new minion walking from the cell.
  SubCumber* spawn(IntPoint c) {
    std::size_t before = cp->getSubCumberArrayPointer()->count();
    data().communication("CP_createSubCumber", c);
    return cp->getSubCumberArrayPointer()->count() > before ? cp->minion(before) : nullptr;
  }
  int minions() { return cp->getSubCumberCount(); }
  void selectElement(int element, int level) {
    DataStorageHub* hub = DataStorageHub::sharedInstance();
    hub->setIntegerForKey(kDSH_Key_lastSelectedElement, element);
    hub->setIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element), level);
  }
  void hit(pf::Object* target, float damage, float angle = 0) {
    data().communication("CP_decreaseLifeForSubCumber", target, damage, angle);
  }

  pf::Ref<VolleyRecorder> vrec;
  CumberParent* cp = nullptr;
};
