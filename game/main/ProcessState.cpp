/*
 * Runs the separate resets one after another and wires the game last, so the hooks are in place
 * again once the state is cleared.
 */
#include "main/ProcessState.h"

#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "main/Wiring.h"
#include "profile/GlobalInfo.h"
#include "profile/UserData.h"
#include "state/GameData.h"
#include "store/SDKManager.h"

void resetProcessState() {
    GameData::reset();
    HelloWorld::resetClassState();
    GlobalInfo::reset();
    UserData::reset();
    SoundManager::resetInstance();
    SDKManager::resetInstance();
    wireGame();
}
