/*
 * Forwards the driver's launch, background and foreground steps to the AppDelegate it owns.
 */
#include "App.h"

#include "main/AppDelegate.h"

namespace driver {

App::App() : app_(std::make_unique<AppDelegate>()) {}
// Defined here because unique_ptr needs the complete AppDelegate to delete it.
App::~App() = default;

bool App::launch(const std::string& systemLanguage) {
    app_->setSystemLanguage(systemLanguage);
    return app_->applicationDidFinishLaunching();
}
void App::enterBackground() {
    app_->applicationDidEnterBackground();
}
void App::enterForeground() {
    app_->applicationWillEnterForeground();
}

}  // namespace driver
