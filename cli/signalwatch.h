#pragma once

// SIGINT, SIGTERM and SIGHUP as the command line takes them: blocked from the start in every
// thread, so that no handler runs and no call is interrupted, and asked for by the thread that
// watches the export, which cancels it and then ends the program by the signal.

#include <csignal>

namespace rowsmith {

class SignalWatch final {
public:
    // Blocks the signals that are not ignored (a signal ignored at start stays ignored) in the
    // calling thread and in every thread it starts afterwards.
    SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The number of a signal that came, taking it; 0 when none did.
    int taken();

private:
    sigset_t watched_;
};

} // namespace rowsmith
