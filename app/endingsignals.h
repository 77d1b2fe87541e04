#pragma once

class QObject;

namespace rowsmith {

// SIGTERM, SIGINT and SIGHUP end the program as they always do, with the signal's status, except
// while an export builds its text: it is cancelled first as by its Cancel button, so that no
// temporary file is left and an earlier file is kept, and the signal ends the program after.
// The handlers only write the signal's number into a pipe that the GUI thread reads under
// parent. A signal ignored at start stays ignored.
void handleEndingSignals(QObject* parent);

} // namespace rowsmith
