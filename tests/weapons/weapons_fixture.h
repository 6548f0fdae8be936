// Fixtures for the player's weapons: a recorder standing in for the enemies, the HUD and the
// emotion container (it keeps, in order, the hub messages that reach it), and a running scene.
#pragma once

#include <string>
#include <vector>

#include "platform/base/containers.h"
#include "platform/scene/node.h"
#include "tests/support/field_grid.h"

class WeaponRecorder : public pf::Object {
 public:
  std::vector<std::string> log;
  pf::Ref<pf::Node> boss;
  pf::Ref<pf::Array> minions;
  int shield = 0;
  int adds = 0, subs = 0;
  float bossDamage = 0;
  std::vector<float> minionDamage;

  void explosion(pf::Point, pf::Color4F c);
  void bomb(pf::Object*) { log.push_back("MP_bombCumber"); }
  pf::Node* mainCumber() { return boss.get(); }
  pf::Array* subArray() { return minions.get(); }
  int sheild() { return shield; }
  void decrease(pf::Object* target, float damage, float);
  void spring(float) { log.push_back("CP_startSpringMainCumber"); }
  void subBossLife(float d);
  void add();
  void sub();
  void silence(bool on) { log.push_back(std::string("CP_silenceItem ") + (on ? "true" : "false")); }
  void slow(bool on) { log.push_back(std::string("CP_slowItem ") + (on ? "true" : "false")); }
  void petShot(int element, int count, float factor, pf::Point at);
  std::vector<pf::Point> shotFrom;
  std::vector<float> bossHits;          // "UI_subBossLife" damages
  std::vector<pf::Object*> minionsHit;  // "CP_decreaseLifeForSubCumber" minion targets
  pf::Object* dies = nullptr;           // a minion that leaves the array when hit

  // CP, UI and EP; MP too (explosion and bomb) unless a real dispatcher holds it.
  void attach(bool dispatcherToo);
  // The hit messages only, in order.
  std::vector<std::string> hits() const;
  int count(const std::string& s) const;
  std::vector<pf::Color4F> colours;
};

class WeaponTest : public GridTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The selected element and the stored level of that element.
  void select(int element, int level);
  void run(pf::Node* node);
  pf::Node* addBoss(pf::Point at);
  pf::Node* addMinion(pf::Point at);
  void putCursor(IntPoint c) { *data().zephPoint = c; }

  pf::Ref<WeaponRecorder> rec;
  pf::Node* host = nullptr;  // the running scene's holder of what a case builds
};
