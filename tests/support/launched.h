// The attack objects a dispatcher has running: its children less its standing ones (the
// shock-wave owner, the automatic attacker), for the "nothing left over" checks.
#pragma once

#include <cstddef>

class MissileParent;

std::size_t launched(const MissileParent* mp);
