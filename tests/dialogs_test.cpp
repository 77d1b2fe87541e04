// The production save and open dialogs and question box, answered through their widgets as a user
// would.
#include "app/qtdialogs.h"

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

// Runs act on the modal dialog of type D once it shows, from within its event loop; act is to
// close it the way a user would.
template <class D> void whenModalShows(std::function<void(D&)> act) {
    // A modal dialog runs its own event loop and blocks the call that opened it, so this 10 ms
    // timer fires from inside that loop until a modal dialog of type D is active.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before act runs, so act is called only once. The timer has no parent and is
        // freed later through the event loop.
        timer->stop();
        timer->deleteLater();
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            // Closing it here lets the blocked call return, so the test does not hang.
            dialog->reject();
        }
    });
    timer->start(10);
}

const SaveRequest request(const QTemporaryDir& folder) {
    // Two filters with a suggested name, in the temporary folder with a trailing "/".
    return {"Export SQL as...",
            folder.path().toStdString() + "/",
            "unknown.sql",
            {{"SQL (*.sql)", "*.sql"}, {"To CLIPBOARD", "c.c"}}};
}

QComboBox* filterList(QFileDialog& dialog) {
    // The object names used by Qt's own file dialog widgets. findChild returns nullptr when the
    // dialog has none, which the callers check.
    return dialog.findChild<QComboBox*>("fileTypeCombo");
}

// The filter labels the dialog's list shows, in order.
QStringList shownFilters(const QComboBox& list) {
    QStringList labels;
    for (int i = 0; i < list.count(); ++i)
        labels << list.itemText(i);
    return labels;
}

QLineEdit* fileNameField(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>("fileNameEdit");
}

TEST(QtSaveDialog, OpensAsAskedAndReportsTheTypedNameAndTheChosenFilter) {
    QTemporaryDir folder;
    QStringList filters;
    QString shownName;
    whenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Export SQL as...");
        EXPECT_EQ(dialog.directory().absolutePath(), folder.path());
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // The dialog must not confirm overwriting by itself.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        QComboBox* list = filterList(dialog);
        QLineEdit* name = fileNameField(dialog);
        if (!list || !name) {
            ADD_FAILURE() << "no filter list or name field";
            return;
        }
        filters = shownFilters(*list);
        EXPECT_EQ(list->currentIndex(), 0);
        shownName = name->text();
        list->setFocus();
        // Down moves the filter list from index 0 to index 1, which the test then expects back.
        QTest::keyClick(list, Qt::Key_Down);
        // Emptying the field would select the folder itself, so type over the selected text.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, "data");
        QTest::keyClick(name, Qt::Key_Return);
    });

    const SaveChoice choice = QtDialogs().saveFile(request(folder));

    EXPECT_EQ(filters, (QStringList{"SQL (*.sql)", "To CLIPBOARD"}));
    EXPECT_EQ(shownName, "unknown.sql");
    // The typed "data" comes back as it is, with no extension added by the dialog.
    EXPECT_EQ(choice.path, folder.filePath("data").toStdString());
    EXPECT_EQ(choice.filterIndex, 1);
}

TEST(QtSaveDialog, DoesNotAskBeforeNamingAnExistingFile) {
    QTemporaryDir folder;
    QFile existing(folder.filePath("unknown.sql"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    whenModalShows<QFileDialog>(
        [](QFileDialog& dialog) { QTest::keyClick(fileNameField(dialog), Qt::Key_Return); });
    const SaveChoice choice = QtDialogs().saveFile(request(folder));
    EXPECT_EQ(choice.path, folder.filePath("unknown.sql").toStdString());
    EXPECT_EQ(choice.filterIndex, 0);
}

TEST(QtSaveDialog, CancelGivesNoPathAndNoFilter) {
    QTemporaryDir folder;
    whenModalShows<QFileDialog>(
        [](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    const SaveChoice choice = QtDialogs().saveFile(request(folder));
    EXPECT_EQ(choice.path, "");
    // A cancel gives an empty path and filter index -1.
    EXPECT_EQ(choice.filterIndex, -1);
}

const OpenRequest openRequest(const QTemporaryDir& folder) {
    return {"Open table description",
            folder.path().toStdString() + "/",
            {{"Table description (*.json)", "*.json"}, {"All files (*)", "*"}}};
}

TEST(QtOpenDialog, OpensAsAskedAndReportsTheChosenFile) {
    QTemporaryDir folder;
    QFile existing(folder.filePath("people.json"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QStringList filters;
    whenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open table description");
        EXPECT_EQ(dialog.directory().absolutePath(), folder.path());
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // ExistingFile mode means only a file that is already there can be accepted.
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        if (QComboBox* list = filterList(dialog))
            filters = shownFilters(*list);
        QLineEdit* name = fileNameField(dialog);
        if (!name) {
            ADD_FAILURE() << "no name field";
            return;
        }
        QTest::keyClicks(name, "people.json");
        QTest::keyClick(name, Qt::Key_Return);
    });

    EXPECT_EQ(QtDialogs().openFile(openRequest(folder)),
              folder.filePath("people.json").toStdString());
    EXPECT_EQ(filters, (QStringList{"Table description (*.json)", "All files (*)"}));
}

TEST(QtOpenDialog, AMissingFileCannotBeChosenAndCancelGivesNoPath) {
    QTemporaryDir folder;
    whenModalShows<QFileDialog>([](QFileDialog& dialog) {
        QLineEdit* name = fileNameField(dialog);
        if (!name) {
            ADD_FAILURE() << "no name field";
            return;
        }
        QTest::keyClicks(name, "missing.json");
        // The dialog says that the file is not there, and stays.
        QString warning;
        // Set up before Return, so its timer is already polling when the warning box opens over
        // the file dialog.
        whenModalShows<QMessageBox>([&warning](QMessageBox& box) {
            warning = box.text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(warning.contains("missing.json")) << warning.toStdString();
        EXPECT_TRUE(dialog.isVisible()) << "a missing file is no choice";
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(QtDialogs().openFile(openRequest(folder)), "");
}

class QtQuestionTest : public ::testing::TestWithParam<QMessageBox::StandardButton> {};

TEST_P(QtQuestionTest, AnswersWhatTheUserClicked) {
    whenModalShows<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Replace file");
        EXPECT_EQ(box.text(), "It exists.\nReplace it?");
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        // No is the default, so pressing Return would answer no.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        QTest::mouseClick(box.button(GetParam()), Qt::LeftButton);
    });
    // ask returns true only when Yes is clicked.
    EXPECT_EQ(QtDialogs().ask("Replace file", "It exists.\nReplace it?"),
              GetParam() == QMessageBox::Yes);
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, QtQuestionTest,
                         ::testing::Values(QMessageBox::Yes, QMessageBox::No));

} // namespace
} // namespace rowsmith
