/*
 * Gives the layout's buttons their tags on entry, then one handler turns a released button's tag
 * into resuming, leaving or switching language.
 */
#include "dialogs/StopLayer.h"

#include "app/DialogFlow.h"
#include "app/Language.h"
#include "app/MenuButtons.h"
#include "stage/ui/Layout.h"

namespace {

struct ButtonSpec {
    const char* name;
    StopLayer::ButtonTag tag;
};

// A new button needs a row here and a case in touchEvent; a tag without a case falls to the
// default and does nothing.
constexpr ButtonSpec kButtons[] = {
    {"Button_close", StopLayer::Close},
    {"Button_lkyx", StopLayer::Leave},
    {"Button_jxyx", StopLayer::Continue},
    {"Button_lang", StopLayer::Lang},
};

}  // namespace

stage::Ptr<StopLayer> StopLayer::create() {
    return stage::createWith<StopLayer>();
}

bool StopLayer::init() {
    return loadLayout("Stop.csb");
}

void StopLayer::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    for (const auto& entry : kButtons) bindButton(entry.name, entry.tag, &StopLayer::touchEvent);
}

void StopLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    auto tag = releasedButtonTag(sender, type);
    // Empty when the touch calls for no action yet, so the switch runs on releases only.
    if (!tag) return;
    switch (*tag) {
        case Close:
        case Continue:
            dialogflow::resumePaused(this);
            break;
        case Leave:
            dialogflow::leavePaused(this);
            break;
        case Lang:
            Language::choose(Language::other());
            break;
        default:
            break;
    }
}
