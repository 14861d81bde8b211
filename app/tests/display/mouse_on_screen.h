#pragma once
// Real pointer moves, clicks and typed lines sent to a drawing's view widget.
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "screen_conversion.h"
#include "wait_for.h"

#include <QTest>

#include <cstdlib>

class MouseOnScreen {
public:
    MouseOnScreen(CMainFrame* frame, DrawingViewWidget* widget, CMyView* view)
        : frame_(frame), widget_(widget), view_(view)
    {
    }

    // Moves the real pointer until the view has seen it at the pixel (or,
    // near a hot grip, the crosshair has jumped onto the grip close by).
    bool moveTo(QPoint to)
    {
        return waitFor([&] {
            widget_->window()->raise();
            QTest::mouseMove(widget_, to);
            return std::abs(view_->cursorPixel.x - to.x()) + std::abs(view_->cursorPixel.y - to.y()) <= 4;
        });
    }

    bool click(QPoint at)
    {
        if (!moveTo(at))
            return false;
        QTest::mousePress(widget_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(widget_, Qt::LeftButton, Qt::NoModifier, at);
        return settleAfterClick();
    }

    bool doubleClick(QPoint at)
    {
        if (!moveTo(at))
            return false;
        // What the window system sends: a press and release, then the
        // second press as a double click, and its release.
        QTest::mousePress(widget_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(widget_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(widget_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(widget_, Qt::LeftButton, Qt::NoModifier, at);
        return settleAfterClick();
    }

    void enter(const QString& text)
    {
        widget_->setFocus(Qt::OtherFocusReason);
        for (QChar c : text) {
            if (QWidget* target = frame_->focusWidget())
                QTest::keyClick(target, c.toLatin1());
            QCoreApplication::processEvents();
        }
        if (QWidget* target = frame_->focusWidget())
            QTest::keyClick(target, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QPoint pixelOf(double x, double y) const
    {
        int px = 0, py = 0;
        worldToScreen(x - view_->coordOffset.x, y - view_->coordOffset.y, px, py, view_->modelTransform);
        const qreal ratio = widget_->devicePixelRatioF();
        return QPoint(static_cast<int>(px / ratio), static_cast<int>(py / ratio));
    }

private:
    // A point click has the view repeat the pointer's move a moment later,
    // which takes the keyboard back from the command line; a user's next
    // key comes after it, and so does the test's.
    bool settleAfterClick()
    {
        const ViewTimers& timers = widget_->link().timers();
        if (!waitFor([&] { return timers.interval(CMyView::MouseMoveTimer) < 0; }))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    CMainFrame* frame_;
    DrawingViewWidget* widget_;
    CMyView* view_;
};
