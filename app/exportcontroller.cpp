#include "app/exportcontroller.h"

#include "columns/columntable.h"
#include "core/dialogs.h"
#include "core/usernames.h"
#include "engine/filesink.h"
#include "engine/writers.h"

#include <new>
#include <utility>

namespace rowsmith {

namespace {

void sendExported(const ColumnTable& table) {
    for (const auto& row : table.rows())
        row->column->exported();
}

// Tells the user why the export failed; false when the user cancelled it.
bool reportFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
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

ExportController::ExportController(ColumnTable& table, ExportFormat format,
                                   std::string progressText)
    : table_(table), format_(format), progressText_(std::move(progressText)) {
    table_.setBusy(true);
    progressTimer_.setInterval(progressPeriod);
    connect(&progressTimer_, &QTimer::timeout, this, &ExportController::takeProgress);
}

ExportController::~ExportController() = default;

void ExportController::start(const std::function<Target()>& makeTarget,
                             std::function<void(bool delivered)> ended) {
    ended_ = std::move(ended);
    try {
        target_ = makeTarget();
        progress_ = dialogs().exportProgress(progressText_);
        // The columns make their makers now, asking for their word lists in column order.
        job_ = table_.exportJob(format_);
        run_ = std::make_unique<ExportRun>(rowFormatOf(job_), job_, *target_.sink, target_.commit);
    } catch (...) {
        return endWith(std::current_exception());
    }
    if (progress_)
        progress_->started(job_.rowCount);
    run_->build().whenEnded(
        [this] { QMetaObject::invokeMethod(this, &ExportController::end, Qt::QueuedConnection); });
    progressTimer_.start();
}

void ExportController::cancel(std::function<void()> then) {
    afterCancel_ = std::move(then);
    if (run_)
        run_->build().cancel();
}

// Shows how far the build is; a Cancel in the progress window stops it. A modal progress window
// runs the event loop while it takes a report, and the build may end meanwhile: its end waits
// until the report is over, so that nothing the report uses goes under it.
void ExportController::takeProgress() {
    if (!run_ || !progress_)
        return;
    reporting_ = true;
    const bool goOn = progress_->rowsDone(run_->build().rowsDone(), job_.rowCount);
    reporting_ = false;
    if (!goOn)
        run_->build().cancel();
    if (std::exchange(endWaits_, false))
        end();
}

void ExportController::end() {
    if (reporting_) {
        endWaits_ = true;
        return;
    }
    std::exception_ptr failure;
    try {
        run_->join();
    } catch (...) {
        failure = std::current_exception();
    }
    endWith(failure);
}

// Every column hears "exported", the progress window closes, the text is delivered, the sink goes
// (a file sink removes its temporary file in the background), then the user learns of a failure.
void ExportController::endWith(std::exception_ptr failure) {
    progressTimer_.stop();
    run_.reset();
    sendExported(table_);
    progress_.reset();
    if (!failure && target_.deliver)
        target_.deliver();
    target_.sink.reset();
    const bool delivered = !failure || reportFailure(failure);
    table_.setBusy(false);
    const auto ended = std::move(ended_);
    const auto then = std::move(afterCancel_);
    deleteLater();
    ended(delivered);
    if (then)
        then();
}

} // namespace rowsmith
