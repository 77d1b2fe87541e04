/*
 * Wires the window's commands to the column table: tableCommand acts on it for three button ids,
 * addToolbarEntries binds every button and buttonless command to the same table, and
 * fillContextMenu adds the bar's own actions to the menu. A menu entry, a toolbar click and a
 * shortcut therefore dispatch the same id through the bar. fillContextMenu reads the actions that
 * addToolbarEntries bound, so it comes after it.
 */
#include "app/commands.h"

#include "app/commandbar.h"
#include "app/descriptioncommands.h"
#include "app/exportcommand.h"
#include "app/pngimage.h"
#include "columns/columntable.h"
#include "core/dialogs.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QString>

namespace rowsmith {

const char* const aboutText = "Rowsmith - written by the Rowsmith authors, 2010\r\n"
                              "Free software under the MIT licence.\r\n"
                              "\r\n"
                              "Contact: rowsmith@example.org\r\n"
                              "Homepage: https://www.example.org/rowsmith\r\n"
                              "\r\n"
                              "Program version " ROWSMITH_DISPLAY_VERSION;

int tableCommand(int buttonId, ColumnTable& table) {
    switch (buttonId) {
    // addColumn returning true means a row was appended, so back() is that new row and its name
    // field takes the focus.
    case addColumnButton:
        if (table.addColumn())
            table.rows().back()->nameField->setFocus();
        break;
    case flushColumnsButton:
        // The focus moves only when flushColumns reports true; otherwise the rows are left as they
        // were.
        if (table.flushColumns())
            table.rows().front()->nameField->setFocus();
        break;
    case aboutButton:
        dialogs().message(MessageIcon::Information, "About...", aboutText);
        break;
    default:
        break;
    }
    return 0;
}

void addToolbarEntries(CommandBar& bar, ColumnTable& table) {
    // Captures bar and table by reference, so every button gets this same table as its user value;
    // the icon is looked up by name.
    const auto button = [&](int id, const char* icon, const char* label, CommandCallback command,
                            QKeyCombination shortcut) {
        bar.addButton(id, embeddedIcon(QString::fromLatin1(icon)), QString::fromLatin1(label),
                      command, table, shortcut);
    };
    button(exportSql, "export-sql", "Export (SQL)", exportCommand, Qt::CTRL | Qt::Key_E);
    button(exportXml, "export-xml", "Export (XML)", exportCommand,
           Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    bar.addSeparator();
    button(addColumnButton, "add-column", "Add column", tableCommand, Qt::CTRL | Qt::Key_N);
    button(flushColumnsButton, "flush-columns", "Flush column list", tableCommand,
           Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    bar.addSeparator();
    button(aboutButton, "about", "About...", tableCommand, QKeyCombination(Qt::Key_F1));
    bar.addCommand(saveDescriptionCommand, QStringLiteral("Save table description\u2026"),
                   descriptionCommand, table, Qt::CTRL | Qt::Key_S);
    bar.addCommand(openDescriptionCommand, QStringLiteral("Open table description\u2026"),
                   descriptionCommand, table, Qt::CTRL | Qt::Key_O);
    // While an export reads the table, the commands that change it, save it or export again are
    // disabled, their shortcuts and menu entries with them.
    table.setBusyHandler([&bar](bool busy) {
        // Each id listed is bound above, so action(id) finds its action; the handler holds bar by
        // reference, so the bar must outlive the table's busy changes.
        for (int id : {exportSql, exportXml, addColumnButton, flushColumnsButton,
                       saveDescriptionCommand, openDescriptionCommand})
            bar.action(id)->setEnabled(!busy);
    });
}

void fillContextMenu(QMenu& menu, const CommandBar& bar) {
    // -1 never names a bound id and marks a separator; here Open comes before Save.
    for (const int id : {exportSql, exportXml, -1, addColumnButton, flushColumnsButton, -1,
                         openDescriptionCommand, saveDescriptionCommand, -1, aboutButton}) {
        if (id < 0)
            menu.addSeparator();
        else
            menu.addAction(bar.action(id));
    }
}

} // namespace rowsmith
