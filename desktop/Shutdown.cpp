#include "Shutdown.h"

#include <csignal>

namespace desktop {

namespace {

// Written by the handler, read by the frame loop: the one thing a handler may safely touch.
volatile std::sig_atomic_t arrived = 0;

void note(int signal) {
    arrived = signal;
}

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for events is cut short, so the loop sees the note at once.
    action.sa_flags = 0;
    for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

int endSignal() {
    return arrived;
}

const char* endSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace desktop
