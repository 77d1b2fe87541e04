#include "app/commandbar.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QToolBar>

namespace rowsmith {

namespace {

// Lets the shortcuts of the toolbar and of the window's commands through from every widget of its
// window: a focused text field would otherwise claim some of them for its own editing (on X11,
// Ctrl+E moves to the line end).
class ShortcutKeeper final : public QObject {
public:
    explicit ShortcutKeeper(QToolBar* bar) : QObject(bar), bar_(bar) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != bar_->window())
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        const auto actions = bar_->actions() + bar_->window()->actions();
        if (std::none_of(actions.begin(), actions.end(),
                         [&](const QAction* action) { return action->shortcut() == pressed; }))
            return false;
        // Not accepted: the key goes to the shortcut, not to the focused widget.
        event->ignore();
        return true;
    }

private:
    QToolBar* bar_;
};

} // namespace

CommandBar::CommandBar(QWidget* window) : toolBar_(new QToolBar(window)) {
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // The window has no layout: the toolbar takes the top band, clear of the headers at y 30.
    toolBar_->setGeometry(0, 0, window->width(), toolbarHeight);
    new ShortcutKeeper(toolBar_);
}

int CommandBar::addButton(int id, const QIcon& icon, const QString& label, CommandCallback callback,
                          ColumnTable& userValue, const QKeySequence& shortcut) {
    QAction* action = toolBar_->addAction(icon, label);
    // Shown as given: by default a toolbar drops a trailing "..." from the label and the tooltip.
    action->setIconText(label);
    bind(id, action, callback, userValue, shortcut);
    return 0;
}

int CommandBar::addCommand(int id, const QString& label, CommandCallback callback,
                           ColumnTable& userValue, const QKeySequence& shortcut) {
    QWidget* window = toolBar_->window();
    auto* action = new QAction(label, window);
    window->addAction(action);
    bind(id, action, callback, userValue, shortcut);
    return 0;
}

void CommandBar::bind(int id, QAction* action, CommandCallback callback, ColumnTable& userValue,
                      const QKeySequence& shortcut) {
    slots_.at(static_cast<std::size_t>(id)) = {callback, &userValue, action};
    const QString label = action->text();
    action->setToolTip(
        shortcut.isEmpty()
            ? label
            : QStringLiteral("%1 (%2)").arg(label, shortcut.toString(QKeySequence::NativeText)));
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, toolBar_, [this, id] { dispatch(id); });
}

int CommandBar::addSeparator() {
    toolBar_->addSeparator();
    return 0;
}

QAction* CommandBar::action(int id) const {
    return id < 0 || id >= commandSlotCount ? nullptr : slots_[static_cast<std::size_t>(id)].action;
}

int CommandBar::dispatch(int id) {
    if (id < 0 || id >= commandSlotCount)
        return 0;
    const CommandSlot& slot = slots_[static_cast<std::size_t>(id)];
    return slot.callback ? slot.callback(id, *slot.userValue) : 0;
}

} // namespace rowsmith
