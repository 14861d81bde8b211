#pragma once

#include <functional>

class CMainFrame;
class QWidget;
class SelectionPalette;

// The properties palette is built in a later folder, which installs its
// factory here before the main frame creates its panes.
struct PropertiesPaletteParts {
    QWidget* widget = nullptr;           // the pane's content
    SelectionPalette* palette = nullptr; // refreshed by the selection sets
};
using PropertiesPaletteFactory = std::function<PropertiesPaletteParts(CMainFrame&)>;

void installPropertiesPaletteFactory(PropertiesPaletteFactory factory);
// The installed factory's palette; a bare pane without one.
PropertiesPaletteParts createPropertiesPalette(CMainFrame& frame);
