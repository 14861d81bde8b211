#pragma once

#include <QColor>

class QWidget;

// The program's dialogs and panes paint their background with one solid
// dark grey.
inline const QColor DialogBackground(70, 70, 70);

void setDialogBackground(QWidget* widget, const QColor& colour = DialogBackground);
