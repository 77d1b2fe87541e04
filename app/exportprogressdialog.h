#pragma once

#include "core/exportprogress.h"

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;

namespace rowsmith {

// The progress of a long export as a modal window with Cancel. It appears once the export has run
// for half a second; from then on every report and every check-in repaints it and lets the
// desktop know the program is alive. Being modal, it keeps the column table unchanged while the
// build runs.
class ExportProgressDialog final : public ExportProgress {
public:
    static constexpr std::chrono::milliseconds defaultDelay{500};

    explicit ExportProgressDialog(QString text, std::chrono::milliseconds showAfter = defaultDelay);
    ~ExportProgressDialog() override;

    void started(std::int32_t total) override;
    bool rowsDone(std::int32_t done, std::int32_t total) override;
    bool stillRunning() override;

private:
    void open();

    QString text_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceRepaint_;
    std::int32_t done_ = 0;
    std::int32_t total_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace rowsmith
