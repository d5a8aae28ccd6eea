#pragma once
// The bridge to the payment library: purchases, their results as "BuyResult", the exit confirmation
// and the music flag. Library callbacks may come from any thread; the bridge hands each one to the
// engine's main thread before anything of the game is touched.
//
// Every purchase is an order. The library answers with the order's id, and the bridge settles each
// order once: it grants the goods of a success itself (whether or not the asking dialog is still
// open), then posts "BuyResult" while the order is the one being settled, so that each observer can
// tell its own result from anybody else's.

#include <optional>
#include <string>

#include "sfunityoffline/SFGameNativeInterface.h"
#include "stage/Node.h"
#include "store/OrderBook.h"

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
    // Settles the open order named by orderText with result code: grants a success's goods, then
    // posts "BuyResult". An answer naming no open order changes nothing and logs one line. Main
    // thread only.
    void settle(const std::string& orderText, int resultCode);
    // Returns the order whose result "BuyResult" is posting right now, or null.
    const Order* settlingOrder() const { return settling_ ? &*settling_ : nullptr; }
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
    // Returns the id of the order opened last (0 before the first).
    int lastOrderId() const { return orders_.lastId(); }
    // Returns the number of orders not answered yet.
    int openOrderCount() const { return orders_.openCount(); }
    // Sets GameData::isOffMusic to the opposite of the library's music flag; returns true.
    bool getSoundEnable();
    // Shows the library's exit confirmation; a yes saves the board and ends the game.
    void EndGame();

    SDKManager() = default;

  private:
    static stage::Ptr<SDKManager> m_pinstance;
    OrderBook orders_;
    std::optional<Order> settling_;
};

// The game's receiver of purchase results.
class SFNativeIPayResulBackImp : public SFNativeIPayResulBack {
  public:
    // Delivers result 2 for the order named by message to the main thread.
    void onCanceled(const char* message) override;
    // Delivers result 1 for the order named by message to the main thread.
    void onFailed(const char* message) override;
    // Delivers result 0 for the order named by message to the main thread.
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
