#pragma once
// The moves the result dialogs end with: a fresh board, the mode choice, or another dialog.

#include "app/SceneTag.h"
#include "stage/Node.h"

namespace dialogflow {

// Replaces the running scene with a fresh board for the current level and score.
void startBoard();
// Replaces the running scene with the mode-choice scene.
void goToModeChoice();
// Makes the dialog for tag and adds it to parent at z; null (with a log line) when it cannot be made.
stage::Node* openDialog(stage::Node* parent, LayerTag tag, int z);

}  // namespace dialogflow
