/*
 * Gives a widget one solid background colour through its own palette's Window role.
 */
#include "dialog_look.h"

#include <QPalette>
#include <QWidget>

void setDialogBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
