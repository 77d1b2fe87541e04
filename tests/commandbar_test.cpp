// The toolbar of the main window, its buttons and what they do, and the images it shows.
#include "app/application.h"
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/pngimage.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/toolbarclicks.h"
#include "tests/support/widgetfinder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::clickToolbarButton;
using test::RecordingDialogs;
using test::ShownMessage;

// Fixture with a shown main window. dialogs is declared before window, so it is constructed first
// and destroyed last. The window is shown in SetUp so that the isVisible and geometry checks in
// the tests see real widgets.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override { window.show(); }
    ColumnTable& table() { return window.columnTable(); }
    // Reads each row's name field in table order. A fresh window gives {"Column 1"}, which several
    // tests use to check that nothing changed.
    std::vector<QString> rowNames() {
        std::vector<QString> names;
        for (const auto& row : table().rows())
            names.push_back(row->nameField->text());
        return names;
    }

    RecordingDialogs dialogs;
    MainWindow window;
};

// Transparent somewhere and opaque somewhere: drawn on a transparent ground.
bool hasTransparency(const QImage& image) {
    // Both flags must end up set. Pixels with alpha from 1 to 254 count toward neither, so a fully
    // opaque, fully transparent or empty image gives false.
    bool transparent = false;
    bool opaque = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            transparent = transparent || alpha == 0;
            opaque = opaque || alpha == 255;
        }
    }
    return transparent && opaque;
}

TEST_F(ToolbarTest, FiveButtonsAndTwoSeparatorsRunAlongTheTopLeftToRight) {
    QToolBar* bar = window.commandBar().toolBar();
    std::vector<QString> entries;
    // Starts at -1 so a widget at x 0 passes the strictly-greater check. Each later widget must
    // begin past the previous right edge, so overlapping or reordered entries fail.
    int right = -1;
    for (QAction* action : bar->actions()) {
        QWidget* widget = bar->widgetForAction(action);
        ASSERT_NE(widget, nullptr);
        auto* button = qobject_cast<QToolButton*>(widget);
        // Separators have no QToolButton and are recorded as "|", so the expected list shows where
        // they sit between the buttons.
        entries.push_back(button ? button->text() : "|");
        EXPECT_TRUE(widget->isVisible());
        EXPECT_GT(widget->x(), right) << "left to right";
        right = widget->geometry().right();
        EXPECT_TRUE(bar->rect().contains(widget->geometry())) << entries.back().toStdString();
        // Separators skip the button checks below; only real buttons must be flat, non-checkable
        // and show text beside a partly transparent icon.
        if (action->isSeparator())
            continue;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_FALSE(button->isCheckable());
        EXPECT_TRUE(button->autoRaise()) << "flat";
        EXPECT_TRUE(hasTransparency(action->icon().pixmap(16, 16).toImage()));
    }
    EXPECT_EQ(entries, (std::vector<QString>{"Export (SQL)", "Export (XML)", "|", "Add column",
                                             "Flush column list", "|", "About..."}));
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    EXPECT_FALSE(bar->isMovable());
    EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(bar->width(), windowWidth);
    EXPECT_LT(bar->height(), 30);
    // The header labels below it stay clear and clickable.
    auto* header = test::widgetAt<QLabel>(&window, QPoint(60, 31));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "Column name");
}

// A fresh window has one row, so one click gives two. The loop then adds maxColumns - 2 more, for
// maxColumns rows in total; the count check passes only when that is 255.
TEST_F(ToolbarTest, AddColumnAppendsRowsUntilTheTableIsFull) {
    clickToolbarButton(window, "Add column");
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Column 1", "Column 2"}));
    EXPECT_EQ(table().rows()[1]->typeList->currentText(), "Number range");
    for (int i = 2; i < maxColumns; ++i)
        clickToolbarButton(window, "Add column");
    EXPECT_EQ(table().rows().size(), 255u);
    EXPECT_TRUE(dialogs.messages.empty());

    // The click past the limit leaves the row count unchanged and records exactly one error
    // dialog.
    clickToolbarButton(window, "Add column");
    EXPECT_EQ(table().rows().size(), 255u);
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{
                                    {MessageIcon::Error, "Error",
                                     "Sorry. It is not possible to add more than 255 columns"}}));
}

// Changes one row's type and another's name first, so the test shows that flushing discards edited
// rows too. Only one default row is left.
TEST_F(ToolbarTest, FlushColumnListLeavesOneFreshRow) {
    clickToolbarButton(window, "Add column");
    clickToolbarButton(window, "Add column");
    table().rows()[0]->typeList->setCurrentIndex(type::randomPrice);
    table().rows()[2]->nameField->setText("price");

    clickToolbarButton(window, "Flush column list");

    EXPECT_EQ(rowNames(), (std::vector<QString>{"Column 1"}));
    EXPECT_EQ(table().rows()[0]->typeList->currentText(), "Number range");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolbarTest, AboutShowsSevenLinesEndingWithTheVersionAndChangesNothing) {
    clickToolbarButton(window, "About...");

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ShownMessage& about = dialogs.messages[0];
    EXPECT_EQ(about.icon, MessageIcon::Information);
    EXPECT_EQ(about.title, "About...");
    // The text is split on CRLF pairs. The loop below checks that no lone CR or LF is left inside
    // a line.
    const QStringList lines = QString::fromStdString(about.text).split("\r\n");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].contains("2010"));
    EXPECT_TRUE(lines[1].contains("MIT licence"));
    EXPECT_TRUE(lines[3].contains("@example.org"));
    EXPECT_TRUE(lines[4].contains("example.org"));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Program version 1.00");
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains('\r') || line.contains('\n'));
    // Showing the About box leaves the table as it was.
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Column 1"}));
}

// What the command of a test button was called with.
std::vector<std::pair<int, const ColumnTable*>> calls;

// Logs the button id and table address. The return value of 10 times the id makes dispatch's
// result traceable; for example, id 254 returns 2540.
int recordCall(int buttonId, ColumnTable& table) {
    calls.emplace_back(buttonId, &table);
    return 10 * buttonId;
}

// Binds slot 254 to recordCall. The click and the direct dispatch each add one entry, so there are
// two. Slots without a bound command return 0 and add no call. calls is global, so it is cleared
// first.
TEST_F(ToolbarTest, DispatchCallsTheBoundCommandAndAnEmptySlotDoesNothing) {
    calls.clear();
    CommandBar& bar = window.commandBar();
    bar.addButton(254, embeddedIcon("about"), "Last", recordCall, table(), {});

    clickToolbarButton(window, "Last");
    EXPECT_EQ(bar.dispatch(254), 2540);
    EXPECT_EQ(calls,
              (std::vector<std::pair<int, const ColumnTable*>>{{254, &table()}, {254, &table()}}));
    for (int empty : {5, 100, 253})
        EXPECT_EQ(bar.dispatch(empty), 0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Column 1"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Application, CarriesItsVersionAndDescriptionAndIcon) {
    EXPECT_EQ(QApplication::applicationVersion(), "1.00");
    EXPECT_EQ(qApp->property(applicationDescriptionProperty).toString(),
              "Data generator for databases.");
    MainWindow window;
    EXPECT_EQ(window.windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32)}));
}

QByteArray embeddedBytes(const QString& name) {
    QFile file(":/icons/" + name);
    // A missing or unreadable resource gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns a view with no copy, so it stays valid only while bytes lives. The temporaries passed in
// below last to the end of the full expression, which covers the decodePng call.
std::span<const unsigned char> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

TEST(EmbeddedImages, DecodeWithTheirTransparencyToWhatTheyHold) {
    const std::pair<const char*, int> images[] = {
        {"export-sql.png", 16},       {"export-xml.png", 16},    {"add-column.png", 16},
        {"flush-columns.png", 16},    {"about.png", 16},         {"rowsmith-32.png", 32},
        {"export-sql@2x.png", 32},    {"export-xml@2x.png", 32}, {"add-column@2x.png", 32},
        {"flush-columns@2x.png", 32}, {"about@2x.png", 32},
    };
    // Each image must have its stated square size and mixed transparency. The reference is
    // converted to the decoded image's format, so a format difference alone cannot fail the
    // comparison.
    for (const auto& [name, size] : images) {
        const QImage decoded = embeddedImage(name);
        ASSERT_EQ(decoded.size(), QSize(size, size)) << name;
        EXPECT_TRUE(hasTransparency(decoded)) << name;
        // Qt's own reader, which the program does not use, agrees pixel for pixel.
        const QImage reference = QImage::fromData(embeddedBytes(name), "PNG");
        EXPECT_EQ(decoded, reference.convertToFormat(decoded.format())) << name;
    }
}

// On a screen of twice the pixel density, a button's 16 px icon is drawn from the 32 px image.
TEST_F(ToolbarTest, IconsOfferTheirDoubleSizeImageForDoubleDensity) {
    const std::pair<const char*, const char*> icons[] = {
        {"Export (SQL)", "export-sql"}, {"Export (XML)", "export-xml"},
        {"Add column", "add-column"},   {"Flush column list", "flush-columns"},
        {"About...", "about"},
    };
    // Asking the icon for 16×16 at pixel ratio 2 must give a 32×32 pixmap whose pixels equal the
    // @2x image, with a logical size still of 16.
    for (const auto& [label, name] : icons) {
        QToolButton* button = test::toolbarButton(window, label);
        ASSERT_NE(button, nullptr) << label;
        const QIcon icon = button->icon();
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)})) << label;
        const QPixmap single = icon.pixmap(QSize(16, 16), 1.0);
        const QPixmap doubled = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(single.size(), QSize(16, 16)) << label;
        EXPECT_EQ(doubled.size(), QSize(32, 32)) << label;
        EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(16, 16)) << label;
        const QImage drawn = embeddedImage(QString(name) + "@2x.png");
        EXPECT_EQ(doubled.toImage().convertToFormat(drawn.format()), drawn) << label;
    }
}

TEST(EmbeddedImages, BytesThatAreNoWholePngGiveANullImage) {
    const QByteArray png = embeddedBytes("about.png");
    // The empty check keeps the half-length case from being tested on empty data.
    ASSERT_FALSE(png.isEmpty());
    // Truncated data, non-PNG text, an empty span and an unknown resource name all give a null
    // image.
    EXPECT_TRUE(decodePng(bytesOf(png.left(png.size() / 2))).isNull());
    EXPECT_TRUE(decodePng(bytesOf(QByteArray("not a picture"))).isNull());
    EXPECT_TRUE(decodePng({}).isNull());
    EXPECT_TRUE(embeddedImage("missing.png").isNull());
}

} // namespace
} // namespace rowsmith
