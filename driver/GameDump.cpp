// The game state part of the dump; it reads GameData once the game state exists in the build.
#include "Dump.h"

namespace driver {

nlohmann::json dumpGame() {
    return nullptr;
}

}  // namespace driver
