#pragma once

#include <csignal>

// SIGINT and SIGTERM as a request to stop. The handler only sets a flag, which the frame loops read between
// frames, so a run stops as it would at its end: output flushed, screenshots already written kept, the save
// closed. SDL is told to install no handlers of its own (they turn the signals into a quit event, which the
// headless loop never reads). Each handler is one-shot: a second signal ends a run stuck inside a frame the
// usual way. Installed for the object's lifetime; the dispositions found are restored after.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0. It stays for the process, so a request made while the window host
    // gives up on a window still stops the headless run it falls back to.
    static int received();
    static bool requested() { return received() != 0; }
    // What a shell reports for a program ended by the signal: 128 + its number.
    static int exitCode() { return 128 + received(); }
    // "SIGINT" or "SIGTERM".
    static const char* name(int signal);

private:
    struct sigaction _oldInterrupt {};
    struct sigaction _oldTerminate {};
};
