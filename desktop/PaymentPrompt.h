#pragma once
// Puts the payment stand-in's questions (buy, fail or cancel; quit or not) to the player as SDL
// message boxes. The library asks on its worker thread; the box is shown on the main thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "sfunityoffline/control.h"

struct SDL_Window;

namespace desktop {

class PaymentPrompt {
  public:
    // Installs the prompt in the payment library.
    PaymentPrompt();
    // Answers a waiting question with cancel / no, removes the prompt and stops the library's worker.
    ~PaymentPrompt();
    PaymentPrompt(const PaymentPrompt&) = delete;
    PaymentPrompt& operator=(const PaymentPrompt&) = delete;

    // Shows the waiting question, if any, and hands the answer back (main thread, once a frame).
    void serve(SDL_Window* parent);

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<sfunityoffline::PromptRequest> question;
        std::optional<int> answer;
        bool closed = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace desktop
