#include "App.h"

#include "stage/Director.h"
#include "stage/Scene.h"

#if TILEPOP_HAS_APP_DELEGATE
#include "app/AppDelegate.h"
#endif

namespace driver {

#if TILEPOP_HAS_APP_DELEGATE

struct App::Impl {
    AppDelegate app;
};

App::App() : impl_(std::make_unique<Impl>()) {}
App::~App() = default;
bool App::launch() {
    return impl_->app.applicationDidFinishLaunching();
}
void App::enterBackground() {
    impl_->app.applicationDidEnterBackground();
}
void App::enterForeground() {
    impl_->app.applicationWillEnterForeground();
}

#else

// Until the game has its start-up, the driver runs an empty scene with the launch settings.
struct App::Impl {};

App::App() = default;
App::~App() = default;

bool App::launch() {
    auto* director = stage::Director::getInstance();
    if (auto* view = director->getOpenGLView())
        view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::FixedHeight);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(stage::Scene::create());
    return true;
}
void App::enterBackground() {
    stage::Director::getInstance()->stopAnimation();
}
void App::enterForeground() {
    stage::Director::getInstance()->startAnimation();
}

#endif

}  // namespace driver
