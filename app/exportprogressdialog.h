#pragma once

#include "core/exportprogress.h"

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;

namespace rowsmith {

// The progress of a long export as a modal window with Cancel. While the worker threads build the
// rows, the GUI thread runs its event loop as always and the export controller reports to the
// window; the window appears once the export has run for half a second and from then on shows
// every report. Being modal, it keeps the column table out of reach of keys and clicks while the
// build runs.
class ExportProgressDialog final : public ExportProgress {
public:
    static constexpr std::chrono::milliseconds defaultDelay{500};

    explicit ExportProgressDialog(QString text, std::chrono::milliseconds showAfter = defaultDelay);
    ~ExportProgressDialog() override;

    void started(std::int32_t total) override;
    bool rowsDone(std::int32_t done, std::int32_t total) override;

private:
    void open();

    QString text_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer sinceStart_;
    std::int32_t done_ = 0;
    std::int32_t total_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace rowsmith
