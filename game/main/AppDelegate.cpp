#include "main/AppDelegate.h"

#include "app/Language.h"
#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "main/Wiring.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "state/GameData.h"
#include "store/SDKManager.h"

namespace {
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
// What a screen of another shape shows beside or above and below the game: the evening sky, dimmed.
constexpr const char* kBackdrop = "ui/backdrop.png";
constexpr stage::Color4B kBackdropColour{34, 22, 74, 255};
}  // namespace

AppDelegate::AppDelegate() {
    wireGame();
}

AppDelegate::~AppDelegate() {
    auto* director = stage::Director::getInstance();
    stage::Director::StageLock stage;
    if (director) stage = director->lockStage();  // a payment answer may be storing its goods
    UserData::Destory();
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = stage::Director::getInstance();
    if (!director) return false;
    if (!director->getOpenGLView()) {
        auto view = stage::RenderView::create("My Game");
        view->setFrameSize(windowSize_.width, windowSize_.height);
        director->setOpenGLView(view);
    }
    // Every screen shape shows the whole 640 × 1136 design, fitted and centred, with a backdrop in
    // the spare bands.
    stage::RenderView* view = director->getOpenGLView();
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, stage::ResolutionPolicy::ShowAll);
    view->setBackdrop(kBackdrop, kBackdropColour);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    SDKManager::getInstance()->getSoundEnable();
    Language::start(systemLanguage_);
    auto scene = SceneFactory::createScene(SceneTag::Load);
    if (!scene) return false;
    director->runWithScene(scene);
    // Purchases charged while the game was not there to store them (it was killed, or the answer
    // never came) are granted now, each once.
    auto stage = director->lockStage();
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto* director = stage::Director::getInstance();
    if (!director) return;
    auto stage = director->lockStage();  // a payment answer may be storing its goods
    auto* board = HelloWorld::getInstance();
    if (board) {
        // A phone may kill the game in the background without a word: keep the best reached so far
        // and the level in play.
        board->storeBestScore();
        Logic::getInstance()->saveGameData();
    }
    director->stopAnimation();
}

void AppDelegate::applicationWillTerminate() {
    auto* board = HelloWorld::getInstance();
    if (board && board->isRunning()) board->saveForLeaving();
}

void AppDelegate::applicationWillEnterForeground() {
    auto* director = stage::Director::getInstance();
    if (!director) return;
    auto stage = director->lockStage();
    director->startAnimation();
    // The payment sheet may have sent the game to the background; what it charged meanwhile and
    // could not answer is granted now.
    SDKManager::getInstance()->restoreUnfinishedPurchases();
}
