/*
 * Lets payment and exit questions raised on one thread be answered by a message box shown on
 * another. The callback given to pay::setPrompt stores its question in the shared state and
 * sleeps; serve, called again and again by the window's side, picks the question up, shows the
 * box, stores the answer and wakes the callback. Both must not run on the same thread, since the
 * callback would wait for a serve that cannot come. Destruction closes the state, which ends a
 * wait with the default answer.
 */
#include "PaymentPrompt.h"

#include <SDL.h>

#include "board/HelloWorld.h"
#include "stage/Log.h"

#include <string>
#include <vector>

namespace desktop {

namespace pay = sfunityoffline;

namespace {

int defaultAnswer(const pay::PromptRequest& q) {
    return q.kind == pay::PromptRequest::Kind::Exit ? pay::kExitNo : pay::kResultCancelled;
}

int ask(SDL_Window* parent, const pay::PromptRequest& q) {
    std::string title, text = q.message;
    std::vector<SDL_MessageBoxButtonData> buttons;
    if (q.kind == pay::PromptRequest::Kind::Exit) {
        title = "Quit the game?";
        // From a board the answer matters more: say that the level in play is not lost.
        if (auto* board = HelloWorld::getInstance(); board && board->isRunning())
            text = "Quit the game? Your level is kept.";
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, pay::kExitYes, "Yes"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, pay::kExitNo, "No"}};
    } else {
        title = "Payment";
        text += "\n\nProduct " + std::to_string(q.productCode) + ", " + q.priceText;
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, pay::kResultSuccess, "Buy"},
                   {0, pay::kResultFailed, "Fail"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, pay::kResultCancelled, "Cancel"}};
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = parent;
    box.title = title.c_str();
    // The box borrows these pointers, so title, text and buttons must not change until it has been
    // shown.
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    // Stays negative when the box is closed without a button, which then counts as the default
    // answer.
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        // A purchase nobody could confirm is failed, so the game tells the player nothing was charged.
        const bool exit = q.kind == pay::PromptRequest::Kind::Exit;
        stage::log("the %s box cannot be shown (%s); answering %s", exit ? "exit" : "payment", SDL_GetError(),
                   exit ? "no" : "failed, nothing is charged");
        return exit ? pay::kExitNo : pay::kResultFailed;
    }
    return chosen < 0 ? defaultAnswer(q) : chosen;
}

}  // namespace

PaymentPrompt::PaymentPrompt() {
    // The callback holds a weak pointer, so one that outlives this object finds the state gone and
    // gives the default answer.
    std::weak_ptr<Shared> weak = shared_;
    pay::setPrompt([weak](const pay::PromptRequest& q) {
        auto shared = weak.lock();
        if (!shared) return defaultAnswer(q);
        std::unique_lock lock(shared->mutex);
        if (shared->closed) return defaultAnswer(q);
        shared->question = q;
        shared->answer.reset();
        // Waiting releases the mutex, which lets serve take the question; the condition also
        // covers stray wake-ups.
        shared->answered.wait(lock, [&] { return shared->answer.has_value() || shared->closed; });
        int answer = shared->answer.value_or(defaultAnswer(q));
        shared->question.reset();
        shared->answer.reset();
        return answer;
    });
}

PaymentPrompt::~PaymentPrompt() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
    }
    // A waiting callback is released before pay::shutdown is called.
    shared_->answered.notify_all();
    pay::setPrompt({});
    pay::shutdown();
}

void PaymentPrompt::serve(SDL_Window* parent) {
    std::optional<pay::PromptRequest> question;
    {
        std::lock_guard lock(shared_->mutex);
        // An answer still present means the callback has not collected it yet; going on would ask
        // the same question twice.
        if (!shared_->question || shared_->answer) return;
        question = shared_->question;
    }
    // Asked without the lock, because the box blocks until the player chooses and the destructor
    // or callback may need the mutex meanwhile.
    int answer = ask(parent, *question);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->answer = answer;
    }
    shared_->answered.notify_all();
}

}  // namespace desktop
