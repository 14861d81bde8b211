/*
 * Filters a drawing widget's mouse events before the widget sees them and turns them into calls on
 * the view found for that widget. Wheel and drag positions go out in device pixels, while the
 * context menu keeps Qt's logical coordinates. Returning true from the filter ends the event
 * there; false lets the widget handle it as usual.
 */
#include "navigation_events.h"

#include "context_menu.h"
#include "drawing_view_widget.h"
#include "my_view.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {

PixelPoint devicePixel(const QWidget& widget, QPointF position)
{
    // Qt reports logical positions; at a ratio of 1.5, (100.4, 50) becomes (151, 75).
    const qreal ratio = widget.devicePixelRatioF();
    return PixelPoint{static_cast<int>(std::lround(position.x() * ratio)),
                      static_cast<int>(std::lround(position.y() * ratio))};
}

} // namespace

void NavigationEvents::showContextMenu(CMyView& view, QPoint at)
{
    const ContextMenu menu = buildContextMenu(view);
    if (menu.asEnter) {
        runRightClickAsEnter(view);
        return;
    }
    QMenu popup(&widget_);
    popup.setObjectName(QStringLiteral("viewContextMenu"));
    for (const ContextMenuEntry& entry : menu.entries) {
        if (entry.separator)
            popup.addSeparator();
        else
            popup.addAction(QString::fromStdWString(entry.text))->setData(entry.id);
    }
    if (popup.isEmpty())
        return;
    // The system cursor must be visible while exec blocks; the flag drops again before the choice
    // runs, also when the menu is dismissed and chosen is null.
    view.showSystemCursor = true;
    view.window->setCursorHidden(false);
    QAction* chosen = popup.exec(widget_.mapToGlobal(at));
    view.showSystemCursor = false;
    if (chosen)
        runContextMenuChoice(view, menu, chosen->data().toInt());
}

NavigationEvents::NavigationEvents(QWidget& widget) : QObject(&widget), widget_(widget) {}

void NavigationEvents::install(QWidget& widget)
{
    // The widget is the filter's QObject parent, so it deletes the filter.
    widget.installEventFilter(new NavigationEvents(widget));
}

bool NavigationEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &widget_)
        return false;
    CMyView* view = drawingViewOf(&widget_);
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // A purely horizontal scroll has no y delta and stays with the widget.
        if (delta == 0)
            return false;
        view->onMouseWheel(0, delta, devicePixel(widget_, wheel->position()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The menu waits for the release; a right press falls through to the test below and is
        // passed on.
        if (mouse->button() == Qt::RightButton && event->type() == QEvent::MouseButtonRelease) {
            showContextMenu(*view, mouse->position().toPoint());
            return true;
        }
        if (mouse->button() != Qt::MiddleButton)
            return false;
        const bool shift = mouse->modifiers().testFlag(Qt::ShiftModifier);
        if (event->type() == QEvent::MouseButtonPress)
            view->onMButtonDown(shift);
        else
            view->onMButtonUp(shift);
        return true;
    }
    case QEvent::MouseMove: {
        const PixelPoint at = devicePixel(widget_, static_cast<QMouseEvent*>(event)->position());
        // The view decides whether the move was part of a drag and is consumed.
        return view->dragNavigation(at.x, at.y);
    }
    default:
        return false;
    }
}
