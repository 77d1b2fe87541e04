/*
 * Keeps the latest progress figures and opens the progress window lazily, only once the delay
 * since construction has passed. From then on every report updates the label, range and value, and
 * the return value tells the caller whether to go on.
 */
#include "app/exportprogressdialog.h"

#include <algorithm>

#include <QProgressBar>
#include <QProgressDialog>

namespace rowsmith {

ExportProgressDialog::ExportProgressDialog(QString text, std::chrono::milliseconds showAfter)
    : text_(std::move(text)), showAfter_(showAfter) {
    sinceStart_.start();
}

ExportProgressDialog::~ExportProgressDialog() = default;

void ExportProgressDialog::started(std::int32_t total) {
    total_ = total;
}

bool ExportProgressDialog::rowsDone(std::int32_t done, std::int32_t total) {
    done_ = done;
    total_ = total;
    // Before the delay has passed the figures are kept but nothing is shown, and true lets the
    // build go on; with the default 500 ms, a report at 300 ms just returns true.
    if (!dialog_) {
        if (sinceStart_.elapsed() < showAfter_.count())
            return true;
        open();
    }
    dialog_->setLabelText(QStringLiteral("%1\n%2 of %3 rows").arg(text_).arg(done_).arg(total_));
    // With a total of 0 the maximum stays at 1, so the range is 0 to 1 rather than 0 to 0.
    dialog_->setRange(0, std::max(total_, 1));
    dialog_->setValue(done_);
    return !dialog_->wasCanceled();
}

void ExportProgressDialog::open() {
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setWindowTitle(QStringLiteral("Export"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    // With auto close and reset off, a value that reaches the maximum neither hides nor resets the
    // window.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // The delay is already handled in rowsDone, so the window shows as soon as it is opened.
    dialog_->setMinimumDuration(0);
    // The bar is named after the export, for screen readers.
    auto* bar = new QProgressBar;
    bar->setAccessibleName(text_);
    dialog_->setBar(bar);
    dialog_->show();
}

} // namespace rowsmith
