#pragma once
// Reading back the saved board ("popData.plist") so that an interrupted classic level can go on.

#include <optional>
#include <string>
#include <vector>

struct SavedBoard {
    struct Block {
        int tag = 0;  // row·100 + column
        int colour = 0;
    };
    std::vector<Block> blocks;  // in block-list order
    int guanka = 1;
    int score = 0;
};

// Parses a saved board from property-list text; nothing, with the reason in why, when the text is
// no saved classic board or names a block that cannot be on the board.
std::optional<SavedBoard> parseSavedBoard(const std::string& xml, std::string* why);

// Reads the saved board in the writable directory; nothing when there is none, and nothing with one
// log line when the file is refused.
std::optional<SavedBoard> readSavedBoard();
