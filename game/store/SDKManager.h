#pragma once
// The bridge to the payment library: purchases, their results as "BuyResult", the exit confirmation
// and the music flag.
//
// Every purchase is an order with an id unique across launches, which the library carries back in its
// answer. An answer is settled when it arrives, on whatever thread brings it and whatever the frame
// loop is doing: with the stage held (stage::Director::runExclusive) the bridge grants a success's
// goods and records the order as granted in one write of the profile, then acknowledges the purchase
// to the library. Only the asking dialog's follow-up ("BuyResult", posted while the order is the one
// being settled, so each observer can tell its own result from anybody else's) waits for the next
// frame. The library hands out a charged purchase again until it is acknowledged; at launch and at each
// return to the foreground the bridge asks for those and grants each that it has not granted yet.

#include <optional>
#include <string>

#include "sfunityoffline/SFGameNativeInterface.h"
#include "stage/Node.h"
#include "store/OrderBook.h"
#include "store/PurchaseNotice.h"

class SDKManager : public stage::Node {
  public:
    // Name of the notification posted for every payment result; its object is a stage::Integer
    // holding 0 (success), 1 (failed) or 2 (cancelled).
    static const char* const s_PayResultMes;

    // Returns the bridge, creating it on the first call.
    static SDKManager* getInstance();
    // Forgets the bridge (tests).
    static void resetInstance();

    // A dialog waiting for its order's answer may be left after this many seconds.
    static constexpr double kLeaveAfterSeconds = 20;

    // Starts a purchase of product code (0 to 11) for asker and returns the order's id; the result
    // arrives later as "BuyResult".
    int PayMoney(int productCode, const stage::Node* asker = nullptr);
    // Posts "BuyResult" with result code as its object, settling no order; main thread only.
    void PayResult(int resultCode);
    // Settles the open order named by orderText with result code: grants a success's goods and
    // acknowledges the purchase, then queues the dialog's "BuyResult" for the next frame. An answer
    // naming no open order changes nothing and logs one line. Stage held.
    void settle(const std::string& orderText, int resultCode);
    // Grants every purchase the library still holds unfinished that was not granted yet (a process
    // that died before it stored the goods, an answer that never came), and acknowledges each. Main
    // thread, stage held: at launch and at each return to the foreground.
    void restoreUnfinishedPurchases();
    // Returns the order whose result "BuyResult" is posting right now, or null.
    const Order* settlingOrder() const { return settling_ ? &*settling_ : nullptr; }
    // Notes that the dialog of the order being settled took its result (and its goods of the board).
    void noteResultTaken() { resultTaken_ = true; }
    // Notes what the dialog of the order being settled gave on its board (the player is shown it).
    void noteBoardGoodsGiven(const PurchaseGoods& given) { boardGoodsGiven_ = given; }
    // Returns the open order with id, or null.
    const Order* findOrder(int id) const { return orders_.find(id); }
    // Tells whether order id is still waiting for its answer.
    bool isOrderOpen(int id) const { return orders_.find(id) != nullptr; }
    // Returns how long order id has waited, in unscaled seconds (0 when it is not open).
    double orderAge(int id) const;
    // Lets the dialog of order id go: the order stays open and its success still grants.
    void releaseOrder(int id) { orders_.forgetAsker(id); }
    // Tells whether a dialog that asked for an open order is still there (the back key rests, so that no
    // other dialog opens over it).
    bool isDialogWaiting() const { return orders_.anyAskerPresent(); }
    // Returns the id of the order opened last (0 before the first of this launch).
    int lastOrderId() const { return orders_.lastId(); }
    // Returns the number of orders not answered yet.
    int openOrderCount() const { return orders_.openCount(); }
    // Returns the orders of this launch not answered yet, by id.
    const OrderBook& orders() const { return orders_; }
    // Sets GameData::isOffMusic to the opposite of the library's music flag; returns true.
    bool getSoundEnable();
    // Shows the library's exit confirmation; a yes saves the board and ends the game.
    void EndGame();
    // Sets what a yes to the exit question saves before the game ends (the board stands above this
    // floor, so main/ sets it at start-up).
    using ExitSave = void (*)();
    static void setExitSave(ExitSave save);

    SDKManager() = default;

  private:
    // Grants the goods of a charged order, records it as granted and stores both in one write;
    // boardGoodsInGems pays the treasure continue's seconds in gems (its board has gone). True when
    // the write reached the store; brought, if given, gets what the grant changed.
    bool grantOrder(const std::string& reference, int productCode, bool boardGoodsInGems,
                    PurchaseGoods* brought = nullptr);
    // Tells the library that the goods of reference are stored, once the store is synced.
    void acknowledge(const std::string& reference);
    // Posts "BuyResult" for a settled order, then pays the seconds of a continue whose dialog did not
    // take them in gems, and tells the player what the payment brought; main thread.
    void followUp(const Order& order, int resultCode, PurchaseGoods brought);
    // Shows the notice of an answered payment at the next frame, after any scene the follow-up asked for.
    static void tellPlayer(int resultCode, const PurchaseGoods& brought);

    static stage::Ptr<SDKManager> m_pinstance;
    OrderBook orders_;
    std::optional<Order> settling_;
    bool resultTaken_ = false;
    PurchaseGoods boardGoodsGiven_;
};

// The game's receiver of purchase results: each settles its order at once (SDKManager::settle).
class SFNativeIPayResulBackImp : public SFNativeIPayResulBack {
  public:
    // Settles the order named by message as cancelled.
    void onCanceled(const char* message) override;
    // Settles the order named by message as failed.
    void onFailed(const char* message) override;
    // Settles the order named by message as paid.
    void onSuccess(const char* message) override;
};

// The game's receiver of the exit confirmation.
class SFGameExitCallBackImpl : public SFNativeGameExitCallBack {
  public:
    // On yes, saves the board and ends the main loop (on the main thread); on no, does nothing.
    void onGameExit(bool confirmed) override;
};

extern SFNativeIPayResulBackImp payCallback;
extern SFGameExitCallBackImpl exitCallback;
