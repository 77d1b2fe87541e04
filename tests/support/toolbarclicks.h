#pragma once

#include "app/exportcommand.h"
#include "app/mainwindow.h"

#include <QElapsedTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace rowsmith::test {

// The toolbar button that shows this label, or nullptr.
inline QToolButton* toolbarButton(MainWindow& window, const QString& label) {
    for (auto* button : window.commandBar().toolBar()->findChildren<QToolButton*>()) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

// Runs the event loop until no export runs any more, as a user waits for one to end.
inline void waitForExportEnd() {
    QElapsedTimer waited;
    waited.start();
    while (exportRunning() && waited.elapsed() < 120000)
        QTest::qWait(5);
    ASSERT_FALSE(exportRunning()) << "an export still runs after two minutes";
}

// Clicks the toolbar button with this label as a user would; an export that the click starts is
// waited for.
inline void clickToolbarButton(MainWindow& window, const QString& label) {
    QToolButton* button = toolbarButton(window, label);
    ASSERT_NE(button, nullptr) << label.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    waitForExportEnd();
}

} // namespace rowsmith::test
