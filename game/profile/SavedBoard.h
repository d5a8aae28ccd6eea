#pragma once
// The saved board ("popData.plist"): the classic level the player left, kept so that Continue can
// go on with it. It is always a state the player could have stopped in: a level in play between
// moves, or a level that has ended with its verdict.

#include <optional>
#include <string>
#include <vector>

struct SavedBoard {
    struct Block {
        int tag = 0;  // row·100 + column
        int colour = 0;
    };
    enum class Verdict {
        InPlay = 0,  // the blocks are the level in play
        Passed = 1,  // the level before guanka was passed: Continue deals guanka afresh
        Missed = 2,  // level guanka missed its target: Continue offers the continue again
    };
    std::vector<Block> blocks;  // in block-list order; none once the level has ended
    int guanka = 1;
    int score = 0;
    Verdict verdict = Verdict::InPlay;
};

// The highest level a saved board may hold, and the most points a level can pay (a whole board in
// one group and the full end bonus): a saved score above guanka times that was not played. Both
// keep the score far from the top of an int.
inline constexpr int kMaxSavedLevel = 40000;
inline constexpr int kMaxLevelPoints = 5 * 100 * 100 + 2000;

// Parses a saved board from property-list text; nothing, with the reason in why, when the text is
// no saved classic board, names a block that cannot be on the board or a number play cannot reach.
std::optional<SavedBoard> parseSavedBoard(const std::string& xml, std::string* why);

// Reads the saved board in the writable directory; nothing when there is none, and nothing with
// exactly one log line when the file is refused.
std::optional<SavedBoard> readSavedBoard();
// Replaces the saved board in one atomic write (gems mirror and mode recorded alongside).
void writeSavedBoard(const SavedBoard& board);
// Removes the saved board: its game is over.
void removeSavedBoard();
