#pragma once

#include <cstdint>
#include <memory>

class GlyphTable;
class mmBlock;
class mmViewport;
struct LayoutSpace;

// What reading a DXF file needs from the window that shows the drawing. The
// application implements it over its views; this base serves a read without
// a window: no coordinate offset, the process-wide glyph table, grey level 1,
// and notices that nobody hears. Progress goes through frameServices().
class DxfHost {
public:
    virtual ~DxfHost() = default;

    // The active view's large-coordinate offset; splines read from a file
    // are held relative to it.
    virtual double offsetX() const;
    virtual double offsetY() const;
    // The view's glyph table, handed to every text built.
    virtual const GlyphTable& glyphs() const;
    // The view's background grey level, for text regeneration.
    virtual float greyLevel() const;

    // A block definition that an import added (the block explorer shows it).
    virtual void blockAdded(const std::shared_ptr<mmBlock>& block);
    // Blocks of another drawing were added: the block explorer is emptied
    // and filled again from the drawing.
    virtual void blocksReloaded();
    // A viewport was read into a layout, already showing the view the file
    // stored.
    virtual void viewportAdded(LayoutSpace& layout, mmViewport& viewport);
};

// The host used when a caller passes none.
DxfHost& defaultDxfHost();
