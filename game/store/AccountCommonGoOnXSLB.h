#pragma once
// The limited-time pack of a player short of the continue fee: it returns to the continue dialog.

#include "store/XianShiLibaoLayer.h"

class AccountCommonGoOnXSLB : public XianShiLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<AccountCommonGoOnXSLB> create();
    // Returns to the continue dialog beneath.
    bool clickClose() override;
    // Stays with the continue dialog beneath.
    void EndReward() override;

    AccountCommonGoOnXSLB() = default;
};
