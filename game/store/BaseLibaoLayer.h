#pragma once
// The base of every gift pack: a close button, a pay button and one bundle, granted by the payment
// bridge when the pack's own order succeeds. Subclasses name the layout and buttons, request their
// product and follow up. While the order waits the pack's buttons are dimmed and do nothing.

#include "app/BaseLayer.h"
#include "app/LateTouchGuard.h"
#include "profile/ProductGoods.h"
#include "stage/ui/Widget.h"
#include "store/PurchaseWait.h"

class BaseLibaoLayer : public BaseLayer {
  public:
    // Button tags set on entry.
    enum ButtonTag : int { Close = 0, Recharge = 1 };

    // Returns the name of the close button among the layout root's children.
    virtual const char* getCloseButtonName() = 0;
    // Returns the name of the pay button among the layout root's children.
    virtual const char* getRechargeButtonName() = 0;
    // Requests the pack's product (through requestPay).
    virtual void clickPay() = 0;
    // Handles the close button; false lets the base remove the dialog.
    virtual bool clickClose();
    // Shows what a successful order of this dialog brought (the bridge has granted the goods).
    virtual void SendReward();
    // Runs the follow-up after the grant, before the dialog closes.
    virtual void EndReward();

    // Blocks touches beneath, shows the layout, wires the two buttons and starts listening for results.
    void onEnter() override;
    // Stops listening for results: a dialog off the stage follows up on nothing (a waiting order still
    // grants through the bridge).
    void onExit() override;
    // Handles both buttons: began clicks, ended pays or closes by the tag.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);
    // Takes a "BuyResult": on success of this dialog's own order follows up and closes.
    void PayResult(int resultCode);

    // Tells whether an order asked for by this dialog has not been answered yet.
    bool isAwaitingPayment() const { return wait_.isWaiting(); }

    BaseLibaoLayer() = default;

  protected:
    // Loads the pack's layout unless the player owns product already (a one-time pack is never offered
    // twice); false, with a log line, when it is owned or the layout is missing.
    bool loadPackLayout(const std::string& file, ProductId product);
    // Opens an order for productCode with the payment bridge; ignored while an earlier order of this
    // dialog is unanswered.
    void requestPay(int productCode);
    // Tells whether a touch on sender is to be ignored: the dialog is leaving, or it waits for an answer.
    bool ignoresTouch(stage::Ref* sender, stage::ui::TouchEventType type) const;

    // Returns the seconds the pay button stays quiet after the pack opens: longer for a pack that
    // opens by itself, with the player's fingers still on the board.
    virtual double quietOnOpening() const { return LateTouchGuard::kQuietSeconds; }

    // Guards the pay button: after the pack opens, after a dialog above it closes, and when it takes
    // the place of a free one.
    LateTouchGuard payGuard_;

  private:
    PurchaseWait wait_;
};
