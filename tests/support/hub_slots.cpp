#include "tests/support/hub_slots.h"

std::vector<HubSlot> slotsFor(HubBlock block, std::initializer_list<NamedSlot> named) {
  std::vector<HubSlot> slots(hubBlockSize(block));
  for (const auto& [name, member] : named)
    for (const HubMessage& m : hubMessages())
      if (m.block == block && m.name && m.name == name.view()) slots[m.slot] = member;
  return slots;
}
