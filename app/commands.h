#pragma once

// What the toolbar buttons do, the buttons and commands start-up gives the window, and its context
// menu.

class QMenu;

namespace rowsmith {

class ColumnTable;
class CommandBar;

// Button ids of the toolbar; 0 and 1 are the export kinds of the export command.
inline constexpr int addColumnButton = 2;
inline constexpr int flushColumnsButton = 3;
inline constexpr int aboutButton = 4;

// The About box's seven lines, separated by CR LF.
extern const char* const aboutText;

// The command of "Add column", "Flush column list" and "About..."; any other id does nothing.
// A new row takes the focus in its name field. Returns 0.
int tableCommand(int buttonId, ColumnTable& table);

// The five buttons and two separators, left to right, then the commands without a button ("Save
// table description…", Ctrl+S, and "Open table description…", Ctrl+O), each with the table as its
// user value. The commands that change the table or read it into a file follow its busy state.
void addToolbarEntries(CommandBar& bar, ColumnTable& table);

// The window's context menu: every command of the bar, the toolbar's in its order with its
// separators, the two commands without a button before "About...".
void fillContextMenu(QMenu& menu, const CommandBar& bar);

} // namespace rowsmith
