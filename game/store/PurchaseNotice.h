#pragma once
// What the player is told about an answered payment: a short pop-up listing what a success brought, or
// a short message for a failure or a cancel. It stands over the running scene, above every dialog,
// touches nothing and goes by itself.

#include "stage/Node.h"

// What one payment brought the player.
struct PurchaseGoods {
    int gems = 0;
    int bombs = 0;
    int oneColour = 0;
    int allColour = 0;
    int seconds = 0;  // on the treasure clock

    bool any() const { return gems || bombs || oneColour || allColour || seconds; }
    bool operator==(const PurchaseGoods&) const = default;
};

// Returns the player's gems and props now (seconds 0), to tell what a grant changed.
PurchaseGoods currentHoldings();
// Returns what a grant brought: after minus before.
PurchaseGoods broughtBetween(const PurchaseGoods& before, const PurchaseGoods& after);

// Shows what a successful payment brought; nothing when it brought nothing.
void showPurchaseGranted(const PurchaseGoods& goods);
// Shows that a payment failed (result 1) or was cancelled (result 2); nothing for other codes.
void showPurchaseNotGranted(int resultCode);

// The name of the notice node on the running scene.
inline constexpr const char* kPurchaseNoticeName = "PurchaseNotice";
