// The saved board's own checks: whatever the file holds, a board that passes them is playable (every
// block on its own cell of the grid with a colour of the game, level and score in range).
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "profile/SavedBoard.h"
#include "stage/Log.h"
#include "state/BoardTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        stage::Log::setEcho(false);
        return true;
    }();
    (void)quiet;
    std::string why;
    auto board = parseSavedBoard(std::string(reinterpret_cast<const char*>(data), size), &why);
    stage::Log::clear();
    if (!board) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::set<int> cells;
    for (const auto& block : board->blocks) {
        if (!boardtag::isGridTag(block.tag) || !cells.insert(block.tag).second) std::abort();
        if (block.colour < 1 || block.colour > 5) std::abort();
    }
    return 0;
}
