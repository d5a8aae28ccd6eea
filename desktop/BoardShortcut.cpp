#include "BoardShortcut.h"

#include "main/GameControl.h"

namespace desktop {

bool startBoard(const std::string& mode) {
    // The treasure entry fee is the mode-choice scene's business; the shortcut skips it.
    if (mode == "treasure")
        GameControl::getInstance()->ClikStarDuoBaoMoshi(nullptr);
    else if (mode == "classic")
        GameControl::getInstance()->ClikStarJinDianMoshi(nullptr);
    else if (mode == "continue")
        GameControl::getInstance()->ClikContinueJinDian(nullptr);
    else
        return false;
    return true;
}

}  // namespace desktop
