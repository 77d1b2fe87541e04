// Test entry for suites that need real widgets: a QApplication on the offscreen platform, set up
// like the program's own.
#include "app/application.h"
#include "tests/support/toolbarclicks.h"

#include <cstdlib>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Lets an export that a test started end before the next test builds its window: exports run on
// after the command that started them returns.
class ExportEndWaiter final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { rowsmith::test::waitForExportEnd(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    rowsmith::configureApplication(app);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ExportEndWaiter);
    return RUN_ALL_TESTS();
}
