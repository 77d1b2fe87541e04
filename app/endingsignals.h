#pragma once

class QObject;

namespace rowsmith {

// SIGTERM, SIGINT and SIGHUP end the program as they always do, with the signal's status, except
// while an export builds its text: it is cancelled first as by its Cancel button, so that no
// temporary file is left and an earlier file is kept, and the signal ends the program after. A
// writer still stuck in a call to storage that stopped answering is waited for 0.7 s at most.
// The handlers only write the signal's number into a pipe that the GUI thread reads under
// parent. A signal ignored at start stays ignored.
void handleEndingSignals(QObject* parent);

// Makes every end of the program through exit() (as Qt's when its display goes away) safe while an
// export runs: the build is stopped, its temporary file removed and an earlier file kept, and the
// program ends with status 1 before any static object is destroyed under the workers. Writers left
// running by an earlier cancel are given a moment to remove their temporary files first.
void guardExitDuringExports();

} // namespace rowsmith
