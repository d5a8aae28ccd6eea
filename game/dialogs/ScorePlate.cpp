/*
 * Looks up the plate by two nested names and hangs one named GameStone on it per number. A null
 * root or a missing level of the layout ends in the log line, with nothing drawn.
 */
#include "dialogs/ScorePlate.h"

#include "stage/Log.h"
#include "store/GameStone.h"

namespace scoreplate {

namespace {

// Where the two numbers stand on the plate.
constexpr stage::Vec2 kScorePoint{303, 56};
constexpr stage::Vec2 kBestPoint{82, 56};

void addNumber(stage::Node* plate, int value, stage::Vec2 at, const char* name) {
    auto number = GameStone::create();
    if (!number) return;
    number->setStone(value);
    // In the plate's own space, so the numbers move with it.
    number->setPosition(at);
    number->setName(name);
    plate->addChild(number);
}

}  // namespace

void show(stage::Node* root, int score, int best, const char* dialog) {
    auto* panel = root ? root->getChildByName("K_big3") : nullptr;
    auto* plate = panel ? panel->getChildByName("K_little4") : nullptr;
    if (!plate) {
        stage::log("%s: layout has no K_big3/K_little4, the scores are not shown", dialog);
        return;
    }
    addNumber(plate, score, kScorePoint, "score");
    addNumber(plate, best, kBestPoint, "best");
}

}  // namespace scoreplate
