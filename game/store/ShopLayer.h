#pragma once
// The shop over the mode choice: four gem packages paid through the payment bridge, and the gem count.
// While a package's order waits for its answer the shop's buttons are dimmed and do nothing.

#include "app/BaseLayer.h"
#include "app/LateTouchGuard.h"
#include "stage/ui/Widget.h"
#include "store/PurchaseWait.h"

class ShopLayer : public BaseLayer {
  public:
    // Button tags set on entry; a package's tag is also its pending-package value.
    enum ButtonTag : int { Close = 0, Gems30 = 1, Gems100 = 2, Gems130 = 3, Gems160 = 4 };
    // Pending package before the first purchase request.
    static constexpr int kNoPackage = 5;

    // Makes the shop from "Shop.csb"; null when the layout cannot be loaded.
    static stage::Ptr<ShopLayer> create();
    // Loads the layout into rootNode and sets the pending package to none.
    bool init() override;
    // Blocks touches beneath, shows the layout, wires the buttons, shows the gem counter and starts
    // listening for results.
    void onEnter() override;
    // Stops listening for results: a shop off the stage grants nothing.
    void onExit() override;
    // Returns the button named name inside the root's child named group.
    stage::ui::Button* getButton(const char* group, const char* name);
    // Handles the five buttons: began clicks, ended closes or asks for the package's payment.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);
    // Takes a "BuyResult": the shop's own order ends its wait (the bridge has granted the gems).
    void PayResultCallback(int resultCode);

    // Returns the pending package (1 to 4, 5 none yet, 0 closed).
    int getPendingPackage() const { return pendingPackage_; }
    // Tells whether an order of the shop has not been answered yet.
    bool isAwaitingPayment() const { return wait_.isWaiting(); }

    ShopLayer() = default;

  private:
    int pendingPackage_ = kNoPackage;
    PurchaseWait wait_;
    LateTouchGuard packageGuard_;  // the four packages' buttons
};
