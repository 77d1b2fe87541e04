#include "app/mainwindow.h"

#include "app/commands.h"
#include "app/exportcommand.h"
#include "app/pngimage.h"
#include "core/windowplacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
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

// Where Shift+F10 shows the menu: below the left edge of the focused widget, or of the window.
QPoint keyMenuPosition(QWidget& window) {
    QWidget* focused = window.focusWidget();
    QWidget* anchor = focused ? focused : &window;
    return anchor->mapToGlobal(QPoint(0, anchor->height()));
}

// Shows the window's menu for a right-click or the Menu key on any of its widgets except a text
// field, which keeps its editing menu. A widget without a menu may still take the request (a type
// list does, silently), so the request is caught before it reaches the widget.
class ContextMenuOpener final : public QObject {
public:
    ContextMenuOpener(QWidget* window, QMenu* menu)
        : QObject(window), window_(window), menu_(menu) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || !watched->isWidgetType() ||
            qobject_cast<QLineEdit*>(watched) ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QWidget* window_;
    QMenu* menu_;
};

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
    contextMenu_ = new QMenu(this);
    contextMenu_->setAccessibleName(QStringLiteral("Commands"));
    fillContextMenu(*contextMenu_, *commandBar_);
    new ContextMenuOpener(this, contextMenu_);
    // Shift+F10 opens the menu wherever the focus is, in a text field too.
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(Qt::SHIFT | Qt::Key_F10);
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this,
            [this] { contextMenu_->popup(keyMenuPosition(*this)); });
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event) {
    if (exportRunning())
        event->ignore();
    else
        event->accept();
}

} // namespace rowsmith
