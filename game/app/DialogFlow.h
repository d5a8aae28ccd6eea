#pragma once
// The moves the result dialogs end with: a fresh board or the mode choice (another dialog opens
// through SceneFactory::openLayer).

namespace dialogflow {

// Replaces the running scene with a fresh board for the current level and score.
void startBoard();
// Replaces the running scene with the mode-choice scene.
void goToModeChoice();

}  // namespace dialogflow
