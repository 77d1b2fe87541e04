/*
 * Turns ending signals into bytes on a non-blocking pipe, so the handler only calls write. The GUI
 * thread reads them through a socket notifier and cancels a building export before ending with the
 * signal. handleEndingSignals must run first, since writeEnd starts at -1.
 */
#include "app/endingsignals.h"

#include "app/exportcommand.h"
#include "engine/filesink.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>

namespace rowsmith {

namespace {

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The ends of the pipe from the handlers to the GUI thread.
int readEnd = -1;
int writeEnd = -1;

void writeSignalNumber(int number) {
    // Restores errno, because write inside a handler may change it under the interrupted code.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

void onSignal(int number) {
    if (!cancelExport([number] { endBySignal(number); }))
        endBySignal(number);
}

void endExportBeforeExit() {
    const bool building = cancelExport({});
    endFileWriters(writersGraceAtEnd);
    // _exit ends at once, skipping static destructors that workers may still use.
    if (building)
        _exit(1);
}

void readSignalNumbers() {
    unsigned char byte = 0;
    // The read end is non-blocking, so this drains every pending byte and stops once the pipe is
    // empty.
    while (read(readEnd, &byte, 1) == 1)
        onSignal(byte);
}

} // namespace

void handleEndingSignals(QObject* parent) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, readSignalNumbers);
    for (int number : endingSignals) {
        struct sigaction previous {};
        sigaction(number, nullptr, &previous);
        // Leaves a signal that was ignored at start ignored.
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = writeSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(number, &action, nullptr);
    }
}

void guardExitDuringExports() {
    std::atexit(endExportBeforeExit);
}

} // namespace rowsmith
