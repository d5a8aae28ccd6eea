#pragma once
// The mode choice: classic and treasure mode, sign-in, shop, the two one-time packs, the language
// switch and the user id.

#include "app/BaseScene.h"
#include "app/LateTouchGuard.h"
#include "app/SceneTag.h"
#include "profile/SavedBoard.h"
#include "stage/ui/Widget.h"

class ChooseScene : public BaseScene {
  public:
    // Button tags set on entry.
    enum ButtonTag : int {
        Mark = 0,
        ShouChong = 1,
        XinShou = 2,
        JinDian = 3,
        DuoBao = 4,
        Shop = 5,
        JiXu = 6,
        Lang = 7
    };
    // Makes the scene from "ChooseScene.csb"; null when the layout cannot be loaded.
    static stage::Ptr<ChooseScene> create();
    // Loads and shows the layout, installs the back key.
    bool init() override;
    // Tags and pulses the buttons, offers to continue a saved classic board, starts the menu music,
    // opens the sign-in on a new day, shows the id.
    void onEnter() override;
    // Handles the eight buttons: began clicks, ended acts on the tag.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);
    // Hides the pack buttons whose packs have been bought; never shows one.
    void UpdateShow() override;

    ChooseScene() = default;
    ~ChooseScene() override;

  private:
    void enterDuoBao();
    // Starts a classic game, asking first when it would replace a saved level.
    void startClassic();
    // Writes the saved level and score on the continue button.
    void showResumedLevel(stage::Node& button);
    void holdPulsesUnderDialogs();
    // Shows the game in the other language and writes the scene's labels in it.
    void switchLanguage();
    std::string userIdText() const;

    bool leaving_ = false;
    std::optional<SavedBoard> saved_;  // read once per visit: a refused file is logged once
    LateTouchGuard treasureGuard_;
    bool pulsesHeld_ = false;
};
