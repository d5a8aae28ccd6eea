#pragma once
// The first-purchase pack on the mode choice: 120 gems, once; its button hides once bought.

#include "store/BaseLibaoLayer.h"

class ShouChongLibaoLayer : public BaseLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<ShouChongLibaoLayer> create();
    // Loads "LB_shouchong.csb".
    bool init() override;
    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_qd"; }
    // Asks for product 0.
    void clickPay() override;
    // Hides the pack's button on the mode choice underneath.
    void SendReward() override;
    // Adds the pulse of the close button to the common set-up.
    void onEnter() override;

    ShouChongLibaoLayer() = default;
};
