#pragma once
// The limited-time pack of the board: 180 gems, as often as bought; it leads back to the board.

#include "store/BaseLibaoLayer.h"

class XianShiLibaoLayer : public BaseLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<XianShiLibaoLayer> create();
    // Loads "LB_xianshi.csb".
    bool init() override;
    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_qd"; }
    // Asks for product 2 and waits for the answer on the board's pack.
    void clickPay() override;
    // Goes back to the board (or to the verdict of a game that ended meanwhile).
    bool clickClose() override;
    // Runs the pack entry and notes whether the pack opened over a game in play.
    void onEnter() override;
    // Goes back to the board.
    void EndReward() override;

    XianShiLibaoLayer() = default;

  protected:
    // Rebuilds the board, resuming the level in play when there is one; leaves the verdict dialog in
    // front when the game ended while the pack was open.
    void backToBoard();

  private:
    bool gameEndedUnderPack() const;
    bool openedInPlay_ = false;
};
