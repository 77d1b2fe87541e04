#include "app/exportcommand.h"

#include "app/exportcontroller.h"
#include "app/filechoice.h"
#include "app/utf8textmimedata.h"
#include "columns/columntable.h"
#include "core/dialogs.h"
#include "engine/filesink.h"
#include "engine/rowsink.h"

#include <functional>
#include <memory>
#include <utility>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace rowsmith {

namespace {

struct ExportKindSettings {
    const char* initialFileName;
    const char* filterLabel;
    const char* filterPattern;
    const char* extension;
    const char* progressText;
    ExportFormat format;
};

// The XML file name is spelled "unknkown.xml" on purpose; keep it.
constexpr ExportKindSettings sqlSettings{"unknown.sql", "SQL (*.sql)",      "*.sql",
                                         ".sql",        "Exporting SQL...", ExportFormat::Sql};
constexpr ExportKindSettings xmlSettings{"unknkown.xml", "XML (*.xml)",      "*.xml",
                                         ".xml",         "Exporting XML...", ExportFormat::Xml};
constexpr int clipboardFilter = 1;

// The export that runs, from the end of its save dialog to its end.
ExportController* running = nullptr;

std::string& folderState() {
    static std::string folder;
    return folder;
}

SaveRequest saveRequestFor(const ExportKindSettings& kind) {
    // Both kinds share one dialog title.
    return {"Export SQL as...",
            rememberedFolder(),
            kind.initialFileName,
            {{kind.filterLabel, kind.filterPattern}, {"To CLIPBOARD", "c.c"}}};
}

// Where the text of one export goes, and the folder to remember once it has gone there. A file
// that the writer of an earlier export still works on (its storage stopped answering) is busy.
struct Destination {
    enum class Kind { nowhere, clipboard, file, busyFile };
    Kind kind = Kind::nowhere;
    std::string path;
    std::string folder;
};

// Settles the destination before anything is built, the replace question included.
Destination destinationOf(const ExportKindSettings& kind, const SaveChoice& choice) {
    if (choice.filterIndex == clipboardFilter)
        return {Destination::Kind::clipboard, {}, {}};
    const ChosenFile chosen = chooseFile(choice.path, kind.extension);
    switch (chosen.state) {
    case ChosenFile::State::cancelled:
        break;
    case ChosenFile::State::busy:
        return {Destination::Kind::busyFile, chosen.path, folderOf(chosen.path)};
    case ChosenFile::State::declined:
        return {Destination::Kind::nowhere, {}, folderOf(chosen.path)};
    case ChosenFile::State::ready:
        return {Destination::Kind::file, chosen.path, folderOf(chosen.path)};
    }
    return {};
}

// The sink of a text that goes nowhere: the build drives the generators all the same, and that
// counts.
ExportController::Target nowhere() {
    return {std::make_unique<NullSink>(), {}, {}};
}

// The text is held in memory and goes to the clipboard once it is complete.
ExportController::Target clipboard() {
    auto text = std::make_shared<QByteArray>();
    return {std::make_unique<HeldTextSink<QByteArray>>(*text), {}, [text] {
                QGuiApplication::clipboard()->setMimeData(new Utf8TextMimeData(std::move(*text)));
            }};
}

// A target that cannot be opened (or is still being written) is reported at once; the build
// still runs, into nothing.
ExportController::Target refusedFile() {
    showError("Can't create file.\nDisk error.");
    return nowhere();
}

ExportController::Target file(const std::string& path) {
    std::unique_ptr<FileSink> sink;
    try {
        sink = std::make_unique<FileSink>(path);
    } catch (const CreateFailed&) {
        return refusedFile();
    }
    FileSink* const committed = sink.get();
    return {std::move(sink), [committed] { committed->commit(); }, {}};
}

ExportController::Target targetOf(const Destination& destination) {
    switch (destination.kind) {
    case Destination::Kind::clipboard:
        return clipboard();
    case Destination::Kind::file:
        return file(destination.path);
    case Destination::Kind::busyFile:
        return refusedFile();
    case Destination::Kind::nowhere:
        break;
    }
    return nowhere();
}

// Settles the destination (the replace question included) while the export already holds the
// table, then runs the export there; the user learns of any failure at its end.
void startExport(const ExportKindSettings& kind, ColumnTable& table, const SaveChoice& choice) {
    running = new ExportController(table, kind.format, kind.progressText);
    auto folder = std::make_shared<std::string>();
    running->start(
        [&kind, &choice, folder] {
            const Destination destination = destinationOf(kind, choice);
            *folder = destination.folder;
            return targetOf(destination);
        },
        [folder](bool delivered) {
            running = nullptr;
            // A cancelled export leaves the next dialog where this one opened.
            if (delivered && !folder->empty())
                folderState() = *folder;
        });
}

} // namespace

int exportCommand(int kind, ColumnTable& table) {
    if ((kind != exportSql && kind != exportXml) || running)
        return 0;
    const ExportKindSettings& settings = kind == exportSql ? sqlSettings : xmlSettings;
    if (folderState().empty())
        folderState() = folderOf(QCoreApplication::applicationFilePath().toStdString());
    startExport(settings, table, dialogs().saveFile(saveRequestFor(settings)));
    return 0;
}

bool exportRunning() {
    return running != nullptr;
}

bool cancelExport(std::function<void()> then) {
    if (!running || !running->building())
        return false;
    running->cancel(std::move(then));
    return true;
}

const std::string& rememberedFolder() {
    return folderState();
}

void forgetRememberedFolder() {
    folderState().clear();
}

} // namespace rowsmith
