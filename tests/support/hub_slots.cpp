#include "tests/support/hub_slots.h"

#include <string>

std::vector<HubSlot> slotsFor(HubBlock block, std::initializer_list<std::pair<const char*, HubSlot>> named) {
  std::vector<HubSlot> slots(hubBlockSize(block));
  for (const auto& [name, member] : named)
    for (const HubMessage& m : hubMessages())
      if (m.block == block && m.name && std::string(m.name) == name) slots[m.slot] = member;
  return slots;
}
