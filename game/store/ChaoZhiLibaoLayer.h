#pragma once
// The value pack offered on the back key: gems and two of each prop, once; its exit button quits.

#include "store/BaseLibaoLayer.h"

class ChaoZhiLibaoLayer : public BaseLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<ChaoZhiLibaoLayer> create();
    // Loads "LB_chaozhi.csb".
    bool init() override;
    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_8Ygm"; }
    // Asks for product 10.
    void clickPay() override;
    // Removes the dialog itself.
    bool clickClose() override;
    // Adds the exit button to the common set-up.
    void onEnter() override;
    // Handles the exit button: began clicks, ended shows the exit confirmation.
    void exitTouchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    ChaoZhiLibaoLayer() = default;
};
