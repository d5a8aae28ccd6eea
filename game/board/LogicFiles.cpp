// The saved board and the sound settings: two property lists in the writable directory.
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "profile/GameFiles.h"
#include "profile/SavedBoard.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Value.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace {

constexpr const char* kSoundSettings = "musicComplte.plist";

void writeDictionary(const stage::ValueMap& dict, const std::string& path) {
    if (!stage::FileUtils::getInstance()->writeValueMapToFile(dict, path))
        stage::log("could not write %s", path.c_str());
}

}  // namespace

std::string Logic::getMyFilePath(const std::string& name) const {
    return gameFilePath(name);
}

// Both saves replace the old file in one atomic write, so a crash never leaves the player without
// either copy.
void Logic::saveGameData() {
    auto* board = HelloWorld::getInstance();
    if (!board || !board->isRunning() || GameData::mode != 1) return;
    writeSavedBoard(board->boardToKeep());
}

void Logic::saveCompletMusic() {
    stage::ValueMap dict;
    dict["isOffMusic"] = GameData::isOffMusic;
    dict["isOffBackgroundMusic"] = GameData::isOffBackgroundMusic;
    dict["maxScore"] = GameData::max_score;
    writeDictionary(dict, getMyFilePath(kSoundSettings));
}
