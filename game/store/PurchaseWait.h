#pragma once
// A selling dialog's open order and how the dialog looks and behaves meanwhile: its buttons are dimmed
// and do nothing until the order is answered, and the pressed one says that it waits; once the order has
// waited long enough the close button works again, so an answer that never comes cannot trap the player (the
// order stays open and a late success is still granted by the bridge).

#include <vector>

#include "stage/Node.h"

class PurchaseWait {
  public:
    // Opens an order for productCode on behalf of dialog, whose buttons under root are dimmed and whose
    // pressed button, if given, shows that it waits; false, with a log line, while an order of this
    // dialog is open.
    bool request(stage::Node* dialog, stage::Node* root, int productCode, stage::Node* pressed = nullptr);
    // Tells whether the "BuyResult" being posted settles this dialog's order; if it does, the wait ends.
    bool takeResult();
    // Tells whether an order of this dialog is open.
    bool isWaiting() const;
    // Tells whether a touch on sender is to be ignored: every button while an order is open, except the
    // button tagged closeTag once the order has waited long enough.
    bool ignores(stage::Ref* sender, int closeTag) const;
    // Tells whether the dialog may be left now (no order open, or one that has waited long enough).
    bool mayLeave() const;
    // The dialog leaves: an open order goes on without it.
    void release();

  private:
    void dim(bool on);
    void undimClose();
    void showWaiting(stage::Node* pressed);
    void hideWaiting();

    int orderId_ = 0;
    std::vector<stage::Ptr<stage::Node>> buttons_;
    stage::Ptr<stage::Node> waiting_;
};
