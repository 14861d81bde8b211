#pragma once

#include <QIcon>
#include <QString>

// Pictures of the ribbon: a theme icon by name where the icon theme has one,
// else a pictogram drawn here. Nothing of the theme is copied.

// The theme's name for a command's picture; empty when none is used.
QString ribbonThemeIconName(int id);
// The command's picture at 16 and 32 pixels.
QIcon ribbonIcon(int id, const QString& text);
// The pictogram drawn in code alone (the theme is not asked).
QIcon ribbonPictogram(int id, const QString& text);
// The five panel pictures shown by collapsed panels (index 0..4).
QIcon ribbonPanelIcon(int index);
// The application button's 24 x 24 picture.
QIcon applicationButtonIcon();
