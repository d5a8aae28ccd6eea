/*
 * Shared behaviour of dialog layers: on entering the stage a layer puts up a touch blocker, and on
 * leaving it ends its observers and announces that a dialog has closed. Derived layers call
 * loadLayout before showLayout, which attaches the loaded tree, and can use beginLeaving to start
 * their exit once.
 */
#include "app/BaseLayer.h"

#include "app/LateTouchGuard.h"
#include "app/Observers.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/ui/Layout.h"

void BaseLayer::onEnter() {
    stage::Layer::onEnter();
    pingbiChuMo();
}

// Observers end before the notice is posted, so a closing layer does not receive its own. The
// centre is checked for null before use.
void BaseLayer::onExit() {
    stopObserving();
    stage::Layer::onExit();
    // What lay beneath is touchable again: its paid buttons start their quiet time.
    if (auto* notifications = stage::NotificationCenter::getInstance())
        notifications->postNotification(LateTouchGuard::kDialogClosed);
}

void BaseLayer::pingbiChuMo() {
    auto* dispatcher = &stage::Director::getInstance()->eventDispatcher();
    // A dialog that enters the stage again keeps a single blocker.
    if (blocker_) dispatcher->removeEventListener(blocker_.get());
    blocker_ = stage::EventListenerTouchOneByOne::create();
    blocker_->setSwallowTouches(true);
    // Returning true claims the touch and, with swallowing on, keeps it from the listeners behind
    // this layer.
    blocker_->onTouchBegan = [](stage::Touch*, stage::Event*) {
        stage::debug("touch menu");
        return true;
    };
    blocker_->onTouchMoved = [](stage::Touch*, stage::Event*) {};
    blocker_->onTouchEnded = [](stage::Touch*, stage::Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(blocker_, this);
}

BaseLayer::~BaseLayer() {
    stopObserving();
    auto* director = stage::Director::getInstance();
    // The director can already be gone when a layer is destroyed during teardown.
    if (blocker_ && director) director->eventDispatcher().removeEventListener(blocker_.get());
}

bool BaseLayer::loadLayout(const std::string& file) {
    if (!stage::Layer::init()) return false;
    rootNode = stage::ui::LayoutLoader::load(file);
    return rootNode != nullptr;
}

void BaseLayer::showLayout() {
    // The parent check makes a repeated call harmless, and a layout that failed to load is
    // skipped.
    if (rootNode && !rootNode->getParent()) addChild(rootNode);
}

void BaseLayer::observeUntilExit(const std::string& name, stage::NotificationCenter::Handler handler) {
    stage::NotificationCenter::getInstance()->addObserver(this, name, std::move(handler));
}

void BaseLayer::stopObserving() {
    ::stopObserving(this);
}

// True on the first call and false afterwards, so a second tap during the exit can be ignored by
// the caller.
bool BaseLayer::beginLeaving() {
    if (leaving_) {
        stage::debug("%s: already leaving", typeName().c_str());
        return false;
    }
    leaving_ = true;
    return true;
}
