#pragma once

#include "view_context.h"

#include <cstdint>
#include <string>

class DrawingData;
struct EntitySpace;
class HatchPattern;

// What the properties palette needs of the program around it: the active
// drawing and space, the view's text context, and the effects of an edit.
// The main frame implements it; tests use doubles.
class PaletteHost {
public:
    virtual ~PaletteHost() = default;

    // The bound drawing; null when none is bound or no child frame is active.
    virtual DrawingData* drawing() = 0;
    // The space the active view works on (a layout's paper space, else model
    // space); null without one.
    virtual EntitySpace* activeSpace() = 0;
    // Glyph table, grey level and offsets of the active view.
    virtual ViewContext viewContext() { return {}; }

    virtual void markModified() {}
    virtual void requestRegen() {}
    // Every entity's ByLayer colour, linetype and line weight from its layer.
    virtual void reapplyLayerProperties() {}
    // The active view loads its raster images again on its next render.
    virtual void reloadRasters() {}
    virtual void objectModified(int32_t /*id*/) {}
    virtual void showMessage(const std::wstring& /*text*/) {}
    // Esc in the palette: the running command ends, or the selection goes,
    // as Esc does everywhere else.
    virtual void escape() {}
    // Runs the hatch-pattern dialog; true with the chosen pattern on OK.
    virtual bool chooseHatchPattern(HatchPattern& /*chosen*/) { return false; }
};
