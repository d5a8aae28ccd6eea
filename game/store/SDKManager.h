#pragma once
// The bridge to the payment library: purchases, their results as "BuyResult", the exit confirmation
// and the music flag. Library callbacks may come from any thread; the bridge hands each one to the
// engine's main thread before anything of the game is touched.

#include "sfunityoffline/SFGameNativeInterface.h"
#include "stage/Node.h"

class SDKManager : public stage::Node {
  public:
    // Name of the notification posted for every payment result; its object is a stage::Integer
    // holding 0 (success), 1 (failed) or 2 (cancelled).
    static const char* const s_PayResultMes;

    // Returns the bridge, creating it on the first call.
    static SDKManager* getInstance();
    // Forgets the bridge (tests).
    static void resetInstance();

    // Starts a purchase of product code (0 to 11); the result arrives later as "BuyResult".
    void PayMoney(int productCode);
    // Posts "BuyResult" with result code as its object; main thread only.
    void PayResult(int resultCode);
    // Sets GameData::isOffMusic to the opposite of the library's music flag; returns true.
    bool getSoundEnable();
    // Shows the library's exit confirmation; a yes saves the board and ends the game.
    void EndGame();

    SDKManager() = default;

  private:
    static stage::Ptr<SDKManager> m_pinstance;
};

// The game's receiver of purchase results.
class SFNativeIPayResulBackImp : public SFNativeIPayResulBack {
  public:
    // Delivers result 2 to the main thread.
    void onCanceled(const char* message) override;
    // Delivers result 1 to the main thread.
    void onFailed(const char* message) override;
    // Delivers result 0 to the main thread.
    void onSuccess(const char* message) override;
};

// The game's receiver of the exit confirmation.
class SFGameExitCallBackImpl : public SFNativeGameExitCallBack {
  public:
    // On yes, saves the board and ends the main loop (on the main thread); on no, does nothing.
    void onGameExit(bool confirmed) override;
};

extern SFNativeIPayResulBackImp payCallback;
extern SFGameExitCallBackImpl exitCallback;
