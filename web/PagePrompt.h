#pragma once
// Puts the payment stand-in's questions to the player in the page's own dialog. In a page the library
// answers from a timer on the one thread, so the question can be asked right there.

namespace web {

class PagePrompt {
  public:
    // Installs the prompt in the payment library.
    PagePrompt();
    // Removes the prompt and drops the answers not yet given.
    ~PagePrompt();
    PagePrompt(const PagePrompt&) = delete;
    PagePrompt& operator=(const PagePrompt&) = delete;
};

}  // namespace web
