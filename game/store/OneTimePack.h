#pragma once
// What the one-time packs of the mode choice do once bought.

#include "stage/Node.h"

// Stores the pack's bought flag as true, flushes, and lets the mode choice under dialog hide the
// pack's button.
void rememberOneTimePack(stage::Node* dialog, const char* boughtKey);
