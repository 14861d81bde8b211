#pragma once

#include <QColor>
#include <QIcon>

// Pictures of the ribbon, its quick-access bar and the application menu:
// line pictograms drawn here, so they look alike and need no icon theme.
// Each has the lines in the ink colour and the part that acts in an accent.

// The ink of pictures on the ribbon's dark bars.
inline const QColor RibbonInk{230, 230, 230};
// The accent every picture has: what the command adds, moves or marks.
inline const QColor RibbonAccent{240, 150, 40};

// The command's picture at 16 and 32 pixels; a null icon for an id that has none.
QIcon ribbonIcon(int id, const QColor& ink = RibbonInk);
// The picture of the Recent Documents menu.
QIcon recentDocumentsIcon(const QColor& ink);
// The five panel pictures shown by collapsed panels (index 0..4).
QIcon ribbonPanelIcon(int index);
// The application button's 24 x 24 picture.
QIcon applicationButtonIcon();
