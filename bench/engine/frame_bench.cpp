// Frame costs of the engine paths the board leans on: one touch through a full board of
// listener-carrying blocks, and one scheduler frame with many running actions.
#include <benchmark/benchmark.h>

#include <memory>

#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/headless/HeadlessBackend.h"

namespace {

using namespace stage;

struct Stage {
    std::unique_ptr<Director> director;
    Ptr<Scene> scene;
    Stage() {
        Log::setEcho(false);
        director = std::make_unique<Director>(std::make_unique<headless::HeadlessBackend>(Size{640, 1136}));
        scene = Scene::create();
        director->runWithScene(scene);
    }
};

// 150 blocks on a board layer, each with a non-swallowing listener that hit-tests like the game's.
void BM_TouchThrough150Listeners(benchmark::State& state) {
    Stage s;
    auto board = Layer::create();
    s.scene->addChild(board);
    int hits = 0;
    for (int i = 0; i < 150; ++i) {
        auto block = Node::create();
        block->setContentSize({59, 59});
        block->setAnchorPoint({0.5f, 0.5f});
        block->setPosition(30.0f + 60.0f * static_cast<float>(i % 10),
                           100.0f + 60.0f * static_cast<float>(i / 10));
        board->addChild(block, 1, (i / 10 + 1) * 100 + i % 10 + 1);
        auto l = EventListenerTouchOneByOne::create();
        Node* raw = block.get();
        l->onTouchBegan = [raw, &hits](Touch* t, Event*) {
            if (raw->getBoundingBox().containsPoint(t->getLocation())) ++hits;
            return false;
        };
        s.director->eventDispatcher().addEventListenerWithSceneGraphPriority(l, raw);
    }
    for (auto _ : state) {
        s.director->touchBegan({275, 400});
        s.director->touchEnded({275, 400});
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TouchThrough150Listeners);

// 200 nodes each running a pulse (a sequence of a scale and its reverse, forever).
void BM_SchedulerFrameWith200Actions(benchmark::State& state) {
    Stage s;
    for (int i = 0; i < 200; ++i) {
        auto n = Node::create();
        s.scene->addChild(n);
        auto grow = ScaleBy::create(0.8f, 1.2f);
        n->runAction(RepeatForever::create(Sequence::create({grow, grow->reverse()})));
    }
    Scheduler* scheduler = &s.director->scheduler();
    for (auto _ : state) scheduler->update(1.0 / 60);
}
BENCHMARK(BM_SchedulerFrameWith200Actions);

}  // namespace
