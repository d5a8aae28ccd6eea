/*
 * Forwards the moves to function pointers kept in one static table, which install overwrites as a
 * whole. goToModeChoice is the exception: it needs no entry and builds its scene through
 * SceneFactory.
 */
#include "app/DialogFlow.h"

#include "app/SceneFactory.h"
#include "stage/Director.h"
#include "stage/Log.h"

namespace dialogflow {

namespace {

Moves& installed() {
    static Moves moves;
    return moves;
}

// Args is deduced from the pointer and from the arguments, so their types must match exactly.
template <class... Args>
void run(void (*move)(Args...), const char* name, Args... args) {
    if (!move) {
        stage::log("dialog flow: %s is not installed", name);
        return;
    }
    move(args...);
}

}  // namespace

void install(const Moves& moves) {
    installed() = moves;
}

void startBoard() {
    run(installed().startBoard, "startBoard");
}

void goToModeChoice() {
    // Without a scene to show, the running one stays.
    if (auto scene = SceneFactory::createScene(SceneTag::Choose))
        stage::Director::getInstance()->replaceScene(scene);
}

void startClassic(stage::Node* sender) {
    run(installed().startClassic, "startClassic", sender);
}

void startTreasure(stage::Node* sender) {
    run(installed().startTreasure, "startTreasure", sender);
}

void resumePaused(stage::Node* dialog) {
    run(installed().resumePaused, "resumePaused", dialog);
}

void leavePaused(stage::Node* dialog) {
    run(installed().leavePaused, "leavePaused", dialog);
}

}  // namespace dialogflow
