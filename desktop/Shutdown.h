#pragma once
// The desktop program's ways out that the game did not ask for: the window's close, SIGTERM, SIGINT
// and SIGHUP. Each ends the frame loop; the game then saves what its power button saves.

namespace desktop {

// Installs the handlers of SIGTERM, SIGINT and SIGHUP. A handler only notes the signal; the frame
// loop reads the note between frames, so nothing is saved inside a handler.
void catchEndSignals();
// Returns the number of the end signal that has arrived, 0 while none has.
int endSignal();
// Returns the name of an end signal ("SIGTERM", ...).
const char* endSignalName(int signal);

}  // namespace desktop
