// The parts of a play that the folders above play build: the enemies, the cursor's effects, the
// chosen pet and the element item. The play scene knows only this base and these makers; the launch
// installs the game's own (app/game_makers.cpp) and a test may stand in others. A missing maker
// leaves its part out, and the play still runs.
#pragma once

#include "platform/base/object.h"
#include "platform/scene/node.h"

// What the play scene asks of its enemy container.
class PlayEnemies : public pf::Node {
 public:
  virtual void startEnemies() = 0;  // the count is over
  virtual void allStop() = 0;       // the play has ended
  // The boss's attack start and end, reported to the HUD's boss life.
  virtual void setAttackCallbacks(pf::Object* target, pf::SelVoid start, pf::SelVoid end) = 0;
};

// Each maker answers an autoreleased node, or null for none.
struct PlayPartMakers {
  void (*installEffects)() = nullptr;               // each play, before the enemies and the cursor
  PlayEnemies* (*enemies)() = nullptr;              // the enemy container
  pf::Node* (*pet)(int code) = nullptr;             // the pet of a slot's code
  pf::Node* (*elementItem)(int element) = nullptr;  // the element's item, already casting
};

// The process's makers.
PlayPartMakers& playPartMakers();
