#include "App.h"

#include "app/AppDelegate.h"
#include "app/SoundManager.h"
#include "board/GameData.h"
#include "profile/GlobalInfo.h"
#include "profile/UserData.h"
#include "store/SDKManager.h"

namespace driver {

App::App() : app_(std::make_unique<AppDelegate>()) {}
App::~App() = default;

void App::resetProcessState() {
    GameData::reset();
    GlobalInfo::reset();
    UserData::reset();
    SoundManager::resetInstance();
    SDKManager::resetInstance();
}

bool App::launch() {
    return app_->applicationDidFinishLaunching();
}
void App::enterBackground() {
    app_->applicationDidEnterBackground();
}
void App::enterForeground() {
    app_->applicationWillEnterForeground();
}

}  // namespace driver
