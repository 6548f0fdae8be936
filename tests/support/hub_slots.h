// Hub registrations for stand-in receivers, by message name rather than by slot position.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "play/game_data.h"

// The slots of a block with the named messages filled in.
std::vector<HubSlot> slotsFor(HubBlock block, std::initializer_list<std::pair<const char*, HubSlot>> named);
