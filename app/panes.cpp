/*
 * Implements a dock pane around one hosted dialog and the plain grey widget used as a pane's
 * client. The size given when the dialog is hosted later answers the dock layout's size hint.
 * Closing is reported by pane id.
 */
#include "panes.h"

#include <QCloseEvent>
#include <QPalette>

CCustomPane::CCustomPane(const QString& caption, int paneId, QWidget* parent)
    : QDockWidget(caption, parent), paneId_(paneId)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

void CCustomPane::create(QWidget* dialog, unsigned int templateId, const QRect& initialRect)
{
    templateId_ = templateId;
    initialSize_ = initialRect.size();
    dialog_ = dialog;
    // The dock layout keeps the dialog at (0, 0) with the pane's client size.
    if (dialog_)
        setWidget(dialog_);
}

QSize CCustomPane::sizeHint() const
{
    // Before create runs the size is (-1, -1), which is invalid, so the dock widget's own hint
    // applies.
    if (initialSize_.isValid())
        return initialSize_;
    return QDockWidget::sizeHint();
}

void CCustomPane::closeEvent(QCloseEvent* event)
{
    // The base class decides first; a refused close emits nothing.
    QDockWidget::closeEvent(event);
    if (event->isAccepted())
        emit closedByUser(paneId_);
}

PaneShell::PaneShell(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, paneBackground());
    setPalette(pal);
}
