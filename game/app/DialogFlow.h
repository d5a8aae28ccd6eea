#pragma once
// The moves the dialogs end with: a fresh board, the mode choice, a game started, a pause answered
// (another dialog opens through SceneFactory::openLayer). The board and the controller stand above
// this floor, so main/ installs what the moves do at start-up.

namespace stage {
class Node;
}

namespace dialogflow {

// What the moves call; a move whose entry is empty does nothing but log.
struct Moves {
    void (*startBoard)() = nullptr;
    void (*startClassic)(stage::Node* sender) = nullptr;
    void (*startTreasure)(stage::Node* sender) = nullptr;
    void (*resumePaused)(stage::Node* dialog) = nullptr;
    void (*leavePaused)(stage::Node* dialog) = nullptr;
};

// Sets what the moves do, replacing what was set before.
void install(const Moves& moves);

// Replaces the running scene with a fresh board for the current level and score.
void startBoard();
// Replaces the running scene with the mode-choice scene.
void goToModeChoice();
// Starts a classic game on a new board scene.
void startClassic(stage::Node* sender);
// Starts a treasure game on a new board scene; the caller has taken the fee.
void startTreasure(stage::Node* sender);
// Resumes the paused board and closes the pause dialog.
void resumePaused(stage::Node* dialog);
// Leaves the paused board for the mode choice.
void leavePaused(stage::Node* dialog);

}  // namespace dialogflow
