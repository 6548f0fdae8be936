// The player's volleys, launched by the attack dispatcher (MissileParent's volley makers): elements
// 0..3 leave all at once as basic missiles, 4..6 one every 6 frames through a creator; any other
// element fires nothing.
#pragma once

#include "platform/base/geometry.h"

class MissileParent;

// The cursor's volley, at the dispatcher's targets.
void launchZephVolley(MissileParent* parent, int element, int count, float damageFactor);
// A pet's volley from `origin`, with the shot's sound.
void launchPetVolley(MissileParent* parent, int element, int count, float damageFactor, pf::Point origin);
