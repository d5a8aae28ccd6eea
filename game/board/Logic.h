#pragma once
// The board's rules that do not depend on the scene: how a tap grows into a selection, level
// targets, prop prices, score formulas and the whole-board recolour; plus the two saved files.

#include <string>

class Logic {
  public:
    // The one instance; null until the first getInstance().
    static Logic* share;
    // Returns the instance, creating it on first use.
    static Logic* getInstance();

    // Grows the selection (holding just the tapped block) by the armed prop; highlights it and
    // shows its score, or empties it when it holds fewer than two blocks.
    void add_click_pop();
    // Toggles the highlight of every selected block, in selection order.
    void changeColor_ofClickPop();
    // Returns the cumulative score target of the current classic level.
    int getMuBiao() const;
    // Returns the cumulative score target of a classic level.
    int targetOf(int level) const;
    // Returns the price in gems of a prop of the prop table (profile/PropTable.h).
    int getMoneyOfSkill(int prop) const;
    // Returns the score shown for a selected group of n blocks: 5·n².
    int getOnesClickRomve(int n) const;
    // Returns the points of the i-th block (from 1) of a removal: 10·(i − 1) + 5.
    int getOneByOneRomveOfIndex(int i) const;
    // Returns the end bonus for k blocks left: 2000 − 20·k², never below 0.
    int getLastScore(int k) const;
    // Gives every block on the board a new random colour, without highlight.
    void updataTempPopColor();

    // Returns where a file of the game lives: its path in the asset search, else the writable
    // directory followed by the name.
    std::string getMyFilePath(const std::string& name) const;
    // Keeps the classic level on the board in "popData.plist" (profile/SavedBoard.h): the board in
    // play, or the verdict of a level that has ended. Nothing is written off the board or in treasure
    // mode, so the file keeps the classic level last left.
    void saveGameData();
    // Writes the sound switches and the treasure best to "musicComplte.plist".
    void saveCompletMusic();

    // Grows the selection (the tapped block) to its same-coloured group over side neighbours.
    void growGroup();
    // Grows the selection (the tapped block) to the 3 × 3 square around it (the bomb).
    void growSquare();
};
