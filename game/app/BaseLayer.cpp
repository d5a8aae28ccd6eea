#include "app/BaseLayer.h"

#include "stage/Director.h"
#include "stage/Log.h"

void BaseLayer::onEnter() {
    stage::Layer::onEnter();
    pingbiChuMo();
}

void BaseLayer::pingbiChuMo() {
    auto* dispatcher = stage::Director::getInstance()->getEventDispatcher();
    // A dialog that enters the stage again keeps a single blocker.
    if (blocker_) dispatcher->removeEventListener(blocker_.get());
    blocker_ = stage::EventListenerTouchOneByOne::create();
    blocker_->setSwallowTouches(true);
    blocker_->onTouchBegan = [](stage::Touch*, stage::Event*) {
        stage::log("touch menu");
        return true;
    };
    blocker_->onTouchMoved = [](stage::Touch*, stage::Event*) {};
    blocker_->onTouchEnded = [](stage::Touch*, stage::Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(blocker_, this);
}

BaseLayer::~BaseLayer() {
    auto* director = stage::Director::getInstance();
    if (blocker_ && director) director->getEventDispatcher()->removeEventListener(blocker_.get());
}

bool BaseLayer::beginLeaving() {
    if (leaving_) {
        stage::log("%s: already leaving", typeName().c_str());
        return false;
    }
    leaving_ = true;
    return true;
}
