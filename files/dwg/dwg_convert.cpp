/*
 * Turns decoded DWG entities into entities of the drawing. importDwgEntity fills an attribute
 * template from the common entity data, picks a builder by the type of the decoded data and hands
 * the result to add, which puts it into the given block, the context's layout or model space.
 * Handles of layers, linetypes, dimension styles and blocks are resolved to the drawing's own by
 * name, and the context keeps the layer and linetype answers and the block places for later calls.
 * Since those answers are kept, the drawing's layers have to be in place before the first entity
 * is converted. Inserts, dimensions, viewports and images take extra steps because they refer to
 * other parts of the drawing.
 */
#include "dwg_convert.h"

#include "dwg_carry.h"
#include "dwg_convert_builders.h"
#include "dwg_dimension_block.h"
#include "dwg_dimension_overrides.h"
#include "pooled_entity.h"

#include "block.h"
#include "block_ref.h"
#include "color_palette.h"
#include "dimension.h"
#include "dimension_block_name.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_pairs.h"
#include "hatch.h"
#include "lineweight_pixels.h"
#include "linetype_table.h"
#include "name_case.h"
#include "viewport.h"

#include <algorithm>
#include <numbers>

int32_t dwgLayerId(DwgConvertContext& c, DwgHandle handle)
{
    // An answer is kept even when it is the fallback, so a layer added to the drawing after the
    // first lookup of its handle goes unnoticed.
    if (const auto cached = c.layerIds.find(handle); cached != c.layerIds.end())
        return cached->second;
    int32_t id = c.drawing.currentLayer;
    const DwgLayer* entry = c.dwg.findAs<DwgLayer>(handle);
    if (entry && !entry->entry.name.empty()) {
        // The map is searched by id elsewhere, so a name needs a walk over the layers, which stops
        // at the first equal name.
        for (const auto& [key, layer] : c.drawing.layers) {
            if (namesEqual(layer.name, entry->entry.name)) {
                // An id of -1 counts as no layer: the current layer's id set above stays.
                if (layer.id != -1)
                    id = layer.id;
                break;
            }
        }
    }
    c.layerIds.emplace(handle, id);
    return id;
}

std::wstring dwgBlockName(DwgConvertContext& c, DwgHandle handle)
{
    const DwgBlockHeader* header = c.dwg.findAs<DwgBlockHeader>(handle);
    if (!header)
        return {};
    const std::wstring& name = header->entry.name;
    // Only a name of exactly two characters that starts with '*' gets a number. "*D" at index 7 of
    // the block table becomes "*D7", while "*D12" or "DOOR" comes back as it is.
    if (name.size() != 2 || name[0] != L'*')
        return name;
    // Filled once and then shared by later calls. The places count from 0, and emplace keeps the
    // first place of a handle that is listed twice.
    if (c.blockTablePlaces.empty()) {
        const std::vector<DwgHandle>& entries = c.dwg.blockControl.entries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            c.blockTablePlaces.emplace(entries[i], i);
    }
    const auto place = c.blockTablePlaces.find(handle);
    // A header that the block table does not list keeps its bare name, such as "*D".
    return place != c.blockTablePlaces.end() ? name + std::to_wstring(place->second) : name;
}

int dwgLineTypeIndex(DwgConvertContext& c, DwgHandle handle)
{
    if (const auto cached = c.lineTypeIndexes.find(handle); cached != c.lineTypeIndexes.end())
        return cached->second;
    int index = -1;
    if (const DwgLinetype* entry = c.dwg.findAs<DwgLinetype>(handle)) {
        const std::vector<LineType>& table = masterLineTypes();
        // The loop has no break on purpose: a later equal name must replace an earlier one.
        for (std::size_t i = 0; i < table.size(); ++i)
            if (namesEqual(table[i].name, entry->entry.name))
                index = static_cast<int>(i);
    }
    // A failed lookup is remembered too, as -1, so a missing linetype costs one walk over the
    // list.
    c.lineTypeIndexes.emplace(handle, index);
    return index;
}

int dwgEntityLineType(DwgConvertContext& c, const DwgEntityCommon& entity)
{
    switch (entity.linetypeFlags) {
    case 1: return LineTypeByBlock;
    case 2: return LineTypeContinuous;
    // An unknown linetype gives -1 here, and the maximum lifts it to the by-layer setting, so no
    // negative index reaches an entity.
    case 3: return std::max(dwgLineTypeIndex(c, entity.linetype), static_cast<int>(LineTypeByLayer));
    default: return LineTypeByLayer;
    }
}

namespace {

// The attribute template every converted entity copies.
void commonAttributes(const DwgObject& object, DwgConvertContext& c, mmObject& attributes)
{
    // This only reads the counter of the space; add moves it on once the entity is taken. An
    // entity that fails to build therefore uses up no id.
    attributes.id = c.layout ? c.layout->nextId : c.drawing.model.nextId;
    attributes.selected = false;
    attributes.erased = false;
    attributes.layerId = dwgLayerId(c, object.entity.layer);
    // The setting keeps what the entity asks for, and lineType what it is drawn with. They start
    // equal and part at the end, where a by-layer setting takes the layer's linetype.
    attributes.lineTypeSetting = static_cast<std::int16_t>(dwgEntityLineType(c, object.entity));
    attributes.lineType = attributes.lineTypeSetting;
    attributes.setLineTypeScale(object.entity.linetypeScale);

    // Everything below may need the layer. Without one, the colour, lineweight and shown state
    // keep the values the template was constructed with.
    const auto found = c.drawing.layers.find(attributes.layerId);
    if (found == c.drawing.layers.end())
        return;
    const Layer& layer = found->second;
    const int index = object.entity.colorIndex;
    // The entity's own RGB goes before the book colour's. The book is read only when hasRgb is
    // false, and the condition then guarantees that it is not null.
    const DwgBookColor* book = c.dwg.findAs<DwgBookColor>(object.entity.colorBook);
    if (object.entity.hasRgb || (book && book->hasRgb)) {
        // A true colour: the colour itself, and as its setting the index
        // the file gives beside it or else the nearest one, as a DXF file's
        // group 420 is read.
        const std::uint32_t rgb = object.entity.hasRgb ? object.entity.rgb : book->rgb;
        // Swaps the lowest and third bytes, since the palette functions work with red in the low
        // byte: 0xFF8000 becomes 0x0080FF.
        const std::uint32_t packed = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        attributes.colorSetting = index >= 1 && index <= 255 ? index : nearestColorIndex(packed);
        // A true colour the palette also gives is marked as one.
        attributes.color =
            static_cast<int>(colorIndexToRgb(attributes.colorSetting) == packed ? packed | TrueColorMark : packed);
    } else if (index >= 1 && index <= 255) {
        attributes.colorSetting = index;
        attributes.color = static_cast<int>(colorIndexToRgb(index));
    } else if (index == 0) {
        // By block: setting and colour are both 0, and nothing is taken from the layer.
        attributes.colorSetting = 0;
        attributes.color = 0;
    } else {
        // 256 and anything the palette does not hold go by layer.
        attributes.colorSetting = 256;
        // The setting stays 256 while the colour is the layer's present one, so the entity can be
        // drawn without another lookup.
        attributes.color = layer.color;
    }
    attributes.shown = layerDrawn(layer);
    // As a DXF file's group 370 is read: a width in pixels beside the setting.
    const std::int16_t weight = object.entity.lineweight;
    attributes.lineWeightSetting = weight;
    // The layer's lineWidth is used directly, whereas the other settings, -2 and -3 among them, go
    // through lineWidthOfLineweight.
    attributes.lineWeight = weight == -1 ? layer.lineWidth : static_cast<std::int16_t>(lineWidthOfLineweight(weight));
    if (attributes.lineTypeSetting == LineTypeByLayer)
        attributes.lineType = layer.lineType;
}

// The drawing's style whose name the file's style entry has; the current
// style when the entry has no name or no style matches.
int32_t resolveDimStyle(const DwgConvertContext& c, DwgHandle handle)
{
    const DwgDimStyle* entry = c.dwg.findAs<DwgDimStyle>(handle);
    if (!entry || entry->entry.name.empty())
        return c.drawing.currentDimStyle;
    for (const auto& [key, style] : c.drawing.dimStyles) {
        // The first equal name decides. If that style has an id of -1, the current style is used
        // and the search does not go on.
        if (namesEqual(style.name, entry->entry.name))
            return style.id != -1 ? style.id : c.drawing.currentDimStyle;
    }
    return c.drawing.currentDimStyle;
}

// Takes a builder's result as it comes: a null entity means the builder refused, and the false
// goes back to the caller. idsTaken counts only for a space, as a block's objects do not draw on
// the counter of the space.
bool add(const EntityPtr& entity, DwgConvertContext& c, mmBlock* block, int32_t idsTaken = 1)
{
    if (!entity)
        return false;
    if (block)
        return block->addObject(entity);
    EntitySpace& space = c.layout ? static_cast<EntitySpace&>(*c.layout) : c.drawing.model;
    if (!AddEntity(space, entity))
        return false;
    // Moved on only after AddEntity has taken the entity, so the next template starts from an
    // unused id.
    space.nextId += idsTaken;
    return true;
}

// A viewport is taken into the layout being read, showing the view the file
// stored; model space and blocks hold none.
bool addViewport(const DwgViewport& data, const mmObject& attributes, DwgConvertContext& c, mmBlock* block)
{
    if (block || !c.layout)
        return false;
    EntityHandle<mmViewport> viewport = buildDwgViewport(data, attributes);
    LayoutSpace& layout = *c.layout;
    // The layout lists the viewport before the entity is added, so that the entity already carries
    // its index. If add then fails, the entry is removed again, or the layout would list a
    // viewport it does not hold.
    viewport->viewportIndex = layout.appendViewport(viewport->id);
    if (!add(viewport, c, nullptr)) {
        layout.removeViewport(viewport->viewportIndex);
        return false;
    }
    // The view is set before the host hears of the viewport, and neither happens for one that was
    // not added.
    showViewWindow(layout, *viewport);
    if (c.host)
        c.host->viewportAdded(layout, *viewport);
    return true;
}

bool addImage(const DwgImage& image, const mmObject& attributes, DwgConvertContext& c, mmBlock* block)
{
    const auto definition = c.imageDefHandles.find(image.imageDef);
    // An image whose definition is not among the known handles is still built and added, with 0 as
    // its definition.
    const DwgHandle handle = definition != c.imageDefHandles.end() ? static_cast<DwgHandle>(definition->second) : 0;
    return add(buildDwgImage(image, handle, attributes), c, block);
}

// The name the drawing knows the inserted block by, or null when the INSERT
// names no block header. A block this import added under another name binds
// by that name.
const std::wstring* insertedBlockName(const DwgInsert& insert, const DwgConvertContext& c)
{
    const DwgBlockHeader* header = c.dwg.findAs<DwgBlockHeader>(insert.blockHeader);
    if (!header)
        return nullptr;
    const auto added = c.blockNames.find(insert.blockHeader);
    // The pointer leads into the context's map or the file's block header, not to a copy, so it is
    // good only as long as that entry lives.
    return added != c.blockNames.end() ? &added->second : &header->entry.name;
}

bool addInsert(const DwgInsert& insert, const mmObject& attributes, DwgConvertContext& c, mmBlock* block)
{
    const std::wstring* found = insertedBlockName(insert, c);
    if (!found)
        return false;
    const std::wstring& name = *found;

    // The reference starts at unit scale and no rotation, is bound to its block, and is then
    // scaled and turned about the insertion point. Binding comes first so that both operations act
    // on the block's content.
    auto ref = makePooledEntity<mmBlockRef>();
    ref->copyFrom(attributes);
    ref->scaleX = 1.0;
    ref->scaleY = 1.0;
    ref->rotation = 0.0;
    ref->addPoint(mmPoint(insert.insertion.x, insert.insertion.y, 0.0));
    // A name the drawing has no block for ends here, before anything has been added.
    if (!ref->setBlock(c.blocksByName.find(c.drawing.model.blocks, name), c.glyphs, c.greyLevel))
        return false;

    ViewContext view;
    view.glyphs = c.glyphs;
    view.greyLevel = c.greyLevel;
    // Scaling and turning are done in the plane at z 0. The real height and the z scale are
    // written in afterwards.
    const mmPoint insertion(insert.insertion.x, insert.insertion.y, 0.0);
    ref->scale(insertion, insert.scale.x, insert.scale.y, view);
    // The file gives radians and rotate takes degrees: pi / 2 becomes 90.
    ref->rotate(insertion, insert.rotation * 180.0 / std::numbers::pi, view);
    ref->vertices[0].z = insert.insertion.z;
    ref->scaleZ = insert.scale.z;
    // Grips and extent are worked out last, because the height and z scale were written straight
    // into the fields.
    ref->updateGrips();
    ref->applyLayerProperties(c.drawing);
    ref->updateExtent();
    return add(ref, c, block);
}

// The file's name, or one unique in the whole drawing; saving gives each its
// own block (and a new name to one whose name is taken).
std::wstring dimensionBlockName(DwgConvertContext& c, DwgHandle handle)
{
    // For a block in the table, dwgBlockName has already put the number on a bare "*D", so the
    // test below sees the numbered name.
    const std::wstring name = dwgBlockName(c, handle);
    return isDimensionBlockName(name) ? name : nextDimensionBlockName(c.drawing);
}

bool addDimension(const DwgObject& object, const DwgDimension& dimension, const mmObject& attributes,
                  DwgConvertContext& c, mmBlock* block)
{
    const int32_t styleId = resolveDimStyle(c, dimension.dimStyle);
    const auto found = c.drawing.dimStyles.find(styleId);
    // The style may be null, when the drawing has no style under the resolved id; the builder
    // accepts that.
    const DimStyle* style = found != c.drawing.dimStyles.end() ? &found->second : nullptr;
    EntityHandle<mmDimension> dim =
        buildDwgDimension(object.type, dimension, object.entity.extrusion, attributes, style, styleId,
                          dwgDimStyleOverrides(c.dwg, dimension), c.glyphs, c.greyLevel, c.offsetX, c.offsetY);
    if (!dim)
        return false;
    // Set before add, so the dimension enters its block or space with its name in place. The
    // builder leaves the name to its caller.
    dim->blockName = dimensionBlockName(c, dimension.block);
    if (!add(dim, c, block))
        return false;
    // The dimensions of a dimension block read apart draw themselves.
    if (!block || block->blockType != BlockTypeAnonymousDimension) {
        // The file's own picture of the dimension is attached only once add has taken it. Its
        // insertion is point12 raised to the dimension's elevation, as point12 is used for x and y
        // alone.
        const mmPoint insertion(dimension.point12.x, dimension.point12.y, dimension.elevation);
        keepFileBlock(*dim, readDwgDimensionBlockApart(c, dimension.block), insertion, c.glyphs, c.greyLevel);
        applyFileBlockLayers(*dim, c.drawing);
    }
    return true;
}

} // namespace

bool isDwgFramingRecord(int type)
{
    // None of these types is in isSupportedDwgEntity, so importDwgEntity refuses them. The 2D
    // vertices, for one, are collected by buildDwgPolyline2D through the polyline that owns them.
    switch (type) {
    case DwgTypeBlock:
    case DwgTypeEndblk:
    case DwgTypeSeqend:
    case DwgTypeVertex2d:
    case DwgTypeVertex3d:
    case DwgTypeVertexMesh:
    case DwgTypeVertexPface:
    case DwgTypeVertexPfaceFace:
        return true;
    default:
        return false;
    }
}

bool isSupportedDwgEntity(int type)
{
    // This list is the gate in front of the chain of casts in importDwgEntity: a new type needs an
    // entry here as well as a branch there. DwgTypeMinsert is not in it and so is not converted.
    switch (type) {
    case DwgTypeText:
    case DwgTypeInsert:
    case DwgTypePolyline2d:
    case DwgTypeArc:
    case DwgTypeCircle:
    case DwgTypeLine:
    case DwgTypeDimensionOrdinate:
    case DwgTypeDimensionLinear:
    case DwgTypeDimensionAligned:
    case DwgTypeDimensionAngular3Pt:
    case DwgTypeDimensionAngular2Line:
    case DwgTypeDimensionRadius:
    case DwgTypeDimensionDiameter:
    case DwgTypePoint:
    case DwgTypeSpline:
    case DwgTypeMText:
    case DwgTypeLwPolyline:
    case DwgTypeHatch:
    case DwgTypeEllipse:
    case DwgTypeFace3d:
    case DwgTypeSolid:
    case DwgTypeTrace:
    case DwgTypePolyline3d:
    case DwgTypePolylinePface:
    case DwgTypePolylineMesh:
    case DwgTypeViewport:
    case DwgTypeImage:
        return true;
    default:
        return false;
    }
}

std::string dwgEntityKindName(const DwgDrawing& dwg, const DwgObject& object)
{
    switch (object.type) {
    case DwgTypeMinsert:
        return "INSERT";
    case DwgTypePolyline2d:
    case DwgTypePolyline3d:
    case DwgTypePolylinePface:
    case DwgTypePolylineMesh:
        return "POLYLINE";
    case DwgTypeDimensionOrdinate:
    case DwgTypeDimensionLinear:
    case DwgTypeDimensionAligned:
    case DwgTypeDimensionAngular3Pt:
    case DwgTypeDimensionAngular2Line:
    case DwgTypeDimensionRadius:
    case DwgTypeDimensionDiameter:
        return "DIMENSION";
    default:
        break;
    }
    // The switch above goes by type, but the class lookup needs fileType, the number as stored:
    // class numbers are given out file by file, and the same kind may have another number
    // elsewhere.
    if (object.fileType >= DwgTypeFirstClass) {
        // A damaged class table may give a name that is none.
        const DwgClass* cls = dwg.classOfType(object.fileType);
        return cls && dxfIsRecordName(cls->dxfName) ? cls->dxfName : "ACAD_PROXY_ENTITY";
    }
    const std::string_view name = dwgFixedTypeName(object.type);
    return name.empty() ? "ACAD_PROXY_ENTITY" : std::string(name);
}

bool admitDwgInsert(const DwgInsert& insert, DwgConvertContext& c, const mmBlock* block)
{
    // Uses the same name lookup as addInsert, so the block that is weighed is the block that gets
    // bound. The budget is asked only when that block exists.
    const std::wstring* name = insertedBlockName(insert, c);
    const mmBlock* inserted = name ? c.blocksByName.find(c.drawing.model.blocks, *name) : nullptr;
    return !inserted || c.blockBudget.admit(block, *inserted);
}

bool importDwgEntity(const DwgObject& object, DwgConvertContext& c, mmBlock* block)
{
    // Refused before the template is made, so a type that is not converted leaves no layer or
    // linetype lookups in the context.
    if (!object.isEntity() || !isSupportedDwgEntity(object.type))
        return false;
    mmObject attributes;
    commonAttributes(object, c, attributes);
    const DwgPoint3& extrusion = object.entity.extrusion;

    if (const auto* line = object.as<DwgLine>())
        return add(buildDwgLine(*line, attributes), c, block);
    if (const auto* point = object.as<DwgPointEntity>())
        return add(buildDwgPoint(*point, attributes), c, block);
    if (const auto* circle = object.as<DwgCircle>())
        return add(buildDwgCircle(*circle, extrusion, attributes), c, block);
    if (const auto* arc = object.as<DwgArc>())
        return add(buildDwgArc(*arc, extrusion, attributes), c, block);
    if (const auto* polyline = object.as<DwgLwPolyline>())
        return add(buildDwgLwPolyline(*polyline, extrusion, attributes), c, block);
    if (const auto* polyline = object.as<DwgPolyline2D>())
        return add(buildDwgPolyline2D(c.dwg, *polyline, extrusion, attributes), c, block);
    if (const auto* spline = object.as<DwgSpline>())
        return add(buildDwgSpline(*spline, attributes, c.offsetX, c.offsetY), c, block);
    if (const auto* text = object.as<DwgText>())
        return add(buildDwgText(*text, dwgTextStyleName(c.dwg, text->style), attributes, c.glyphs, c.greyLevel), c,
                   block);
    if (const auto* text = object.as<DwgMText>())
        return add(buildDwgMText(*text, dwgTextStyleName(c.dwg, text->style), c.drawing.textStyles, attributes,
                                 c.glyphs, c.greyLevel),
                   c, block);
    if (const auto* insert = object.as<DwgInsert>())
        return addInsert(*insert, attributes, c, block);
    // One structure serves the seven dimension types, so the whole object goes along to give the
    // type code and the extrusion.
    if (const auto* dimension = object.as<DwgDimension>())
        return addDimension(object, *dimension, attributes, c, block);
    if (const auto* ellipse = object.as<DwgEllipse>())
        return add(buildDwgEllipse(*ellipse, attributes), c, block);
    if (const auto* face = object.as<DwgFace>())
        return add(buildDwgFace(*face, attributes), c, block);
    // SOLID and TRACE share one structure; only the type code tells them apart, hence the flag.
    if (const auto* solid = object.as<DwgSolid>())
        return add(buildDwgSolid(*solid, object.type == DwgTypeTrace, extrusion, attributes), c, block);
    // These kinds own their vertices as separate objects, so the builder gets the file to look
    // them up in and the whole object instead of one cast structure.
    if (object.as<DwgPolyline3D>() || object.as<DwgPolyMesh>() || object.as<DwgPolyface>())
        return add(buildDwgVertexPolyline(c.dwg, object, attributes), c, block);
    if (const auto* viewport = object.as<DwgViewport>())
        return addViewport(*viewport, attributes, c, block);
    if (const auto* image = object.as<DwgImage>())
        return addImage(*image, attributes, c, block);
    if (const auto* hatch = object.as<DwgHatch>()) {
        // Unlike the other builders, this one leaves grips and extent to its caller. A null result
        // skips that step and becomes false in add.
        EntityPtr entity = buildDwgHatch(*hatch, attributes);
        if (entity) {
            entity->updateGrips();
            entity->updateExtent();
        }
        // A hatch takes two ids of model space.
        return add(entity, c, block, 2);
    }
    // Reached when the type code is a supported one but the object holds none of the structures
    // above.
    return false;
}
