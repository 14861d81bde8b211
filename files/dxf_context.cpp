/*
 * Gives a read without a window neutral answers and ignores its notices, through one shared host
 * built on first use.
 */
#include "dxf_context.h"

#include "glyph_table.h"

double DxfHost::offsetX() const
{
    return 0.0;
}

double DxfHost::offsetY() const
{
    return 0.0;
}

const GlyphTable& DxfHost::glyphs() const
{
    return glyphTable();
}

float DxfHost::greyLevel() const
{
    return 1.0f;
}

void DxfHost::blockAdded(const std::shared_ptr<mmBlock>&) {}

void DxfHost::blocksReloaded() {}

void DxfHost::viewportAdded(LayoutSpace&, mmViewport&) {}

DxfHost& defaultDxfHost()
{
    static DxfHost host;
    return host;
}
