#pragma once

#include "dwg_objects.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class DrawingData;
class GlyphTable;
class mmBlock;

// What converting the entities of one decoded file needs: the file, the
// drawing they go into, and the view's glyph table, grey level and
// coordinate offset (model-space splines are held less it).
struct DwgConvertContext {
    DwgConvertContext(const DwgDrawing& file, DrawingData& target) : dwg(file), drawing(target) {}

    const DwgDrawing& dwg;
    DrawingData& drawing;
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 1.0f;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // Block headers of the file whose definitions this import added, with
    // the names they were added under: references bind to them first.
    std::unordered_map<DwgHandle, std::wstring> blockNames;
    // Layer entries of the file already resolved to drawing layer ids.
    std::unordered_map<DwgHandle, int32_t> layerIds;
};

// True for the type codes that become drawing entities: TEXT, INSERT,
// POLYLINE (2D), ARC, CIRCLE, LINE, ordinate, linear and aligned DIMENSION,
// POINT, SPLINE, MTEXT, LWPOLYLINE and HATCH.
bool isSupportedDwgEntity(int type);

// Converts one decoded entity and adds it to the block (its own ids,
// relative to its base point) or, when block is null, to the drawing's model
// space under the space's next id. False when nothing was added: an
// unsupported type, a reference to a block the drawing lacks, a dimension
// that cannot be built, a hatch whose edges do not chain.
bool importDwgEntity(const DwgObject& object, DwgConvertContext& context, mmBlock* block);
