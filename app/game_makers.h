// The wiring of the game across its folders: what a lower folder calls to reach a higher one (the
// loading scene's routes, the play's parts and exits, the way home, the shared state's sound mode,
// account check and balance tables). The launch installs them before its first scene; every test
// binary installs them before its first case.
#pragma once

// Sets every maker to the game's own. Safe to call again: the same makers are set.
void installGameMakers();
