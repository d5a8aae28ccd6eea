#include "store/SDKManager.h"

#include <cstdio>
#include <functional>

#include "board/GameData.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"

SFNativeIPayResulBackImp payCallback;
SFGameExitCallBackImpl exitCallback;

const char* const SDKManager::s_PayResultMes = "BuyResult";
stage::Ptr<SDKManager> SDKManager::m_pinstance;

namespace {

// Queues work for the main thread; without a running engine the callback has nowhere to go.
void onMainThread(const char* what, std::function<void()> fn) {
    auto* director = stage::Director::getInstance();
    if (!director) {
        stage::log("SDKManager: %s dropped, the game is not running", what);
        return;
    }
    director->runOnMainThread(std::move(fn));
}

void deliverPayResult(int resultCode) {
    onMainThread("payment result", [resultCode] { SDKManager::getInstance()->PayResult(resultCode); });
}

}  // namespace

SDKManager* SDKManager::getInstance() {
    if (!m_pinstance) m_pinstance = stage::makeRef<SDKManager>();
    return m_pinstance.get();
}

void SDKManager::resetInstance() {
    m_pinstance.reset();
}

void SDKManager::PayMoney(int productCode) {
    char code[20] = {};
    std::snprintf(code, sizeof code, "%d", productCode);
    SFGameNativeInterface::setSFIPayResulBack(&payCallback);
    SFGameNativeInterface::pay(code);
}

void SDKManager::PayResult(int resultCode) {
    auto result = stage::Integer::create(resultCode);
    stage::NotificationCenter::getInstance()->postNotification(s_PayResultMes, result.get());
}

bool SDKManager::getSoundEnable() {
    GameData::isOffMusic = !SFGameNativeInterface::isMusicEnabled();
    return true;
}

void SDKManager::EndGame() {
    SFGameNativeInterface::setSFGameExitCallBack(&exitCallback);
    SFGameNativeInterface::onExit();
}

void SFNativeIPayResulBackImp::onCanceled(const char*) {
    deliverPayResult(2);
}
void SFNativeIPayResulBackImp::onFailed(const char*) {
    deliverPayResult(1);
}
void SFNativeIPayResulBackImp::onSuccess(const char*) {
    deliverPayResult(0);
}

void SFGameExitCallBackImpl::onGameExit(bool confirmed) {
    if (!confirmed) return;
    onMainThread("exit confirmation", [] {
        Logic::getInstance()->saveGameData();
        // A board in play only notes its best score; leaving the game stores it like the close button.
        if (auto* board = HelloWorld::getInstance()) board->storeBestScore();
        stage::Director::getInstance()->end();
    });
}
