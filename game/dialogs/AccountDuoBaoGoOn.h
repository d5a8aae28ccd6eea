#pragma once
// The treasure-mode continue dialog: buys 15 more seconds for the same score, or gives up.

#include "app/BaseLayer.h"
#include "app/LateTouchGuard.h"
#include "stage/ui/Widget.h"
#include "store/PurchaseWait.h"

class AccountDuoBaoGoOn : public BaseLayer {
  public:
    // Button tags set on entry.
    enum ButtonTag : int { Close = 0, Continue = 2 };
    // Seconds on the clock of the board a purchase starts.
    static constexpr int kBoughtSeconds = 15;

    // Makes the dialog from "TG_DBjixu.csb"; null when the layout cannot be loaded.
    static stage::Ptr<AccountDuoBaoGoOn> create();
    // Loads the layout into rootNode.
    bool init() override;
    // Blocks touches beneath, shows the layout, wires the buttons and starts observing "BuyResult".
    void onEnter() override;
    // Clicks on touch began; a release gives up (close) or asks for the purchase (continue).
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);
    // Takes a payment result: success of this dialog's own order starts a board with 15 seconds.
    void PayResult(stage::Ref* result);
    // Lets a waiting order go on without the dialog.
    void onExit() override;

    AccountDuoBaoGoOn() = default;

  private:
    PurchaseWait wait_;
    LateTouchGuard continueGuard_;
};
