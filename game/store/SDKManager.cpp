#include "store/SDKManager.h"

#include <cstdio>
#include <functional>
#include <string>

#include "board/GameData.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "profile/ProductGoods.h"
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

void deliverPayResult(const char* message, int resultCode) {
    // The library's text may not outlive the callback.
    std::string orderText = message ? message : "";
    onMainThread("payment result", [orderText = std::move(orderText), resultCode] {
        SDKManager::getInstance()->settle(orderText, resultCode);
    });
}

double now() {
    auto* director = stage::Director::getInstance();
    return director ? director->getTotalTime() : 0;
}

const char* resultName(int resultCode) {
    switch (resultCode) {
        case 0:
            return "success";
        case 1:
            return "failed";
        default:
            return "cancelled";
    }
}

}  // namespace

SDKManager* SDKManager::getInstance() {
    if (!m_pinstance) m_pinstance = stage::makeRef<SDKManager>();
    return m_pinstance.get();
}

void SDKManager::resetInstance() {
    m_pinstance.reset();
}

int SDKManager::PayMoney(int productCode, const stage::Node* asker) {
    const int id = orders_.open(productCode, asker, now()).id;
    // The product code, then the order id the library hands back with its answer.
    char code[20] = {};
    std::snprintf(code, sizeof code, "%d:%d", productCode, id);
    SFGameNativeInterface::setSFIPayResulBack(&payCallback);
    SFGameNativeInterface::pay(code);
    return id;
}

void SDKManager::PayResult(int resultCode) {
    auto result = stage::Integer::create(resultCode);
    stage::NotificationCenter::getInstance()->postNotification(s_PayResultMes, result.get());
}

void SDKManager::settle(const std::string& orderText, int resultCode) {
    auto order = orders_.settle(orderText);
    if (!order) {
        stage::log("SDKManager: %s for order \"%s\" ignored: no such order is open", resultName(resultCode),
                   orderText.c_str());
        return;
    }
    stage::debug("SDKManager: order %d (product %d) %s", order->id, order->productCode,
                 resultName(resultCode));
    stage::Ptr<SDKManager> keep(this);  // an observer may reset the game's singletons
    if (resultCode == 0) grantProductGoods(order->productCode);
    // The treasure continue's seconds belong to the board of its dialog; once that has gone the player
    // gets the gems of the same price instead, so nothing paid is lost.
    if (resultCode == 0 && !order->asker && !hasProductGoods(order->productCode))
        stage::log(
            "SDKManager: order %d (product %d) paid after its dialog had left; %d gems granted instead",
            order->id, order->productCode, grantInPlaceOfBoardGoods(order->productCode));
    settling_ = *order;
    PayResult(resultCode);
    settling_.reset();
}

double SDKManager::orderAge(int id) const {
    const Order* order = orders_.find(id);
    return order ? now() - order->openedAt : 0;
}

bool SDKManager::getSoundEnable() {
    GameData::isOffMusic = !SFGameNativeInterface::isMusicEnabled();
    return true;
}

void SDKManager::EndGame() {
    SFGameNativeInterface::setSFGameExitCallBack(&exitCallback);
    SFGameNativeInterface::onExit();
}

void SFNativeIPayResulBackImp::onCanceled(const char* message) {
    deliverPayResult(message, 2);
}
void SFNativeIPayResulBackImp::onFailed(const char* message) {
    deliverPayResult(message, 1);
}
void SFNativeIPayResulBackImp::onSuccess(const char* message) {
    deliverPayResult(message, 0);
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
