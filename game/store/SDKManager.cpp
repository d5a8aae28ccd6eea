#include "store/SDKManager.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <string>

#include "profile/ProductGoods.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"
#include "state/GameData.h"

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
    const std::string orderText = message ? message : "";
    const bool settled = stage::Director::runExclusive(
        [&](stage::Director&) { SDKManager::getInstance()->settle(orderText, resultCode); });
    // A charge stays unfinished in the library, which hands it out again at the next launch.
    if (!settled) stage::log("SDKManager: payment result dropped, the game is not running");
}

SDKManager::ExitSave& exitSave() {
    static SDKManager::ExitSave save = nullptr;
    return save;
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

// Reads an order reference the bridge made (a decimal id); 0 when it is not one.
int orderIdOf(const std::string& reference) {
    int id = 0;
    const auto [end, error] = std::from_chars(reference.data(), reference.data() + reference.size(), id);
    return error == std::errc{} && end == reference.data() + reference.size() && id > 0 ? id : 0;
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
    // Held also when a caller outside a frame asks: an answer may be settling an earlier order.
    stage::Director::StageLock stage;
    if (auto* director = stage::Director::getInstance()) stage = director->lockStage();
    // The id is stored before the library hears of it, so no later launch can use it again.
    const int id = UserData::getInstance()->takeOrderId(orders_.lastId());
    orders_.open(id, productCode, asker, now());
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

bool SDKManager::grantOrder(const std::string& reference, int productCode, bool boardGoodsInGems,
                            PurchaseGoods* brought) {
    const PurchaseGoods before = currentHoldings();
    UserData::Transaction grant;
    grantProductGoods(productCode);
    // The treasure continue's seconds belong to the board of its dialog; once that has gone the player
    // gets the gems of the same price instead, so nothing paid is lost.
    if (boardGoodsInGems && !hasProductGoods(productCode))
        stage::log(
            "SDKManager: order %s (product %d) paid after its dialog had left; %d gems granted instead",
            reference.c_str(), productCode, grantInPlaceOfBoardGoods(productCode));
    UserData::getInstance()->recordGrantedOrder(reference);
    if (brought) *brought = broughtBetween(before, currentHoldings());
    return grant.commit();
}

void SDKManager::acknowledge(const std::string& reference) {
    // Acknowledged only once the goods would survive a power cut too.
    if (auto* store = stage::UserDefault::getInstance()) store->waitForSyncs();
    SFGameNativeInterface::finishPurchase(reference.c_str());
}

void SDKManager::settle(const std::string& orderText, int resultCode) {
    auto order = orders_.settle(orderText);
    if (!order) {
        if (resultCode == 0 && UserData::getInstance()->isOrderGranted(orderText)) {
            stage::log("SDKManager: success for order \"%s\" ignored: its goods are granted already",
                       orderText.c_str());
            return;
        }
        stage::log("SDKManager: %s for order \"%s\" ignored: no such order is open", resultName(resultCode),
                   orderText.c_str());
        return;
    }
    stage::debug("SDKManager: order %d (product %d) %s", order->id, order->productCode,
                 resultName(resultCode));
    stage::Ptr<SDKManager> keep(this);  // an observer may reset the game's singletons
    PurchaseGoods brought;
    if (resultCode == 0 && hasProductGoods(order->productCode)) {
        if (grantOrder(orderText, order->productCode, false, &brought))
            acknowledge(orderText);
        else
            stage::log("SDKManager: order %d stays unfinished: its goods could not be stored", order->id);
    }
    // The dialog hears of it at the next frame; the goods are stored already.
    const Order settled = *order;
    auto* director = stage::Director::getInstance();
    if (!director) return;
    director->runOnMainThread(
        [keep, settled, resultCode, brought] { keep->followUp(settled, resultCode, brought); });
}

void SDKManager::followUp(const Order& order, int resultCode, PurchaseGoods brought) {
    settling_ = order;
    resultTaken_ = false;
    boardGoodsGiven_ = {};
    PayResult(resultCode);
    settling_.reset();
    if (resultCode == 0 && !hasProductGoods(order.productCode)) {
        // Goods of the board: its dialog took them, or the gems of the same price stand in for them.
        const std::string reference = std::to_string(order.id);
        if (resultTaken_) {
            brought = boardGoodsGiven_;
            UserData::Transaction taken;
            UserData::getInstance()->recordGrantedOrder(reference);
            if (taken.commit()) acknowledge(reference);
        } else if (grantOrder(reference, order.productCode, true, &brought)) {
            acknowledge(reference);
        }
    }
    tellPlayer(resultCode, brought);
}

void SDKManager::tellPlayer(int resultCode, const PurchaseGoods& brought) {
    auto* director = stage::Director::getInstance();
    if (!director) return;
    director->runOnMainThread([resultCode, brought] {
        if (resultCode == 0)
            showPurchaseGranted(brought);
        else
            showPurchaseNotGranted(resultCode);
    });
}

void SDKManager::restoreUnfinishedPurchases() {
    const auto unfinished = SFGameNativeInterface::getUnfinishedPurchases();
    for (const auto& purchase : unfinished)
        UserData::getInstance()->noteOrderIdUsed(orderIdOf(purchase.orderReference));
    for (const auto& purchase : unfinished) {
        const std::string& reference = purchase.orderReference;
        if (orders_.find(orderIdOf(reference))) {
            // Charged in this launch, its answer still on the way: settled now, the answer then finds
            // nothing open.
            settle(reference, 0);
            continue;
        }
        if (UserData::getInstance()->isOrderGranted(reference)) {
            stage::log("SDKManager: order %s was granted before; acknowledging it", reference.c_str());
            SFGameNativeInterface::finishPurchase(reference.c_str());
            continue;
        }
        stage::log("SDKManager: order %s (product %d) was charged but not granted; granting it now",
                   reference.c_str(), purchase.productCode);
        PurchaseGoods brought;
        if (grantOrder(reference, purchase.productCode, true, &brought)) {
            acknowledge(reference);
            tellPlayer(0, brought);
        }
    }
}

double SDKManager::orderAge(int id) const {
    const Order* order = orders_.find(id);
    return order ? now() - order->openedAt : 0;
}

bool SDKManager::getSoundEnable() {
    GameData::isOffMusic = !SFGameNativeInterface::isMusicEnabled();
    return true;
}

void SDKManager::setExitSave(ExitSave save) {
    exitSave() = save;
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
        if (auto save = exitSave()) save();
        stage::Director::getInstance()->end();
    });
}
