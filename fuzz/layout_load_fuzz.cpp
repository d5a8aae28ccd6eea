// Layout loader: any text gives a node tree or null with a log line, never a crash, and a timeline
// read from it plays over that tree.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"

namespace {

stage::Director& director() {
    static std::unique_ptr<stage::Director> d = [] {
        stage::Log::setEcho(false);
        return std::make_unique<stage::Director>(
            std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
    }();
    return *d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    director();
    std::string text(reinterpret_cast<const char*>(data), size);
    stage::Ptr<stage::Node> root = stage::ui::LayoutLoader::loadFromString(text, "fuzz.csb");
    stage::Ptr<stage::ui::ActionTimeline> timeline =
        stage::ui::LayoutLoader::loadTimelineFromString(text, "fuzz.csb");
    if (!root && stage::Log::lines().empty()) std::abort();  // a refusal always says why
    if (root && timeline) {
        timeline->startWithTarget(root.get());
        timeline->gotoFrameAndPlay(0, timeline->getDuration() % 240, size % 2 == 0);
        for (int frame = 0; frame < 90; ++frame) timeline->step(1.0f / 60);
        timeline->stop();
    }
    if (root) (void)stage::ui::findByName(root.get(), "Panel/Button_ok");
    stage::Log::clear();
    return 0;
}
