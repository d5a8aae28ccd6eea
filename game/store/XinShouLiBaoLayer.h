#pragma once
// The newcomer pack on the mode choice: 40 gems, once; its button hides once bought.

#include "store/BaseLibaoLayer.h"

class XinShouLiBaoLayer : public BaseLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<XinShouLiBaoLayer> create();
    // Loads "LB_xinshou.csb".
    bool init() override;
    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_qd"; }
    // Asks for product 1.
    void clickPay() override;
    // Hides the pack's button on the mode choice underneath.
    void SendReward() override;

    XinShouLiBaoLayer() = default;
};
