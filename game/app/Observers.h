#pragma once
// How every observer of the game leaves the notification centre.

#include "stage/Node.h"

// Ends every observation held by target; does nothing once the engine has gone (an object released
// after the director at process exit).
void stopObserving(const stage::Node* target);
