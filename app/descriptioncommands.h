#pragma once

// The commands that keep the window's table in a table description file (core/tabledescription.h)
// and bring it back: "Save table description…" and "Open table description…", reached by their
// shortcuts and the window's context menu.

#include <string>

namespace rowsmith {

class ColumnTable;

// Their ids in the command bar's slots, clear of the toolbar's buttons.
inline constexpr int saveDescriptionCommand = 10;
inline constexpr int openDescriptionCommand = 11;

// Asks in a save dialog for the file, as an export does (".json" appended, an existing file
// replaced only after a Yes), and writes the table's description into it as an export writes its
// file: into a temporary file that takes the file's place once every byte is on disk. Returns 0.
int saveDescription(ColumnTable& table);
// Asks in an open dialog for the file and replaces the table's columns, quantity and table name by
// those it describes; a file that can't be read or is no valid description is refused with the
// reader's message in an error box, and the table stays as it was. Returns 0.
int openDescription(ColumnTable& table);
// The command of both ids; any other id does nothing. Returns 0.
int descriptionCommand(int id, ColumnTable& table);

// The folder that the next dialog of either command opens in, ending with "/": the home folder at
// first, then the folder of the last file chosen in one of them. Kept for the run only.
const std::string& descriptionFolder();
// Empties it again, as at start.
void forgetDescriptionFolder();

} // namespace rowsmith
