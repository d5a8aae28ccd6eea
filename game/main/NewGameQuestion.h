#pragma once
// The question the mode choice asks before a classic game replaces a saved level:
// "Start a new game? Level N (score S) will be lost."

#include <functional>

#include "app/BaseLayer.h"
#include "stage/ui/Widget.h"

class NewGameQuestion : public BaseLayer {
  public:
    enum ButtonTag : int { NewGame = 0, Keep = 1 };

    // Makes the question for the saved level and score; startNewGame runs when the player answers
    // with a new game. Null when "NewGame.csb" cannot be loaded.
    static stage::Ptr<NewGameQuestion> create(int level, int score, std::function<void()> startNewGame);
    bool init(int level, int score, std::function<void()> startNewGame);
    // Blocks touches beneath, shows the layout and wires the two answers.
    void onEnter() override;
    // Handles the answers: a new game starts it, keeping closes the question.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    NewGameQuestion() = default;

  private:
    std::function<void()> startNewGame_;
};
