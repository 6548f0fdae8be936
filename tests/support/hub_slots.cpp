/*
 * Turns message names into slot positions by scanning the hub's table; unnamed slots stay
 * default-built. A later duplicate name wins, so in a joined list the second list overrides the
 * first.
 */
#include "tests/support/hub_slots.h"

std::vector<HubSlot> slotsFor(HubBlock block, const std::vector<NamedSlot>& named) {
  std::vector<HubSlot> slots(hubBlockSize(block));
  for (const auto& [name, member] : named)
    for (const HubMessage& m : hubMessages())
      if (m.block == block && m.name && m.name == name.view()) slots[m.slot] = member;
  return slots;
}

std::vector<NamedSlot> joined(std::vector<NamedSlot> first, const std::vector<NamedSlot>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}
