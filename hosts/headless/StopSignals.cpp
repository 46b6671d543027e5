/*
 * Turns SIGINT and SIGTERM into one number kept for the whole process, which the static queries
 * read at any time; the constructor installs the handler and the destructor puts back what it
 * found.
 */
#include "headless/StopSignals.h"

#include <SDL.h>

#include <utility>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

} // namespace

StopSignals::StopSignals() {
    // SDL reads this hint as it starts, so the object must exist before SDL is initialised.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets a system call cut short by the signal go on instead of failing with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (auto [signal, old] : {std::pair{SIGINT, &_oldInterrupt}, std::pair{SIGTERM, &_oldTerminate}}) {
        sigaction(signal, &action, old);
        // A signal ignored from the start (a background job of a script) stays ignored.
        if (old->sa_handler == SIG_IGN) {
            sigaction(signal, old, nullptr);
        }
    }
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &_oldInterrupt, nullptr);
    sigaction(SIGTERM, &_oldTerminate, nullptr);
}

int StopSignals::received() {
    return stopSignal;
}

const char* StopSignals::name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
