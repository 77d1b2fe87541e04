// The clipboard of a real X server (run under xvfb-run with the xcb platform): another X client
// pastes exactly the bytes of the export, non-ASCII included, whichever text target it asks for.
#include "app/exportcommand.h"
#include "app/mainwindow.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedtypes.h"
#include "tests/support/toolbarclicks.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

constexpr int toClipboard = 1;

// What `xclip -o -selection clipboard` prints with these further arguments; the event loop runs
// meanwhile, so that this process can serve the selection.
QByteArray paste(const QStringList& arguments) {
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    xclip.start("xclip", QStringList{"-o", "-selection", "clipboard"} + arguments);
    if (!xclip.waitForStarted()) {
        ADD_FAILURE() << "xclip does not start";
        return {};
    }
    loop.exec();
    EXPECT_EQ(xclip.state(), QProcess::NotRunning) << "xclip did not finish within 30 s";
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    return xclip.readAllStandardOutput();
}

TEST(X11Clipboard, AnotherClientPastesExactlyTheExportedBytes) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run with the xcb platform";
    test::RecordingDialogs dialogs;
    MainWindow window(test::scriptedTypes());
    ColumnTable& table = window.columnTable();
    table.rows()[0]->nameField->setText("id");
    table.addColumn();
    table.rows()[1]->nameField->setText("name");
    const std::vector<std::string> names = {"Größe", "日本語 \xF0\x9F\x98\x80", "plain"};
    test::scriptColumns(table, {{"1", "2"}, names});
    // Several hundred kB, more than one X request carries.
    constexpr int rows = 12000;
    table.quantityField()->setText(QString::number(rows));
    dialogs.saveChoices.push_back({"", toClipboard});
    test::clickToolbarButton(window, "Export (SQL)");

    std::string expected;
    for (int row = 0; row < rows; ++row)
        expected += "INSERT `mytable` (`id`,`name`) VALUES('" + std::to_string(row % 2 + 1) +
                    "','" + names[row % names.size()] + "'); \r\n";
    ASSERT_TRUE(dialogs.messages.empty());
    const QByteArray targets = paste({"-t", "TARGETS"});
    EXPECT_TRUE(targets.contains("UTF8_STRING")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("text/plain")) << targets.toStdString();
    for (const char* target : {"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"}) {
        const QByteArray pasted = paste({"-t", target});
        EXPECT_EQ(pasted.size(), static_cast<qsizetype>(expected.size())) << target;
        EXPECT_TRUE(pasted.toStdString() == expected) << target;
    }
}

} // namespace
} // namespace rowsmith
