/*
 * Asks for one answer and carries it out once: create hands the level, score and callback to init,
 * which fills the text, and touchEvent runs the callback or just closes the dialog.
 */
#include "main/NewGameQuestion.h"

#include <string>

#include "app/Language.h"
#include "app/MenuButtons.h"
#include "stage/ui/Layout.h"

stage::Ptr<NewGameQuestion> NewGameQuestion::create(int level, int score,
                                                    std::function<void()> startNewGame) {
    return stage::createWith<NewGameQuestion>(level, score, std::move(startNewGame));
}

bool NewGameQuestion::init(int level, int score, std::function<void()> startNewGame) {
    if (!loadLayout("NewGame.csb")) return false;
    startNewGame_ = std::move(startNewGame);
    // A layout without this text still opens. Level 5 with score 3000 passes "5" and "3000" to the
    // label.
    if (auto* loss = dynamic_cast<stage::ui::Text*>(rootNode->getChildByName("Text_loss")))
        loss->setString(Language::label("new_game_loss", {std::to_string(level), std::to_string(score)}));
    return true;
}

void NewGameQuestion::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    bindButton("Button_new", NewGame, &NewGameQuestion::touchEvent);
    bindButton("Button_keep", Keep, &NewGameQuestion::touchEvent);
}

void NewGameQuestion::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (isLeaving()) return;
    auto tag = releasedButtonTag(sender, type);
    // The tag is tested first, so a touch that is not yet a release does not mark the dialog as
    // leaving.
    if (!tag || !beginLeaving()) return;
    stage::Ptr<NewGameQuestion> self(this);  // kept until the answer is carried out
    if (*tag == NewGame && startNewGame_) startNewGame_();
    removeFromParent(true);
}
