/*
 * Keeps the table in a ".json" description file and restores it, reporting each failure in an
 * error box and returning 0 either way. Saving runs the save dialog, then chooseFile for the
 * extension and the replace question, then a FileSink. Opening reads and parses the file before
 * the table is touched. Both commands do nothing while the table is busy with an export, and both
 * start in one remembered folder.
 */
#include "app/descriptioncommands.h"

#include "app/filechoice.h"
#include "columns/columntable.h"
#include "core/dialogs.h"
#include "core/exportprogress.h"
#include "core/tabledescription.h"
#include "engine/filesink.h"

#include <algorithm>

#include <QDir>
#include <QLineEdit>

namespace rowsmith {

namespace {

constexpr const char* extension = ".json";
const FileFilter descriptionFilter{"Table description (*.json)", "*.json"};

std::string& folderState() {
    // A function-local static, made on first use and shared by both commands for the run.
    static std::string folder;
    return folder;
}

void rememberFolderOf(const std::string& path) {
    // A path with no folder part leaves the remembered folder unchanged.
    if (!folderOf(path).empty())
        folderState() = folderOf(path);
}

// The table name as a file name: a "/" would name a folder.
std::string fileNameFor(const ColumnTable& table) {
    std::string name = table.tableNameField()->text().toStdString();
    // For example, "a/b" becomes "a_b.json".
    std::ranges::replace(name, '/', '_');
    return name + extension;
}

// Writes the whole document with the safety of an export's file. A FIFO or device, which an export
// writes into while it builds, is refused: nothing here could end a wait for its reader.
void writeDocument(const std::string& path, const std::string& document) {
    // This is checked before FileSink opens anything, so no temporary file is made for such a
    // target.
    if (targetKind(path) == TargetKind::Stream) {
        showError("Can't create file.\nDisk error.");
        return;
    }
    try {
        // commit comes only after a whole write; an exception skips it, so the chosen file is not
        // replaced.
        FileSink sink(path);
        sink.write(document);
        sink.commit();
    } catch (const CreateFailed&) {
        showError("Can't create file.\nDisk error.");
    } catch (const ThreadsUnavailable&) {
        showError("Can't create file.\nDisk error.");
    } catch (const WriteFailed&) {
        showError("Can't write file.\nDisk error.");
    }
}

// A restored table is worked on from its first name field, as after "Flush column list".
void focusFirstField(const ColumnTable& table) {
    // With no rows, the quantity field is the first to work on.
    if (table.rows().empty())
        table.quantityField()->setFocus();
    else
        table.rows().front()->nameField->setFocus();
}

} // namespace

int saveDescription(ColumnTable& table) {
    if (table.busy())
        return 0;
    const SaveChoice choice = dialogs().saveFile(
        {"Save table description", descriptionFolder(), fileNameFor(table), {descriptionFilter}});
    const ChosenFile chosen = chooseFile(choice.path, extension);
    // A declined replace still moves the remembered folder; only a cancelled dialog leaves it.
    if (chosen.state != ChosenFile::State::cancelled)
        rememberFolderOf(chosen.path);
    if (chosen.state == ChosenFile::State::busy)
        showError("Can't create file.\nDisk error.");
    if (chosen.state == ChosenFile::State::ready)
        writeDocument(chosen.path, formatTableDescription(table.description()));
    return 0;
}

int openDescription(ColumnTable& table) {
    if (table.busy())
        return 0;
    const std::string path = dialogs().openFile({"Open table description",
                                                 descriptionFolder(),
                                                 {descriptionFilter, {"All files (*)", "*"}}});
    // An empty path means the dialog was cancelled.
    if (path.empty())
        return 0;
    rememberFolderOf(path);
    TableDescription description;
    try {
        // Read fully before the table is changed, so a bad file leaves the table as it was.
        description = readTableDescriptionFile(path);
    } catch (const DescriptionError& error) {
        showError(error.message);
        return 0;
    }
    if (table.openDescription(description))
        focusFirstField(table);
    return 0;
}

int descriptionCommand(int id, ColumnTable& table) {
    if (id == saveDescriptionCommand)
        return saveDescription(table);
    if (id == openDescriptionCommand)
        return openDescription(table);
    return 0;
}

const std::string& descriptionFolder() {
    // Filled lazily from the home folder, with a "/" added when missing, so "/home/u" becomes
    // "/home/u/".
    if (folderState().empty()) {
        folderState() = QDir::homePath().toStdString();
        if (!folderState().ends_with('/'))
            folderState() += '/';
    }
    return folderState();
}

void forgetDescriptionFolder() {
    folderState().clear();
}

} // namespace rowsmith
