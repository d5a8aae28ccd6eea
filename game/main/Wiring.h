#pragma once
// Fills what the lower floors leave open: the factory's makers, the dialogs' moves, the back key,
// the exit save and a block's tap rule. The game's entry points (the application and the process
// reset) call it.

// Installs every maker and hook; running it again changes nothing.
void wireGame();
