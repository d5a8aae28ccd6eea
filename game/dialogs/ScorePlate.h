#pragma once
// The plate of the GAME OVER dialogs: the best score in its left well, the final score in its right.

#include "stage/Node.h"

namespace scoreplate {

// Draws score and best on the plate "K_big3/K_little4" of a dialog's layout root; logs once (naming
// the dialog) when the layout has no plate.
void show(stage::Node* root, int score, int best, const char* dialog);

}  // namespace scoreplate
