/*
 * Keeps a classic level between launches by packing it into a property list and building it again.
 * Reading runs from the file checks in readSavedBoard to parseSavedBoard, which tests one entry
 * after another and stops at the first that does not hold; its reason travels back in a string and
 * ends up in the log. Writing does no such tests, so whatever writeSavedBoard stores has to
 * satisfy the rules of the parser, or the next read refuses it.
 */
#include "profile/SavedBoard.h"

#include <array>
#include <filesystem>

#include "profile/GameFiles.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Value.h"
#include "state/BoardTags.h"
#include "state/GameData.h"
#include "state/Rules.h"

namespace {

constexpr const char* kSavedBoard = "popData.plist";
constexpr int kRows = GameData::x;
constexpr int kCols = GameData::y;
constexpr int kColours = 5;
constexpr int kClassicMode = 1;
// A full board's file is about 3 KB.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Lets a check in parseSavedBoard give its reason and the empty result in one statement; why may
// be null when the caller wants no reason.
std::optional<SavedBoard> refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// An entry of another kind counts as missing, so callers can use asInt() or asBool() on the result
// without a second test. The pointer leads into dict and is good only while dict lives.
const stage::Value* find(const stage::ValueMap& dict, const char* key, stage::Value::Type type) {
    auto it = dict.find(key);
    if (it == dict.end() || it->second.getType() != type) return nullptr;
    return &it->second;
}

std::string savedBoardPath() {
    return gameFilePath(kSavedBoard);
}

// Reads the saved board's blocks into board; the reason when an entry cannot be on the board.
std::optional<std::string> readBlocks(const stage::ValueVector& entries, SavedBoard& board) {
    // One larger each way, so that a row up to kRows and a column up to kCols index it directly.
    // On an error board keeps the blocks read so far; parseSavedBoard then drops it whole.
    std::array<std::array<bool, kCols + 1>, kRows + 1> taken{};
    for (const auto& entry : entries) {
        if (entry.getType() != stage::Value::Type::Integer) return "a block entry is no number";
        const int value = entry.asInt();
        // The last digit is the colour, the rest the tag: 3074 gives colour 4 and tag 307, which
        // is row 3, column 7.
        const int colour = value % 10;
        const int tag = value / 10;
        if (value < 0 || colour < 1 || colour > kColours)
            return "block " + std::to_string(value) + " has no colour of the game";
        // The tag has to pass before it is split, because the row and column index taken with no
        // further test.
        if (!boardtag::isGridTag(tag)) return "block " + std::to_string(value) + " lies off the board";
        const boardtag::Cell cell = boardtag::cellOf(tag);
        if (taken[cell.row][cell.col]) return "two blocks on cell " + std::to_string(tag);
        taken[cell.row][cell.col] = true;
        board.blocks.push_back({tag, colour});
    }
    return std::nullopt;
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
    // Bounded before the score is tested, as the level is a factor there: 40000 times 52000 is
    // 2080000000, which still fits a 32-bit int.
    if (level->asInt() > kMaxSavedLevel)
        return refuse(why, "level " + std::to_string(level->asInt()) + " is out of reach");
    const auto* score = find(*dict, "Score", stage::Value::Type::Integer);
    if (!score || score->asInt() < 0) return refuse(why, "no score");
    // At level 3, for example, a score up to 156000 is accepted.
    if (score->asInt() > level->asInt() * kMaxLevelPoints)
        return refuse(why, "score " + std::to_string(score->asInt()) + " is out of reach of level " +
                               std::to_string(level->asInt()));
    const auto* entries = find(*dict, "popData", stage::Value::Type::Vector);
    if (!entries) return refuse(why, "no blocks");

    SavedBoard board;
    board.guanka = level->asInt();
    board.score = score->asInt();
    // Files from before verdicts were kept hold a level in play.
    if (const auto* verdict = find(*dict, "verdict", stage::Value::Type::Integer)) {
        // Tested before the cast, so that the switch below meets only values the enum names.
        const int v = verdict->asInt();
        if (v < 0 || v > static_cast<int>(SavedBoard::Verdict::Missed))
            return refuse(why, "verdict " + std::to_string(v) + " is none of the game's");
        board.verdict = static_cast<SavedBoard::Verdict>(v);
    }
    // The popData entry must exist for each verdict, but only a level in play has it read; after
    // an ended level board.blocks stays empty.
    switch (board.verdict) {
        case SavedBoard::Verdict::InPlay:
            // A level in play always has blocks; an empty board would never reach its end.
            if (entries->asValueVector().empty()) return refuse(why, "no blocks");
            if (auto bad = readBlocks(entries->asValueVector(), board)) return refuse(why, *bad);
            break;
        case SavedBoard::Verdict::Passed:
            // guanka already names the next level here, so the score is held against the level
            // before it. Level 1 has none before it and is refused without asking for a target.
            if (board.guanka < 2 || board.score < rules::levelTarget(board.guanka - 1))
                return refuse(why, "a passed level below its target");
            break;
        case SavedBoard::Verdict::Missed:
            // Reaching the target exactly counts as passing, so an equal score contradicts this
            // verdict.
            if (board.score >= rules::levelTarget(board.guanka))
                return refuse(why, "a missed level at its target");
            break;
    }
    return board;
}

std::optional<SavedBoard> readSavedBoard() {
    const std::string path = savedBoardPath();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, since the library may set an error for a missing file too; having no saved
    // board is normal and must not be logged as a refusal.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    std::string why;
    std::optional<SavedBoard> board;
    if (ec) {
        why = "cannot be read (" + ec.message() + ")";
    } else if (status.type() == std::filesystem::file_type::directory) {
        why = "a folder stands in its place";
    } else if (!stage::FileUtils::isSmallRegularFile(path, kMaxFileBytes, &why)) {
        // A pipe, a device or a socket, or a file far larger than any saved board.
    } else if (auto text = stage::FileUtils::getInstance()->getStringFromFile(path)) {
        board = parseSavedBoard(*text, &why);
    } else {
        why = "cannot be read";
    }
    // Each failed branch above has filled why, either itself or through the call it made, so this
    // one line serves them all.
    if (!board) stage::log("saved board refused: %s: %s", path.c_str(), why.c_str());
    return board;
}

// A failed write is logged but not reported to the caller.
void writeSavedBoard(const SavedBoard& board) {
    stage::ValueVector blocks;
    // The reverse of the split in readBlocks. The colour must stay below 10 or it spills into the
    // tag: tag 307 with colour 12 would come back as tag 308, colour 2.
    for (const auto& block : board.blocks) blocks.emplace_back(block.tag * 10 + block.colour);
    stage::ValueMap dict;
    dict["isCanContinue"] = true;
    dict["popData"] = std::move(blocks);
    dict["guanKa"] = board.guanka;
    dict["Score"] = board.score;
    // parseSavedBoard does not read this back; the UserData constructor sets GameData::money from
    // the profile instead.
    dict["money"] = GameData::money;
    // The mode tells a classic board, which can be continued, from a treasure one.
    dict["mode"] = kClassicMode;
    dict["verdict"] = static_cast<int>(board.verdict);
    const std::string path = savedBoardPath();
    if (!stage::FileUtils::getInstance()->writeValueMapToFile(dict, path))
        stage::log("could not write %s", path.c_str());
}

void removeSavedBoard() {
    stage::FileUtils::getInstance()->removeFile(savedBoardPath());
}
