#pragma once

#include "dwg_objects.h"
#include "block_name_index.h"
#include "dxf_block_budget.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

class DrawingData;
class DxfHost;
class GlyphTable;
class mmBlock;
struct LayoutSpace;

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
    // The place of each block header in the file's block table, filled when
    // the first anonymous block needs it.
    std::unordered_map<DwgHandle, std::size_t> blockTablePlaces;
    // LTYPE entries of the file already resolved to linetype list indexes.
    std::unordered_map<DwgHandle, int> lineTypeIndexes;
    // IMAGEDEF objects of the file by handle, with the handle each is known
    // by in the drawing's image handles.
    std::unordered_map<DwgHandle, std::int32_t> imageDefHandles;
    // Where entities go when no block is given: the layout whose paper
    // space is being read, else model space.
    LayoutSpace* layout = nullptr;
    // Hears of each viewport added to a layout; none when null.
    DxfHost* host = nullptr;
    // What the INSERTs converted so far expand to, as a DXF read weighs them.
    DxfBlockBudget blockBudget;
    // The drawing's blocks by name, for the INSERTs converted.
    BlockNameIndex blocksByName;
    // The file is opened (not imported): what its objects hold beyond the
    // drawing is kept for the save (dwg_carry_objects.h).
    bool keepsFileObjects = false;
    // Entities named as not read: what hangs on them leaves with them.
    std::unordered_set<DwgHandle> entitiesNotRead;
    // Entities a save writes under their file handle (built, or carried as
    // records): their extension dictionaries can go with them.
    std::unordered_set<DwgHandle> entitiesSaved;
};

// The drawing layer of a LAYER entry of the file, by name (the current
// layer when the drawing has none of that name), remembered in the context.
int32_t dwgLayerId(DwgConvertContext& context, DwgHandle layer);

// The name of a block of the file. The file names its anonymous blocks by
// their letter alone ("*D", "*X" ...): a DXF file of the drawing numbers them
// by their place in the block table, and so are they named here. Empty for
// a handle that is no block.
std::wstring dwgBlockName(DwgConvertContext& context, DwgHandle block);

// The index in the linetype list of the LTYPE entry's name (the last equal
// name, as a DXF file's names resolve); -1 when the list has none or the
// file no such entry. Remembered in the context.
int dwgLineTypeIndex(DwgConvertContext& context, DwgHandle linetype);

// The linetype list index an entity's linetype setting names: 0 by layer, 1
// by block, else the index of its own linetype (by layer where the list has
// none of its name).
int dwgEntityLineType(DwgConvertContext& context, const DwgEntityCommon& entity);

// True for the type codes that become drawing entities: TEXT, INSERT,
// POLYLINE (2D, 3D, PFACE, MESH), ARC, CIRCLE, LINE, every DIMENSION, POINT,
// 3DFACE, VIEWPORT, ELLIPSE, SPLINE, MTEXT, LWPOLYLINE, HATCH and IMAGE.
bool isSupportedDwgEntity(int type);

// True for the records that frame others rather than stand alone: BLOCK,
// ENDBLK, SEQEND and the vertex and face records of polylines.
bool isDwgFramingRecord(int type);

// The DXF name of an entity's kind ("POLYLINE" for every polyline type,
// "DIMENSION" for every dimension, a class's own name), as the user knows it.
std::string dwgEntityKindName(const DwgDrawing& dwg, const DwgObject& object);

// Whether an INSERT may bind inside block (null: a space) within the
// context's block budget; false, counted as cut, when it would pass a bound.
// An INSERT of a block the drawing lacks passes: it binds to nothing anyway.
bool admitDwgInsert(const DwgInsert& insert, DwgConvertContext& context, const mmBlock* block);

// Converts one decoded entity and adds it to the block (its own ids,
// relative to its base point) or, when block is null, to the context's
// layout or else the drawing's model space under the space's next id. False
// when nothing was added: an unsupported type, a reference to a block the
// drawing lacks, a dimension that cannot be built, a hatch whose edges do not
// chain, a viewport outside a layout.
bool importDwgEntity(const DwgObject& object, DwgConvertContext& context, mmBlock* block);
