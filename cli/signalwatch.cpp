/*
 * Blocks each of the three signals that was not ignored at start, then polls that blocked set
 * without waiting, so signals are taken synchronously rather than by a handler.
 */
#include "cli/signalwatch.h"

#include <ctime>
#include <initializer_list>
#include <pthread.h>

namespace rowsmith {

SignalWatch::SignalWatch() {
    sigemptyset(&watched_);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        sigaction(number, nullptr, &current);
        if (current.sa_handler != SIG_IGN)
            sigaddset(&watched_, number);
    }
    pthread_sigmask(SIG_BLOCK, &watched_, nullptr);
}

int SignalWatch::taken() {
    const timespec now{0, 0};
    // A zero timeout returns at once, with -1 when no signal is pending.
    const int number = sigtimedwait(&watched_, nullptr, &now);
    return number > 0 ? number : 0;
}

} // namespace rowsmith
