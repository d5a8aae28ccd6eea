#pragma once

#include <string>
#include <vector>

#include "sfunityoffline/export.h"

// The payment library as the game sees it: one static class and two receivers the game implements.

// Receives the answer to a purchase; one of the three is called per request (a misfiring store may
// report a success twice). The text is the request's order reference, or its product code without one.
class SFUNITYOFFLINE_API SFNativeIPayResulBack {
  public:
    virtual ~SFNativeIPayResulBack() = default;
    // Reports that the player cancelled the purchase.
    virtual void onCanceled(const char* message) = 0;
    // Reports that the purchase failed.
    virtual void onFailed(const char* message) = 0;
    // Reports that the purchase went through.
    virtual void onSuccess(const char* message) = 0;
};

// Receives the player's answer to the exit confirmation.
class SFUNITYOFFLINE_API SFNativeGameExitCallBack {
  public:
    virtual ~SFNativeGameExitCallBack() = default;
    // Reports whether the player confirmed quitting.
    virtual void onGameExit(bool confirmed) = 0;
};

// A purchase the library charged that the game has not acknowledged yet.
struct SFUNITYOFFLINE_API SFUnfinishedPurchase {
    std::string orderReference;  // as given to pay
    int productCode = -1;
};

// Answers arrive on the library's own worker thread, never on the caller's. Receivers must stay alive
// until their answers are delivered (the game's live for the whole process).
class SFUNITYOFFLINE_API SFGameNativeInterface {
  public:
    // Sets the receiver for the answers to the following pay calls.
    static void setSFIPayResulBack(SFNativeIPayResulBack* receiver);
    // Starts a purchase of a product code given as decimal text ("0" to "11"), optionally followed by
    // ':' and an order reference (1 to 32 letters, digits or '-') that the answer carries back, as in
    // "6:17"; returns at once.
    static void pay(const char* productCode);
    // Returns the purchases charged and not acknowledged yet, oldest first, as a store hands them out
    // again: after a process died before its goods were stored, or an answer that never arrived.
    // The game grants each once (by its order reference) and then acknowledges it.
    static std::vector<SFUnfinishedPurchase> getUnfinishedPurchases();
    // Acknowledges a purchase whose goods are stored: it is not handed out again.
    static void finishPurchase(const char* orderReference);
    // Sets the receiver for the answers to the following exit confirmations.
    static void setSFGameExitCallBack(SFNativeGameExitCallBack* receiver);
    // Shows the exit confirmation; the answer arrives through the exit receiver.
    static void onExit();
    // Tells whether music should play.
    static bool isMusicEnabled();
    // Returns the player's user id, the same for one data directory.
    static int getUserId();
};
