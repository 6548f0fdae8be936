// play/hub_messages.h: a message name written as a literal builds only when the hub's table has it.
// Compiled (never linked) by hub_name_literal.cmake with QV_HUB_LITERAL set to the name to try.
#include "play/hub_messages.h"

constexpr HubName kTried = QV_HUB_LITERAL;
static_assert(!kTried.view().empty());
