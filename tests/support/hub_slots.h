// Hub registrations for stand-in receivers, by message name rather than by slot position.
#pragma once

#include <vector>

#include "play/game_data.h"

// A message and the member it calls; the name is checked against the hub's table when compiled.
struct NamedSlot {
  HubName name;
  HubSlot member;
};

// The slots of a block with the named messages filled in.
std::vector<HubSlot> slotsFor(HubBlock block, const std::vector<NamedSlot>& named);
// The named slots of both lists, for a receiver that answers a list of its base's and its own.
std::vector<NamedSlot> joined(std::vector<NamedSlot> first, const std::vector<NamedSlot>& more);
