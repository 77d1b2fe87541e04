#pragma once

#include "app/commandbar.h"
#include "columns/columntable.h"

#include <memory>

#include <QWidget>

class QMenu;

namespace rowsmith {

inline constexpr int windowWidth = 640;
inline constexpr int windowHeight = 480;

// The one window: fixed 640 x 480 client area, centred, with the column table and the toolbar, and
// a context menu of every command. The menu opens on a right-click or the Menu key wherever no
// control has a menu of its own (text fields keep their editing menu), and on Shift+F10 wherever
// the focus is.
class MainWindow final : public QWidget {
public:
    explicit MainWindow(const TypeTable& types = standardTypes());
    ~MainWindow() override;

    ColumnTable& columnTable() { return *columnTable_; }
    CommandBar& commandBar() { return *commandBar_; }
    QMenu& contextMenu() { return *contextMenu_; }

protected:
    // Refused while an export runs: its build and its delivery need the window's columns.
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ColumnTable> columnTable_;
    std::unique_ptr<CommandBar> commandBar_;
    QMenu* contextMenu_ = nullptr;
};

} // namespace rowsmith
