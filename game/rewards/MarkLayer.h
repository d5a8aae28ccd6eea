#pragma once
// The daily sign-in: claims the next reward of the seven-day calendar once a day, or all seven at
// once by purchase, and offers the lucky wheel on leaving if it has not been spun today.

#include "app/BaseLayer.h"
#include "app/LateTouchGuard.h"
#include "stage/ui/Widget.h"
#include "store/PurchaseWait.h"

class MarkLayer : public BaseLayer {
  public:
    // Button tags set on entry.
    enum ButtonTag : int { Close = 0, ClaimAll = 1, Claim = 2 };

    // Makes the dialog from "Mark.csb"; null when the layout cannot be loaded.
    static stage::Ptr<MarkLayer> create();
    // Loads the layout into rootNode.
    bool init() override;
    // Blocks touches beneath, shows the layout, wires the buttons, shows the claimed days and starts
    // listening for payment results.
    void onEnter() override;
    // Handles the buttons: began clicks, ended claims, buys all or leaves by the tag.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);
    // Shows the check marks of the days claimed in this cycle.
    void UpadateShowGou();
    // Takes the result of this dialog's claim-all order (the bridge grants all seven days on success)
    // and leaves whatever the result. Results of orders this dialog did not ask for are ignored.
    void PayResult(stage::Ref* result);
    // Lets a waiting claim-all order go on without the dialog.
    void onExit() override;
    // Tells whether a claim-all order is waiting for its result.
    bool isAwaitingPayment() const { return wait_.isWaiting(); }

    MarkLayer() = default;

  private:
    // Shows the claim button while today is open, the claim-all button once it is claimed.
    void showClaimed(bool claimed);
    // Offers the wheel on the parent when it is still unused today, then closes.
    void leave();

    PurchaseWait wait_;
    LateTouchGuard claimAllGuard_;
};
