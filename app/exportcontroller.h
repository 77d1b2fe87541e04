#pragma once

// The one running export of the window. It builds the column table's export job into a sink on the
// engine's worker threads and owns everything of it until it ends: the progress window and its
// Cancel, the end of the job ("exported" to every column, the delivery of the text, the message box
// of a failure) and the clean-up of its sink. The GUI thread never waits for the workers: a timer
// takes the progress, and the last worker tells the controller through a queued call that the build
// has ended.

#include "core/exportprogress.h"
#include "engine/exportjob.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QTimer>

namespace rowsmith {

class ColumnTable;
class ExportRun;
class RowSink;

class ExportController final : public QObject {
    Q_OBJECT

public:
    // What the export does with its sink once the text is complete: commit makes a file final on
    // the worker that ends the text; deliver hands the text on, on the GUI thread.
    struct Target {
        std::unique_ptr<RowSink> sink;
        std::function<void()> commit;
        std::function<void()> deliver;
    };

    // Makes the column table busy until the export has ended.
    ExportController(ColumnTable& table, ExportFormat format, std::string progressText);
    ~ExportController() override;

    // Starts the export into the target that makeTarget settles (asking the user where needed);
    // ended runs last, with false when the user cancelled the export. The controller deletes
    // itself once the export has ended.
    void start(const std::function<Target()>& makeTarget,
               std::function<void(bool delivered)> ended);
    // Whether the rows are being built.
    bool building() const { return run_ != nullptr; }
    // Ends the build as its Cancel button does and runs then once the export has ended.
    void cancel(std::function<void()> then);

private:
    void takeProgress();
    void end();
    void endWith(std::exception_ptr failure);

    ColumnTable& table_;
    ExportFormat format_;
    std::string progressText_;
    Target target_;
    std::function<void(bool delivered)> ended_;
    std::function<void()> afterCancel_;
    ExportJob job_;
    std::unique_ptr<ExportProgress> progress_;
    std::unique_ptr<ExportRun> run_;
    QTimer progressTimer_;
    bool reporting_ = false; // the progress window takes a report
    bool endWaits_ = false;  // the build ended during that report
};

} // namespace rowsmith
