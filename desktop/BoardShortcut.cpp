#include "BoardShortcut.h"

#include "stage/Log.h"

#if TILEPOP_HAS_GAME_CONTROL
#include "app/GameControl.h"
#endif

namespace desktop {

bool startBoard(const std::string& mode) {
#if TILEPOP_HAS_GAME_CONTROL
    if (mode == "treasure")
        GameControl::getInstance()->ClikStarDuoBaoMoshi(nullptr);
    else
        GameControl::getInstance()->ClikStarJinDianMoshi(nullptr);
    return true;
#else
    stage::log("--board %s: this build has no board yet", mode.c_str());
    return false;
#endif
}

}  // namespace desktop
