#include "focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace {

// Windows that take the keyboard from the one they were opened over.
bool takesKeyboard(const QWidget& widget)
{
    return widget.isWindow() && (widget.isModal() || widget.windowType() == Qt::Popup);
}

} // namespace

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (takesKeyboard(*widget)) {
            if (type == QEvent::Show)
                remember(widget);
            else
                giveBack(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusReturn::remember(QWidget* dialog)
{
    // Shown before it is activated: the keyboard is still where it was.
    QWidget* window = QApplication::activeWindow();
    if (!window || window == dialog) {
        QWidget* parent = dialog->parentWidget();
        window = parent ? parent->window() : nullptr;
    }
    if (!window || window == dialog)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window->focusWidget();
    std::erase_if(owners_, [dialog](const Owner& owner) { return !owner.dialog || owner.dialog == dialog; });
    owners_.push_back({dialog, window, focus});
}

void FocusReturn::giveBack(QWidget* dialog)
{
    const auto found =
        std::find_if(owners_.begin(), owners_.end(), [dialog](const Owner& owner) { return owner.dialog == dialog; });
    if (found == owners_.end())
        return;
    const Owner owner = *found;
    owners_.erase(found);
    // Once the hide is through: the dialog's own clean-up, and whatever its
    // caller opens next, come first.
    QTimer::singleShot(0, this, [this, owner] { restore(owner); });
}

void FocusReturn::restore(const Owner& owner)
{
    QWidget* window = owner.window;
    if (!window || !window->isVisible())
        return;
    // Another dialog or menu has the keyboard now; its own close hands it on.
    QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != window) || QApplication::activePopupWidget())
        return;
    // Back already (a window manager did it): the focus stays wherever the
    // program put it meanwhile.
    if (QApplication::activeWindow() == window)
        return;
    QWidget* focus = window->focusWidget();
    if ((!focus || !focus->isVisible()) && owner.focus && owner.focus->window() == window && owner.focus->isVisible())
        owner.focus->setFocus(Qt::ActiveWindowFocusReason);
    window->activateWindow();
}
