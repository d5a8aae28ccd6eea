#include "PagePrompt.h"

#include <emscripten.h>

#include <string>

#include "sfunityoffline/control.h"

namespace web {

namespace pay = sfunityoffline;

namespace {

// A page has no quit: leaving the game goes back to its title.
constexpr const char* kLeave = "Back to the title? Your gems and the level in play are kept.";

// Asks in the browser's confirm dialog: true for OK.
EM_JS(int, confirmInPage, (const char* text), { return window.confirm(UTF8ToString(text)) ? 1 : 0; });

int ask(const pay::PromptRequest& q) {
    if (q.kind == pay::PromptRequest::Kind::Exit) return confirmInPage(kLeave) ? pay::kExitYes : pay::kExitNo;
    std::string text = q.message;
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
