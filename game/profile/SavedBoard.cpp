#include "profile/SavedBoard.h"

#include <array>

#include "board/BoardTags.h"
#include "board/Logic.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Value.h"

namespace {

constexpr const char* kSavedBoard = "popData.plist";
constexpr int kRows = GameData::kRows;
constexpr int kCols = GameData::kCols;
constexpr int kColours = 5;
constexpr int kClassicMode = 1;

std::optional<SavedBoard> refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

const stage::Value* find(const stage::ValueMap& dict, const char* key, stage::Value::Type type) {
    auto it = dict.find(key);
    if (it == dict.end() || it->second.getType() != type) return nullptr;
    return &it->second;
}

}  // namespace

std::optional<SavedBoard> parseSavedBoard(const std::string& xml, std::string* why) {
    std::string error;
    auto dict = stage::plist::read(xml, &error);
    if (!dict) return refuse(why, "not a property list (" + error + ")");

    const auto* marker = find(*dict, "isCanContinue", stage::Value::Type::Bool);
    if (!marker || !marker->asBool()) return refuse(why, "not a saved board");
    // Boards saved before the mode was recorded cannot tell a treasure board from a classic one.
    const auto* mode = find(*dict, "mode", stage::Value::Type::Integer);
    if (!mode) return refuse(why, "no mode recorded");
    if (mode->asInt() != kClassicMode) return refuse(why, "written by a treasure game");
    const auto* level = find(*dict, "guanKa", stage::Value::Type::Integer);
    if (!level || level->asInt() < 1) return refuse(why, "no level");
    const auto* score = find(*dict, "Score", stage::Value::Type::Integer);
    if (!score || score->asInt() < 0) return refuse(why, "no score");
    const auto* entries = find(*dict, "popData", stage::Value::Type::Vector);
    if (!entries) return refuse(why, "no blocks");
    // A level in play always has blocks; an empty board would never reach its end.
    if (entries->asValueVector().empty()) return refuse(why, "no blocks");

    SavedBoard board;
    board.guanka = level->asInt();
    board.score = score->asInt();
    std::array<std::array<bool, kCols + 1>, kRows + 1> taken{};
    for (const auto& entry : entries->asValueVector()) {
        if (entry.getType() != stage::Value::Type::Integer) return refuse(why, "a block entry is no number");
        const int value = entry.asInt();
        const int colour = value % 10;
        const int tag = value / 10;
        if (value < 0 || colour < 1 || colour > kColours)
            return refuse(why, "block " + std::to_string(value) + " has no colour of the game");
        if (!boardtag::isGridTag(tag))
            return refuse(why, "block " + std::to_string(value) + " lies off the board");
        const boardtag::Cell cell = boardtag::cellOf(tag);
        if (taken[cell.row][cell.col]) return refuse(why, "two blocks on cell " + std::to_string(tag));
        taken[cell.row][cell.col] = true;
        board.blocks.push_back({tag, colour});
    }
    return board;
}

std::optional<SavedBoard> readSavedBoard() {
    auto* files = stage::FileUtils::getInstance();
    const std::string path = Logic::getInstance()->getMyFilePath(kSavedBoard);
    if (!files->isFileExist(path)) return std::nullopt;
    auto text = files->getStringFromFile(path);
    std::string why = "cannot be read";
    std::optional<SavedBoard> board = text ? parseSavedBoard(*text, &why) : std::nullopt;
    if (!board) stage::log("saved board refused: %s", why.c_str());
    return board;
}
