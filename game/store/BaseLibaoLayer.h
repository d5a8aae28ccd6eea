#pragma once
// The base of every gift pack: a close button, a pay button and one bundle granted when the pack's own
// payment succeeds. Subclasses name the layout and buttons, request their product and grant.

#include "app/BaseLayer.h"
#include "stage/ui/Widget.h"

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
    // Grants the bundle after a successful payment of this dialog's own request.
    virtual void SendReward();
    // Runs the follow-up after the grant, before the dialog closes.
    virtual void EndReward();

    // Blocks touches beneath, shows the layout, wires the two buttons and starts listening for results.
    void onEnter() override;
    // Stops listening for results: a dialog off the stage grants nothing.
    void onExit() override;
    // Handles both buttons: began clicks, ended pays or closes by the tag.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);
    // Takes a "BuyResult": on success of this dialog's own request grants, follows up and closes.
    void PayResult(int resultCode);

    // Tells whether a payment asked for by this dialog has not been answered yet.
    bool isAwaitingPayment() const { return awaitingPayment_; }

    BaseLibaoLayer() = default;
    ~BaseLibaoLayer() override;

  protected:
    // Loads the layout file into rootNode (not yet added); false when it cannot be loaded.
    bool loadLayout(const char* file);
    // Asks the payment bridge for productCode and remembers that an answer is due to this dialog;
    // ignored while an earlier request of this dialog is unanswered.
    void requestPay(int productCode);

  private:
    void stopObserving();
    bool awaitingPayment_ = false;
};
