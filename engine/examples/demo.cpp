// A headless tour of the engine: a scene with a pulsing button, a card that turns over, a periodic
// step, a tap that pops a block, and what each frame drew. Runs 1.5 s of fixed 1/60 s frames.
#include <cstdio>
#include <memory>

#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"

using namespace stage;

namespace {

// Prints one line per frame of interest: what was drawn and the state of the animated nodes.
void report(const Director& director, const headless::HeadlessBackend& backend, const Node& button,
            const Node& back, const Node& front) {
    std::printf(
        "frame %3llu  t=%.3fs  draws=%zu  button scale=%.3f  card back %s squash=%.2f  front %s "
        "squash=%.2f\n",
        static_cast<unsigned long long>(director.getTotalFrames()), director.getTotalTime(),
        backend.lastFrame().commands().size(), static_cast<double>(button.getScale()),
        back.isVisible() ? "shown" : "hidden", static_cast<double>(back.getOrbitSquash()),
        front.isVisible() ? "shown" : "hidden", static_cast<double>(front.getOrbitSquash()));
}

}  // namespace

int main() {
    Log::setEcho(false);
    auto backendOwner = std::make_unique<headless::HeadlessBackend>(Size{720, 1280});
    auto& backend = *backendOwner;
    Director director(std::move(backendOwner));
    director.getOpenGLView()->setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);
    const Size vs = director.getVisibleSize();
    std::printf("visible size %.1f x %.1f (frame 720 x 1280, fixed height 1136)\n",
                static_cast<double>(vs.width), static_cast<double>(vs.height));

    auto scene = Scene::create();
    scene->addChild(LayerColor::create({24, 32, 64, 255}), -1);

    // A pulsing start button: scale by 1.2 over 0.8 s, then back, forever.
    auto button = Label::createWithSystemFont("Start", "", 48);
    button->setPosition(vs.width / 2, 300);
    scene->addChild(button);
    auto grow = ScaleBy::create(0.8f, 1.2f);
    button->runAction(RepeatForever::create(Sequence::create({grow, grow->reverse()})));

    // A card turning over in 1 s: edge-on at 0.5 s, face up at 1 s.
    auto card = Node::create();
    card->setPosition(vs.width / 2, 700);
    scene->addChild(card);
    auto back = LayerColor::create({200, 60, 60, 255}, 120, 160);
    auto front = Label::createWithSystemFont("50 gems", "", 32);
    card->addChild(back);
    card->addChild(front);
    front->setVisible(false);
    back->runAction(Sequence::create(
        {Show::create(), OrbitCamera::create(0.5f, 1, 0, 0, -90, 0, 0), Hide::create(),
         TargetedAction::create(
             front.get(),
             Sequence::create({Show::create(), OrbitCamera::create(0.5f, 1, 0, 90, -90, 0, 0)}))}));

    // A block that pops when tapped, and a 0.05 s step that counts.
    auto block = LayerColor::create({80, 160, 240, 255}, 59, 59);
    block->setPosition(100, 100);
    scene->addChild(block, 1, 101);
    auto tap = EventListenerTouchOneByOne::create();
    Node* blockRaw = block.get();
    tap->onTouchBegan = [blockRaw](Touch* t, Event*) {
        if (!blockRaw->getBoundingBox().containsPoint(t->getLocation())) return false;
        log("block %d popped", blockRaw->getTag());
        blockRaw->removeFromParent();
        return true;
    };
    director.eventDispatcher().addEventListenerWithSceneGraphPriority(tap, blockRaw);
    block.reset();
    int steps = 0;
    scene->schedule([&steps](float) { ++steps; }, 0.05f, "count");

    director.runWithScene(scene);
    for (int frame = 1; frame <= 90; ++frame) {
        if (frame == 45) {
            director.touchBegan({120, 120});
            director.touchEnded({120, 120});
        }
        director.mainLoop(1.0 / 60);
        if (frame % 15 == 0 || frame == 30 || frame == 48) report(director, backend, *button, *back, *front);
    }
    std::printf("0.05 s step ran %d times in 1.5 s\n", steps);
    for (const auto& line : Log::takeLines()) std::printf("log: %s\n", line.c_str());
    return 0;
}
