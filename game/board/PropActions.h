#pragma once
// What each prop of the prop table does on the board, one entry per row of profile/PropTable.h, in
// the same order.

class HelloWorld;
class Logic;
class Pop;

struct PropAction {
    int id;
    // Takes a tap on a block while the prop is armed, in place of selecting (null: the tap selects).
    void (*onTap)(HelloWorld* board, Pop& block);
    // Grows the selection from the tapped block while the prop is armed (null: nothing grows, so a
    // lone block selects nothing).
    void (*grow)(Logic& rules);
    // Runs on the board's step while the prop is armed; true when it used the prop and the rest of
    // the step is skipped (null: nothing).
    bool (*onStep)(HelloWorld& board);
    // Runs when the removal of the selection it made starts (null: nothing).
    void (*onRemoval)(HelloWorld& board);
};

// Returns what the armed prop does; null when the id names no prop (none armed).
const PropAction* findPropAction(int id);
