#include "PagePrompt.h"

#include <emscripten.h>

#include <string>

#include "sfunityoffline/control.h"

namespace web {

namespace pay = sfunityoffline;

namespace {

// Asks in the browser's confirm dialog: true for OK.
EM_JS(int, confirmInPage, (const char* text), { return window.confirm(UTF8ToString(text)) ? 1 : 0; });

int ask(const pay::PromptRequest& q) {
    if (q.kind == pay::PromptRequest::Kind::Exit)
        return confirmInPage(q.message.empty() ? "Quit the game?" : q.message.c_str()) ? pay::kExitYes
                                                                                       : pay::kExitNo;
    std::string text = q.message.empty() ? "Buy " + q.productName + " for " + q.priceText + "?" : q.message;
    text += "\n\nProduct " + std::to_string(q.productCode) + ". OK buys it, Cancel does not.";
    return confirmInPage(text.c_str()) ? pay::kResultSuccess : pay::kResultCancelled;
}

}  // namespace

PagePrompt::PagePrompt() {
    pay::setPrompt(ask);
}

PagePrompt::~PagePrompt() {
    pay::setPrompt({});
    pay::shutdown();
}

}  // namespace web
