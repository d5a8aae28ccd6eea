#pragma once
// What the one-time packs of the mode choice do once bought.

#include "stage/Node.h"

// Lets the mode choice under dialog hide the buttons of the packs bought (the bridge has stored the
// bought flag with the goods).
void showOneTimePackBought(stage::Node* dialog);
