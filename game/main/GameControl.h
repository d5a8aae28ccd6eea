#pragma once
// The controller between the menus and the board: starts the modes, carries out the pause dialog's
// choices and tells the first start of a calendar day.

#include <array>
#include <memory>
#include <string>

#include "stage/Node.h"

// Index of GameControl::p_fuc.
enum class ClikTag : int {
    GameStart = 0,         // load scene → mode choice
    StarJinDianMoshi = 1,  // start a classic game
    StarDuoBaoMoshi = 2,   // start a treasure game
};

struct SavedBoard;

class GameControl {
  public:
    using ClikFn = void (GameControl::*)(stage::Node*);
    // The operations of the ClikTags, in tag order.
    static const std::array<ClikFn, 3> p_fuc;

    // Returns the controller, creating it on the first call.
    static GameControl* getInstance();

    // Calls the table entry for tag with the touched node; a tag outside the table is refused.
    void dispatchCliKButton(ClikTag tag, stage::Node* sender);
    // Replaces the running scene with the mode choice.
    void ClikGameStart(stage::Node* sender);
    // Starts a classic game on a new board scene.
    void ClikStarJinDianMoshi(stage::Node* sender);
    // Goes on with the saved classic board (continueSavedBoard). Does nothing when no saved board
    // is there or it is refused.
    void ClikContinueJinDian(stage::Node* sender);
    // Goes on with a saved classic level: its blocks, level and score set up as a kept board; a
    // passed level's next level dealt afresh; a missed level's continue offer shown again.
    void continueSavedBoard(const SavedBoard& saved);
    // Starts a treasure game (score 0) on a new board scene; the caller has taken the fee.
    void ClikStarDuoBaoMoshi(stage::Node* sender);
    // Resumes the paused board and closes the pause dialog.
    void PauseClikContinue(stage::Node* dialog);
    // Leaves the paused board for the mode choice and resets the game for a new one.
    void PauseClikLeave(stage::Node* dialog);

    // Returns today's local date as "%d%02d%02d" (year, month, day).
    std::string getCurrentTime();
    // Tells whether this is the first start of the calendar day; on a new day resets the daily keys.
    bool IsFistLoadGameToday();

    GameControl() = default;
};
