#pragma once

// The toolbar along the top edge of the main window and the table that binds each of its buttons,
// and each command of the window that has no button, by id, to a command.

#include <array>

class QAction;
class QIcon;
class QKeySequence;
class QString;
class QToolBar;
class QWidget;

namespace rowsmith {

class ColumnTable;

inline constexpr int commandSlotCount = 255;
inline constexpr int toolbarHeight = 28;

// A command: called with the id of the clicked button and the user value stored with it.
using CommandCallback = int (*)(int buttonId, ColumnTable& userValue);

class CommandBar final {
public:
    // An empty toolbar across the top of window: flat buttons, each label beside its icon. The
    // buttons' shortcuts work wherever the focus is in the window.
    explicit CommandBar(QWidget* window);
    CommandBar(const CommandBar&) = delete;
    CommandBar& operator=(const CommandBar&) = delete;

    // Appends a button (id 0 to 254) with that icon and label at the right end and binds the
    // callback and user value to the id. A shortcut, shown in the tooltip, dispatches the id as a
    // click does. Returns 0.
    int addButton(int id, const QIcon& icon, const QString& label, CommandCallback callback,
                  ColumnTable& userValue, const QKeySequence& shortcut);
    // Binds a command that has no button to the id (0 to 254): its action belongs to the window,
    // and its shortcut dispatches the id wherever the focus is in the window. Returns 0.
    int addCommand(int id, const QString& label, CommandCallback callback, ColumnTable& userValue,
                   const QKeySequence& shortcut);
    // Appends a separator at the right end. Returns 0.
    int addSeparator();
    // Calls the command bound to the id and returns its result; 0 when none is bound.
    int dispatch(int id);

    // The action of the button or command with that id; nullptr when there is none.
    QAction* action(int id) const;
    QToolBar* toolBar() const { return toolBar_; }

private:
    void bind(int id, QAction* action, CommandCallback callback, ColumnTable& userValue,
              const QKeySequence& shortcut);

    struct CommandSlot {
        CommandCallback callback = nullptr;
        ColumnTable* userValue = nullptr;
        QAction* action = nullptr;
    };

    std::array<CommandSlot, commandSlotCount> slots_{};
    QToolBar* toolBar_;
};

} // namespace rowsmith
