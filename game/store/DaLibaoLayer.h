#pragma once
// The big pack offered by the lucky wheel: five of each prop and 30 gems, as often as bought.

#include "store/BaseLibaoLayer.h"

class DaLibaoLayer : public BaseLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<DaLibaoLayer> create();
    // Loads "LB_da.csb".
    bool init() override;
    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_18Ygm"; }
    // Asks for product 9.
    void clickPay() override;

    DaLibaoLayer() = default;
};
