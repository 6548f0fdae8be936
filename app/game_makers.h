// The wiring of the game's scenes across its folders: the makers a lower folder calls to reach a
// scene of a higher one (the loading scene's routes, the play's exits, the way home). The launch
// installs them before its first scene; every test binary installs them before its first case.
#pragma once

// Sets every maker to the game's own scene. Safe to call again: the same makers are set.
void installGameMakers();
