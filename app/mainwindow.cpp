#include "app/mainwindow.h"

#include "app/commands.h"
#include "app/exportcommand.h"
#include "app/pngimage.h"
#include "core/windowplacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace rowsmith {

namespace {

// Screen readers see the main window as a window; Qt would present a plain top-level widget as
// a client area.
QAccessibleInterface* accessibleMainWindow(const QString&, QObject* object) {
    auto* window = dynamic_cast<MainWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

MainWindow::MainWindow(const TypeTable& types)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleMainWindow);
        return true;
    }();
    setWindowTitle(QStringLiteral("Rowsmith :: 2010 - test data for one database table"));
    setWindowIcon(QIcon(QPixmap::fromImage(embeddedImage(QStringLiteral("rowsmith-32.png")))));
    setFixedSize(windowWidth, windowHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(windowTopLeft(size(), screen->availableGeometry()));
    columnTable_ = std::make_unique<ColumnTable>(this, QRect(5, 30, 630, 450), types);
    columnTable_->addColumn();
    // The window opens with the focus on the first Tab stop.
    columnTable_->rows().front()->deleteButton->setFocus();
    commandBar_ = std::make_unique<CommandBar>(this);
    addToolbarEntries(*commandBar_, *columnTable_);
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event) {
    if (exportRunning())
        event->ignore();
    else
        event->accept();
}

} // namespace rowsmith
