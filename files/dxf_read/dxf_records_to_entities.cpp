#include "dxf_records_to_entities.h"

#include "block.h"
#include "block_name_index.h"
#include "block_ref.h"
#include "color_palette.h"
#include "dimension.h"
#include "dimension_block_name.h"
#include "drawing_data.h"
#include "dxf_carry_objects_read.h"
#include "dxf_carry_read.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_entity_builders.h"
#include "dxf_object_coordinates.h"
#include "dxf_pairs.h"
#include "dxf_parts_not_read.h"
#include "dxf_tables.h"
#include "hatch.h"
#include "layer.h"
#include "lineweight_pixels.h"
#include "linetype_table.h"
#include "name_case.h"
#include "pooled_entity.h"
#include "viewport.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Turns the records of one section or block into entities for one target.
// It keeps the last layer and linetype it resolved: neither list changes
// while entities are read.
class DxfEntityBuilder {
public:
    DxfEntityBuilder(DrawingData& drawing, DxfHost& host, const DxfEntityTarget& target, DxfCarryReader* carry,
                     BlockNameIndex& blockNames);

    // Builds the record's entity and adds it; false when the record builds
    // nothing (the sheet's own viewport or one without a layout, an
    // INSERT of a missing block, a dimension that cannot be built, a hatch
    // whose edges do not chain).
    bool build(const DxfEntityRecord& record, const DxfGeometry& geometry);
    // Points each viewport read at the layout entity its clip boundary
    // handle names; a handle naming nothing read leaves the frame to clip.
    void linkClipBoundaries();

private:
    DrawingData& drawing_;
    DxfHost& host_;
    DxfEntityTarget target_;
    DxfCarryReader* carry_;
    BlockNameIndex& blockNames_;
    std::wstring lastLayerName_;
    int lastLayerId_ = 0;
    bool haveLayer_ = false;
    std::wstring lastLineTypeName_;
    int lastLineType_ = -1;
    bool haveLineType_ = false;
    bool sheetViewportSeen_ = false;
    // Layout entities by their file handle, and viewports waiting for the
    // entity their boundary handle names (viewport id, handle).
    std::unordered_map<std::uint32_t, std::int32_t> layoutHandles_;
    std::vector<std::pair<std::int32_t, std::uint32_t>> boundaryLinks_;

    // The attribute template of a record: id, layer, shown flag, colour, line
    // weight and linetype resolved as every entity of the record takes them.
    void resolveAttributes(const DxfEntityRecord& record, mmObject& attributes);
    bool toLayout(const DxfEntityRecord& record) const;
    int resolveLayer(const std::wstring& name);
    int resolveLineType(const std::wstring& name);
    // Adds a finished entity to the target; the space's id counter moves on.
    bool add(const EntityPtr& entity, const DxfEntityRecord& record);
    bool addInsert(const DxfInsertData& data, const mmObject& attributes, const DxfEntityRecord& record);
    bool addViewport(const DxfViewportData& data, const mmObject& attributes, const DxfEntityRecord& record);
    CarriedRecord sheetViewportRecord(const DxfViewportData& data, const DxfEntityRecord& record);
    bool addDimension(const DxfDimensionData& data, const mmObject& attributes, const DxfEntityRecord& record);
};

DxfEntityBuilder::DxfEntityBuilder(DrawingData& drawing, DxfHost& host, const DxfEntityTarget& target,
                                   DxfCarryReader* carry, BlockNameIndex& blockNames)
    : drawing_(drawing), host_(host), target_(target), carry_(carry), blockNames_(blockNames)
{
}

bool DxfEntityBuilder::toLayout(const DxfEntityRecord& record) const
{
    return !target_.block && target_.layout && (target_.layoutBlock || record.paperSpace);
}

int DxfEntityBuilder::resolveLayer(const std::wstring& name)
{
    if (haveLayer_ && name == lastLayerName_)
        return lastLayerId_;
    int id = drawing_.currentLayer;
    bool found = false;
    for (const auto& [key, layer] : drawing_.layers) {
        if (namesEqual(layer.name, name)) {
            if (layer.id != -1)
                id = layer.id;
            found = true;
            break;
        }
    }
    // A layer the LAYER table lacks is made, so the entity keeps its layer.
    if (!found && !name.empty()) {
        id = drawing_.nextLayerId++;
        drawing_.layers.emplace(id, Layer::makeDefault(id, name));
    }
    if (!found && name.empty())
        return resolveLayer(L"0"); // no layer named: layer "0"
    lastLayerName_ = name;
    lastLayerId_ = id;
    haveLayer_ = true;
    return id;
}

int DxfEntityBuilder::resolveLineType(const std::wstring& name)
{
    if (haveLineType_ && name == lastLineTypeName_)
        return lastLineType_;
    // The last equal entry wins; -1 when none is equal.
    int index = -1;
    const std::vector<LineType>& table = masterLineTypes();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (namesEqual(table[i].name, name))
            index = static_cast<int>(i);
    lastLineTypeName_ = name;
    lastLineType_ = index;
    haveLineType_ = true;
    return index;
}

void DxfEntityBuilder::resolveAttributes(const DxfEntityRecord& record, mmObject& attributes)
{
    attributes.selected = false;
    attributes.erased = false;
    attributes.id = toLayout(record) ? target_.layout->nextId : drawing_.model.nextId;

    attributes.setLineTypeScale(record.lineTypeScale);
    attributes.lineTypeSetting = LineTypeByLayer;
    if (const int index = resolveLineType(record.lineTypeName); index >= 0) {
        attributes.lineType = index;
        attributes.lineTypeSetting = index;
    }

    // Layer "0" exists in every drawing, also when the file has no LAYER
    // table: without it every entity would be hidden.
    if (drawing_.layers.empty()) {
        const int32_t id = drawing_.nextLayerId++;
        drawing_.layers.emplace(id, Layer::makeDefault(id, L"0"));
        drawing_.currentLayer = id;
        haveLayer_ = false;
    }
    attributes.layerId = resolveLayer(record.layerName);
    const auto found = drawing_.layers.find(attributes.layerId);
    if (found == drawing_.layers.end())
        return;
    const Layer& layer = found->second;

    const int color = record.color;
    if (record.trueColor >= 0) {
        // Red comes first in the file and lowest in the packed colour.
        const auto t = static_cast<std::uint32_t>(record.trueColor);
        const std::uint32_t rgb = ((t >> 16) & 0xFF) | (t & 0xFF00) | ((t & 0xFF) << 16);
        // The index the file gives beside the true colour is what a program
        // without true colours shows: kept, the nearest one only without it.
        attributes.colorSetting = color >= 1 && color <= 255 ? color : nearestColorIndex(rgb);
        attributes.color = static_cast<int>(colorIndexToRgb(attributes.colorSetting) == rgb ? rgb | TrueColorMark : rgb);
    } else if (color == 256)
        attributes.color = layer.color;
    else if (color >= 1 && color <= 255)
        attributes.color = static_cast<int>(colorIndexToRgb(color));
    else
        attributes.color = color; // 0 is black, anything else a packed colour
    if (record.trueColor < 0)
        attributes.colorSetting = color;
    attributes.shown = layerDrawn(layer);
    if (record.lineWeight == -1) {
        attributes.lineWeight = layer.lineWidth;
        attributes.lineWeightSetting = -1;
    } else {
        attributes.lineWeight = static_cast<std::int16_t>(lineWidthOfLineweight(record.lineWeight));
        attributes.lineWeightSetting = record.lineWeight;
    }
    if (attributes.lineTypeSetting == LineTypeByLayer)
        attributes.lineType = layer.lineType;
}

bool DxfEntityBuilder::add(const EntityPtr& entity, const DxfEntityRecord& record)
{
    if (!entity)
        return false;
    CarriedFileObjects::Place place{&drawing_.model, CarriedRecords::kSpaceItself};
    if (target_.block) {
        if (!target_.block->addObject(entity))
            return false;
        place.second = target_.block->blockId;
    } else {
        EntitySpace& space = toLayout(record) ? static_cast<EntitySpace&>(*target_.layout) : drawing_.model;
        if (!AddEntity(space, entity))
            return false;
        ++space.nextId;
        if (record.handle != 0 && &space == target_.layout)
            layoutHandles_.emplace(record.handle, entity->id);
        place.first = &space;
    }
    // Groups, draw order and extended data follow the entity on saving.
    if (carry_ && carry_->keepsFileObjects)
        dxfNoteEntityFileData(drawing_, place, entity->id, record);
    else if (target_.fileHandles)
        dxfNoteApartEntity(drawing_, *target_.fileHandles, entity->id, record);
    // Records carried after this one follow it again on saving.
    if (carry_)
        carry_->added(entity->id, toLayout(record),
                      entity->typeCode == EntityTypeBlockRef ? static_cast<mmBlockRef*>(entity.get()) : nullptr);
    return true;
}

bool DxfEntityBuilder::build(const DxfEntityRecord& record, const DxfGeometry& geometry)
{
    mmObject attributes;
    resolveAttributes(record, attributes);
    const DxfBuildSettings settings{&host_.glyphs(), host_.greyLevel(), host_.offsetX(), host_.offsetY(),
                                    &drawing_.textStyles};

    switch (record.kind) {
    case DxfKindText:
        return add(buildDxfText(geometry.text, attributes, settings), record);
    case DxfKindMText:
        return add(buildDxfMText(geometry.text, attributes, settings), record);
    case DxfKindInsert:
        return addInsert(geometry.insert, attributes, record);
    case DxfKindViewport:
        return addViewport(geometry.viewport, attributes, record);
    case DxfKindImage:
        return add(buildDxfImage(geometry.image, attributes), record);
    case DxfKindDimension:
        return addDimension(geometry.dimension, attributes, record);
    case DxfKindHatch: {
        EntityHandle<mmHatch> hatch = buildHatchFromDxf(geometry.hatch, attributes);
        if (!hatch)
            return false;
        hatch->updateGrips();
        hatch->updateExtent();
        return add(hatch, record);
    }
    default:
        return add(buildDxfGeometryEntity(record, geometry, attributes, settings), record);
    }
}

bool DxfEntityBuilder::addInsert(const DxfInsertData& data, const mmObject& attributes,
                                 const DxfEntityRecord& record)
{
    auto ref = makePooledEntity<mmBlockRef>();
    ref->copyFrom(attributes);
    ref->scaleX = 1.0;
    ref->scaleY = 1.0;
    ref->rotation = 0.0;
    ref->addPoint(mmPoint(data.x, data.y, 0.0));
    const GlyphTable* glyphs = &host_.glyphs();
    const float grey = host_.greyLevel();
    if (target_.prepareBlock && !target_.prepareBlock(data.blockName))
        return false;
    if (!ref->setBlock(blockNames_.find(drawing_.model.blocks, data.blockName), glyphs, grey))
        return false;

    ViewContext view;
    view.glyphs = glyphs;
    view.greyLevel = grey;
    const mmPoint insertion(data.x, data.y, 0.0);
    ref->scale(insertion, data.scaleX, data.scaleY, view);
    ref->rotate(insertion, data.rotation, view);
    ref->vertices[0].z = data.z;
    ref->scaleZ = data.scaleZ;
    ref->columns = data.columns;
    ref->rows = data.rows;
    ref->columnSpacing = data.columnSpacing;
    ref->rowSpacing = data.rowSpacing;
    ref->updateGrips();
    ref->applyLayerProperties(drawing_);
    ref->updateExtent();
    return add(ref, record);
}

bool DxfEntityBuilder::addViewport(const DxfViewportData& data, const mmObject& attributes,
                                   const DxfEntityRecord& record)
{
    if (!target_.block && !toLayout(record))
        return false; // viewports live on a sheet, never in model space
    // The sheet's own viewport is id 1 in the active layout and the first,
    // id 0, in another layout's block; any other id is a viewport. A
    // layout's sheet viewport is kept in its place as the file gave it, for
    // the save.
    const bool sheet = data.id == 1 || (target_.layoutBlock && !sheetViewportSeen_ && data.id == 0);
    if (sheet || (target_.block && data.id < 2)) {
        if (sheet && !target_.block && carry_)
            carry_->keep(sheetViewportRecord(data, record), true);
        sheetViewportSeen_ = true;
        return false;
    }
    EntityHandle<mmViewport> viewport = buildDxfViewport(data, attributes);
    for (const std::wstring& name : data.frozenLayers)
        viewport->frozenLayerIds.push_back(resolveLayer(name));
    if (target_.block)
        return target_.block->addObject(viewport);

    LayoutSpace& layout = *target_.layout;
    viewport->viewportIndex = layout.appendViewport(viewport->id);
    if (!add(viewport, record)) {
        layout.removeViewport(viewport->viewportIndex);
        return false;
    }
    if (carry_ && carry_->keepsFileObjects)
        dxfNoteViewportSun(drawing_, record.handle, data.pairs);
    showViewWindow(layout, *viewport);
    host_.viewportAdded(layout, *viewport);
    if (data.clipBoundaryHandle != 0)
        boundaryLinks_.emplace_back(viewport->id, data.clipBoundaryHandle);
    return true;
}

void DxfEntityBuilder::linkClipBoundaries()
{
    if (!target_.layout)
        return;
    for (const auto& [viewportId, handle] : boundaryLinks_) {
        const auto boundary = layoutHandles_.find(handle);
        mmObject* entity = FindEntity(*target_.layout, viewportId);
        if (boundary != layoutHandles_.end() && entity && entity->typeCode == EntityTypeViewport)
            static_cast<mmViewport*>(entity)->clipBoundaryId = boundary->second;
    }
}

CarriedRecord DxfEntityBuilder::sheetViewportRecord(const DxfViewportData& data, const DxfEntityRecord& record)
{
    CarriedRecord kept;
    kept.pairs.reserve(data.pairs.size() + 1);
    kept.pairs.push_back({0, L"VIEWPORT"});
    kept.pairs.insert(kept.pairs.end(), data.pairs.begin(), data.pairs.end());
    kept.layerId = resolveLayer(record.layerName);
    kept.lineType = record.lineTypeName.empty() ? -1 : resolveLineType(record.lineTypeName);
    return kept;
}

bool DxfEntityBuilder::addDimension(const DxfDimensionData& data, const mmObject& attributes,
                                    const DxfEntityRecord& record)
{
    const DimStyle* style = nullptr;
    const int32_t styleId = dxfDimStyleNamed(drawing_, data.styleName);
    if (const auto found = drawing_.dimStyles.find(styleId); found != drawing_.dimStyles.end())
        style = &found->second;

    const DxfBuildSettings settings{&host_.glyphs(), host_.greyLevel(), host_.offsetX(), host_.offsetY()};
    EntityHandle<mmDimension> dim = buildDxfDimension(data, attributes, style, styleId, settings);
    if (!dim)
        return false;
    // The file's name, or one unique in the drawing whichever space the
    // dimension lands in; saving gives each its own block (and a new name to
    // one whose name is taken).
    dim->blockName = isDimensionBlockName(data.blockName) ? data.blockName : nextDimensionBlockName(drawing_);
    std::shared_ptr<const mmBlock> fileBlock = target_.dimensionBlock ? target_.dimensionBlock(data.blockName) : nullptr;
    if (!add(dim, record))
        return false;
    keepFileBlock(*dim, std::move(fileBlock), mmPoint(data.blockX, data.blockY, data.blockZ), &host_.glyphs(),
                  host_.greyLevel());
    applyFileBlockLayers(*dim, drawing_);
    return true;
}

} // namespace

void buildEntityFromDxf(DxfFileContext& context, DrawingData& drawing, DxfHost& host, const DxfEntityTarget& target)
{
    DxfCarryReader* carry = context.carry;
    DxfCarryReader::Target outer;
    if (carry)
        outer = carry->enter(target.block, target.layout, target.layoutBlock);
    // Model space's list would otherwise grow through every doubling, each
    // larger copy written anew: room for as many records as the rest of the
    // file holds at some 128 bytes a record (a LINE with its handle and full
    // numbers takes more) is taken at once. Room never filled is never
    // touched, so it costs no memory.
    if (!target.block && !target.layoutBlock && context.position < context.fileSize) {
        constexpr std::size_t kLeastRecordBytes = 128;
        EntityList& entities = drawing.model.entities;
        entities.reserve(entities.size() + (context.fileSize - context.position) / kLeastRecordBytes);
    }
    DxfEntityBuilder builder(drawing, host, target, carry, context.blockNames);
    DxfEntityRecord record;
    DxfGeometry geometry;
    while (readDxfEntityRecord(context, record, geometry)) {
        if (carry)
            carry->recordStarts();
        if (placeDxfRecordInWorld(record, geometry) == DxfPlacement::Flattened)
            context.flattened.add(std::string(dxfRecordKindName(record.kind)) + " in a tilted plane (drawn flat)");
        // An INSERT the block budget cut is named by it already.
        const std::size_t cutBefore = context.blockBudget.cutCount();
        if (builder.build(record, geometry)) {
            noteDxfPartsNotRead(record, geometry, context.partsNotRead);
            notePointStyleNotDrawn(record.kind == DxfKindPoint, drawing.fileVariables.pdMode, context.partsNotRead);
        }
        else if (carry && context.blockBudget.cutCount() == cutBefore)
            carry->notBuilt(record.kind);
    }
    builder.linkClipBoundaries();
    if (carry)
        carry->leave(outer);
}
