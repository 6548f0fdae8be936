// The game's process-long state brought back to that of a process that has not launched yet, so
// a case that counts on a first launch passes in a binary run whole.
#pragma once

// Forgets the launched application, the shared player state, the server client (once its workers
// returned), the selected stage and the play's hub, and reloads the save from this case's
// writable folder. Call it with the case's test platform in place.
void freshLaunch();
