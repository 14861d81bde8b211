/*
 * Keeps one process-wide factory and builds the palette with it, or returns a bare pane while the
 * factory is empty.
 */
#include "properties_palette_hook.h"

#include "panes.h"

namespace {
PropertiesPaletteFactory& installedFactory()
{
    // Built on first use, whichever function comes first.
    static PropertiesPaletteFactory factory;
    return factory;
}
} // namespace

void installPropertiesPaletteFactory(PropertiesPaletteFactory factory)
{
    installedFactory() = std::move(factory);
}

PropertiesPaletteParts createPropertiesPalette(CMainFrame& frame)
{
    if (installedFactory())
        return installedFactory()(frame);
    return {new PaneShell, nullptr};
}
