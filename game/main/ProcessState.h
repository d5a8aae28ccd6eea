#pragma once
// The game's process-wide state in one place: every singleton and class-wide field that outlives a
// board, a scene or an engine.

// Puts every singleton and class-wide field of the game back to what a fresh process starts with:
// the game state and its lists, the board's class-wide step counter, the profile (dropped without a
// flush), the sound service, the payment bridge and the global lists. Call it with no game running
// (before an engine is made or once its scenes are gone), as a relaunch in the same process does;
// it wires the game again (main/Wiring.h).
void resetProcessState();
