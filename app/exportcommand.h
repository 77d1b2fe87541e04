#pragma once

// The command of the two export buttons: asks in a save dialog where the text goes (and whether an
// existing file may be replaced), then has the column table build the text straight into the
// chosen file or onto the clipboard, under a progress window with Cancel.

#include <functional>
#include <string>

namespace rowsmith {

class ColumnTable;

// The button ids of the two export buttons, which the command gets as its export kind.
inline constexpr int exportSql = 0;
inline constexpr int exportXml = 1;

// Runs one export of the kind (exportSql or exportXml); returns 0.
int exportCommand(int kind, ColumnTable& table);

// True while an export command runs, from its save dialog to the delivery of its text.
bool exportRunning();

// Ends the build of the running export as its Cancel button does, so that nothing is delivered
// and an earlier file stays as it was, and calls then once the export command has ended. False,
// and then is not called, when no text is being built.
bool cancelExport(std::function<void()> then);

// The folder the next save dialog opens in, ending with "/": the executable's folder at the first
// export, then the folder of the last file name chosen. Kept for the run only.
const std::string& rememberedFolder();
// Empties it again, as at start.
void forgetRememberedFolder();

} // namespace rowsmith
