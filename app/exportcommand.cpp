#include "app/exportcommand.h"

#include "app/utf8textmimedata.h"
#include "columns/columntable.h"
#include "core/dialogs.h"
#include "core/exportprogress.h"
#include "core/usernames.h"
#include "engine/filesink.h"
#include "engine/writers.h"

#include <functional>
#include <memory>
#include <new>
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

bool running = false;
bool building = false;
bool cancelRequested = false;
// The build the running export waits for, while it waits.
RunningBuild* runningBuild = nullptr;
// What cancelExport asked to run once the export has ended.
std::function<void()> afterCancel;

// Marks an export as running for its lifetime, with the table busy.
class RunningExport final {
public:
    explicit RunningExport(ColumnTable& table) : table_(table) {
        running = true;
        table_.setBusy(true);
    }
    ~RunningExport() {
        table_.setBusy(false);
        running = false;
        cancelRequested = false;
        if (const auto then = std::exchange(afterCancel, {}))
            then();
    }
    RunningExport(const RunningExport&) = delete;
    RunningExport& operator=(const RunningExport&) = delete;

private:
    ColumnTable& table_;
};

// Sets a flag for its lifetime.
class ScopedFlag final {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

// The progress window of an export, if any, and what lets cancelExport reach the build: it answers
// that the user cancelled once cancelExport was called.
class CancellableProgress final : public ExportProgress {
public:
    explicit CancellableProgress(ExportProgress* shown) : shown_(shown) {}

    void started(std::int32_t total) override {
        if (shown_)
            shown_->started(total);
    }
    bool rowsDone(std::int32_t done, std::int32_t total) override {
        return !cancelRequested && (!shown_ || shown_->rowsDone(done, total));
    }
    void waitFor(RunningBuild& build, std::int32_t total) override {
        runningBuild = &build;
        if (cancelRequested)
            build.cancel();
        if (shown_)
            shown_->waitFor(build, total);
        else
            ExportProgress::waitFor(build, total);
        runningBuild = nullptr;
    }

private:
    ExportProgress* shown_;
};

std::string& folderState() {
    static std::string folder;
    return folder;
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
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

// Only a regular file is replaced, and only after a Yes; a FIFO or device is written into as it
// is.
bool mayWrite(const std::string& path) {
    if (targetKind(path) != TargetKind::ExistingFile)
        return true;
    return dialogs().ask("Replace file", path + " already exists.\nDo you want to replace it?");
}

// Settles the destination before anything is built, the replace question included.
Destination destinationOf(const ExportKindSettings& kind, const SaveChoice& choice) {
    if (choice.filterIndex == clipboardFilter)
        return {Destination::Kind::clipboard, {}, {}};
    if (isBlank(choice.path))
        return {};
    std::string path = choice.path;
    if (!path.ends_with(kind.extension))
        path += kind.extension;
    // Asked before anything looks at the file, which would wait for that storage too.
    if (fileWriterPending(path))
        return {Destination::Kind::busyFile, path, folderOf(path)};
    if (!mayWrite(path))
        return {Destination::Kind::nowhere, {}, folderOf(path)};
    return {Destination::Kind::file, path, folderOf(path)};
}

void sendExported(const ColumnTable& table) {
    for (const auto& row : table.rows())
        row->column->exported();
}

// Builds the table's text into sink on the worker threads, then runs finish there, while a progress
// window with Cancel shows how far the build is. Then every column gets "exported" exactly once,
// also when building fails. The window is gone once this returns or throws.
void build(const ExportKindSettings& kind, const ColumnTable& table, RowSink& sink,
           const std::function<void()>& finish = {}) {
    const std::unique_ptr<ExportProgress> progress = dialogs().exportProgress(kind.progressText);
    CancellableProgress watched(progress.get());
    const ScopedFlag buildUnderway(building);
    try {
        buildExport(table.exportJob(kind.format), sink, &watched, finish);
    } catch (...) {
        sendExported(table);
        throw;
    }
    sendExported(table);
}

void exportToClipboard(const ExportKindSettings& kind, const ColumnTable& table) {
    QByteArray text;
    HeldTextSink<QByteArray> sink(text);
    build(kind, table, sink);
    QGuiApplication::clipboard()->setMimeData(new Utf8TextMimeData(std::move(text)));
}

// Builds the text into nothing: the build drives the generators all the same, and that counts.
void exportNowhere(const ExportKindSettings& kind, const ColumnTable& table) {
    NullSink nowhere;
    build(kind, table, nowhere);
}

// A target that cannot be opened (or is still being written) is reported at once; the build
// still runs, into nothing.
void exportToRefusedFile(const ExportKindSettings& kind, const ColumnTable& table) {
    showError("Can't create file.\nDisk error.");
    exportNowhere(kind, table);
}

void exportToFile(const ExportKindSettings& kind, const ColumnTable& table,
                  const std::string& path) {
    std::unique_ptr<FileSink> file;
    try {
        file = std::make_unique<FileSink>(path);
    } catch (const CreateFailed&) {
        return exportToRefusedFile(kind, table);
    }
    build(kind, table, *file, [&file] { file->commit(); });
}

void exportTo(const Destination& destination, const ExportKindSettings& kind,
              const ColumnTable& table) {
    switch (destination.kind) {
    case Destination::Kind::clipboard:
        return exportToClipboard(kind, table);
    case Destination::Kind::file:
        return exportToFile(kind, table, destination.path);
    case Destination::Kind::busyFile:
        return exportToRefusedFile(kind, table);
    case Destination::Kind::nowhere:
        return exportNowhere(kind, table);
    }
}

// Runs the export and tells the user of any failure; false when the user cancelled it.
bool exportReportingFailures(const Destination& destination, const ExportKindSettings& kind,
                             const ColumnTable& table) {
    try {
        exportTo(destination, kind, table);
    } catch (const std::bad_alloc&) {
        showError("Not enough memory to export that many rows.");
    } catch (const ThreadsUnavailable&) {
        // No text fits this case better: the system has no room for another thread.
        showError("Not enough memory to export that many rows.");
    } catch (const NotEnoughDiskSpace&) {
        showError("Not enough disk space to export that many rows.");
    } catch (const WriteFailed&) {
        showError("Can't write file.\nDisk error.");
    } catch (const UsernamesExhausted&) {
        showError("Not enough unique usernames for that many rows.");
    } catch (const ExportCancelled&) {
        // Nothing is delivered, and an earlier file stays as it was.
        return false;
    }
    return true;
}

} // namespace

int exportCommand(int kind, ColumnTable& table) {
    if ((kind != exportSql && kind != exportXml) || running)
        return 0;
    const ExportKindSettings& settings = kind == exportSql ? sqlSettings : xmlSettings;
    if (folderState().empty())
        folderState() = folderOf(QCoreApplication::applicationFilePath().toStdString());
    const SaveChoice choice = dialogs().saveFile(saveRequestFor(settings));
    const RunningExport runningExport(table);
    const Destination destination = destinationOf(settings, choice);
    // A cancelled export leaves the next dialog where this one opened.
    if (exportReportingFailures(destination, settings, table) && !destination.folder.empty())
        folderState() = destination.folder;
    return 0;
}

bool exportRunning() {
    return running;
}

bool cancelExport(std::function<void()> then) {
    if (!building)
        return false;
    cancelRequested = true;
    afterCancel = std::move(then);
    if (runningBuild)
        runningBuild->cancel();
    return true;
}

const std::string& rememberedFolder() {
    return folderState();
}

void forgetRememberedFolder() {
    folderState().clear();
}

} // namespace rowsmith
