#include "dxf_dimension_blocks.h"

#include "block.h"
#include "block_ref.h"
#include "dimension.h"
#include "dimension_block_name.h"
#include "drawing_data.h"
#include "dxf_carry_objects_read.h"
#include "dxf_carry_read.h"
#include "dxf_open.h"
#include "dxf_pairs.h"
#include "dxf_write_names.h"
#include "hatch.h"
#include "layer.h"
#include "lineweight_pixels.h"
#include "mtext.h"
#include "pooled_entity.h"
#include "text_codes.h"

#include <algorithm>
#include <utility>
#include <unordered_set>
#include <vector>

namespace {

// The part draws as its dimension does: the dimension's layer, colour and
// lineweight, in the linetype the part itself is drawn with.
void takeDimensionLook(mmObject& copy, const mmObject& part, const mmDimension& dimension)
{
    copy.layerId = dimension.layerId;
    copy.color = dimension.color;
    copy.colorSetting = dimension.colorSetting;
    copy.lineWeight = dimension.lineWeight;
    copy.lineWeightSetting = dimension.lineWeightSetting;
    copy.lineType = part.lineType;
    copy.lineTypeSetting = part.lineType;
    copy.shown = true;
    copy.selected = false;
    copy.erased = false;
    copy.extensionCreated = false;
}

// A part the style draws by block follows the DIMENSION that inserts it.
void takeByBlock(mmObject& copy, bool color, bool weight)
{
    if (color)
        copy.colorSetting = 0;
    if (weight)
        copy.lineWeightSetting = LineweightByBlock;
}

EntityPtr copyPolyline(const mmPolyline& part, const mmDimension& dimension)
{
    auto copy = makePooledEntity<mmPolyline>();
    copy->assign(part);
    takeDimensionLook(*copy, part, dimension);
    return copy;
}

// A lineweight variable of the style as its file or the dimension's
// overrides gave it; ByBlock when neither did.
double styleLineWeight(const mmDimension& dimension, const DimStyle& style, int code)
{
    double weight = LineweightByBlock;
    for (const DimStyleVariable& v : style.fileVariables)
        if (v.code == code)
            weight = v.number;
    for (const DimStyleVariable& v : dimension.styleOverrides)
        if (v.code == code)
            weight = v.number;
    return weight;
}

// A filled arrowhead (a triangle fan of barb, tip, barb) as a solid hatch.
EntityPtr filledArrow(const mmPolyline& arrow, const mmDimension& dimension)
{
    mmPolyline outline;
    outline.assign(arrow);
    outline.closed = true;
    outline.bulges.clear();
    auto hatch = makePooledEntity<mmHatch>();
    hatch->addPolylineLoop();
    hatch->setLoopPolyline(outline, 0);
    hatch->solid = true;
    hatch->pattern.name = L"SOLID";
    hatch->recenter();
    takeDimensionLook(*hatch, arrow, dimension);
    return hatch;
}

EntityPtr copyPoint(const mmPointObj& part, const mmDimension& dimension)
{
    auto copy = makePooledEntity<mmPointObj>();
    mmPointObj::assign(*copy, part);
    takeDimensionLook(*copy, part, dimension);
    return copy;
}

// Whether the text shows otherwise when read as a single-line text: a stack,
// a line break or an escaped backslash, which a TEXT record would show as
// written. Percent codes read alike in both.
bool showsMultiLineCodes(const mmText& text)
{
    if (!text.mtextCodes)
        return false;
    TextCodeReader multiLine(text.text, TextCodes::MText);
    TextCodeReader singleLine(text.text, TextCodes::Percent);
    ShownItem a;
    ShownItem b;
    for (;;) {
        const bool moreA = multiLine.next(a);
        const bool moreB = singleLine.next(b);
        if (moreA != moreB)
            return true;
        if (!moreA)
            return false;
        if (a.kind != b.kind || a.character != b.character)
            return true;
    }
}

// The dimension text as a multi-line text drawn where the text stands: the
// bottom-left attachment lays the first baseline at the insertion point.
EntityPtr multiLineText(const mmText& part, const mmDimension& dimension, const GlyphTable* glyphs)
{
    auto copy = makePooledEntity<mmMText>();
    assignTextAttributes(*copy, part);
    takeDimensionLook(*copy, part, dimension);
    const mmPoint at = part.vertices.count > 0 ? part.vertices[0] : mmPoint(0.0, 0.0, 0.0);
    copy->setPosition(at.x, at.y);
    copy->text = part.text;
    copy->height = part.height;
    copy->rotation = part.rotation;
    copy->attachment = 7;
    copy->regenerate(glyphs, 1.0f);
    copy->updateGrips();
    copy->updateExtent();
    return copy;
}

bool blockIdTaken(const std::vector<EntitySpace*>& spaces, int32_t id)
{
    for (const EntitySpace* space : spaces)
        if (space->blocks.count(id))
            return true;
    return false;
}

struct DimensionInSpace {
    EntitySpace* space;
    mmDimension* dimension;
};

void collectDimensions(EntitySpace& space, std::vector<DimensionInSpace>& out)
{
    for (const EntityPtr& entity : space.entities)
        if (entity && !entity->erased && entity->typeCode == EntityTypeDimension)
            if (auto* dimension = dynamic_cast<mmDimension*>(entity.get()))
                out.push_back({&space, dimension});
    for (const auto& [id, block] : space.blocks) {
        if (!block)
            continue;
        for (const EntityPtr& entity : block->entities)
            if (entity && entity->typeCode == EntityTypeDimension)
                if (auto* dimension = dynamic_cast<mmDimension*>(entity.get()))
                    out.push_back({&space, dimension});
    }
}

// The block the dimension's file gave it, its entities copied, under the
// dimension's block name.
std::shared_ptr<mmBlock> copyFileBlock(const mmBlock& kept, const mmDimension& dimension, int blockId,
                                       const GlyphTable* glyphs)
{
    auto block = std::make_shared<mmBlock>(dimension.blockName, blockId, kept.basePoint.x, kept.basePoint.y,
                                           kept.basePoint.z, BlockTypeAnonymousDimension);
    for (const EntityPtr& entity : kept.entities) {
        if (!entity)
            continue;
        EntityPtr copy(entity->clone(glyphs, 1.0f));
        copy->id = block->nextEntityId++;
        block->entities.push_back(std::move(copy));
    }
    block->nextEntityId = std::max(block->nextEntityId, kept.nextEntityId);
    return block;
}

// Whether every block the kept block inserts is still one the save writes
// where the dimension stands (its space's blocks or model space's, as an
// INSERT is written): one removed since the read would leave the saved block
// without what it drew there.
bool insertsOnlyBlocksWritten(const mmBlock& kept, const EntitySpace& space, const DrawingData& drawing)
{
    for (const EntityPtr& entity : kept.entities) {
        const auto* reference = entity ? dynamic_cast<const mmBlockRef*>(entity.get()) : nullptr;
        if (reference && !space.blocks.count(reference->blockId) && !drawing.model.blocks.count(reference->blockId))
            return false;
    }
    return true;
}

bool showsAPoint(const mmDimension& d)
{
    return d.defMark1.shown || d.defMark2.shown || d.defMark3.shown || d.defMark4.shown;
}

// The layer "Defpoints" (any letter case), made when the drawing has none.
int defpointsLayer(DrawingData& drawing)
{
    for (const auto& [id, layer] : drawing.layers)
        if (dxfFoldName(layer.name) == L"DEFPOINTS")
            return id;
    const int32_t id = drawing.nextLayerId++;
    drawing.layers.emplace(id, Layer::makeDefault(id, L"Defpoints"));
    return id;
}

} // namespace

bool isDimensionBlockName(const std::wstring& name)
{
    if (name.size() < 3 || name[0] != L'*' || (name[1] != L'D' && name[1] != L'd'))
        return false;
    for (std::size_t i = 2; i < name.size(); ++i)
        if (name[i] < L'0' || name[i] > L'9')
            return false;
    return true;
}

std::shared_ptr<const mmBlock> readDxfDimensionBlockApart(DxfFileContext& c, DrawingData& drawing, DxfHost& host,
                                                          DxfDimensionBlocks& blocks, const std::wstring& name)
{
    for (DxfDimensionBlocks::Noted& noted : blocks.blocks) {
        if (!blockNamesEqualIgnoringCase(noted.name, name))
            continue;
        noted.drawsADimension = true;
        auto block = std::make_shared<mmBlock>(noted.name, 0, noted.x, noted.y, noted.z, BlockTypeAnonymousDimension);
        // Nothing of this block is carried: it is written from its entities,
        // with the dictionaries and extended data of the opened file's. What
        // they lose is not named: the dimension draws itself, and its block
        // is made anew once it changes.
        DxfCarryReader* const carry = c.carry;
        c.carry = nullptr;
        CarriedFileObjects::BlockHandles handles;
        SkippedKinds partsNotRead;
        SkippedKinds flattened;
        std::swap(partsNotRead, c.partsNotRead);
        std::swap(flattened, c.flattened);
        readDxfNotedBlockEntities(c, drawing, host, blocks, noted, *block,
                                  carry && carry->keepsFileObjects ? &handles : nullptr);
        c.carry = carry;
        dxfNoteDimensionBlock(drawing, block, std::move(handles));
        std::swap(partsNotRead, c.partsNotRead);
        std::swap(flattened, c.flattened);
        return block;
    }
    return nullptr;
}

DimensionPartsByBlock dimensionPartsByBlock(const mmDimension& dimension, const DimStyle& given)
{
    const DimStyle style = dimension.styleWithOverrides(given);
    DimensionPartsByBlock byBlock;
    byBlock.dimLineColor = style.dimLineColor == 0;
    byBlock.extLineColor = style.extLineColor == 0;
    byBlock.textColor = style.textColor == 0;
    byBlock.dimLineWeight = styleLineWeight(dimension, style, 371) == LineweightByBlock;
    byBlock.extLineWeight = styleLineWeight(dimension, style, 372) == LineweightByBlock;
    return byBlock;
}

std::shared_ptr<mmBlock> makeDimensionBlock(const mmDimension& dimension, int blockId, const GlyphTable* glyphs,
                                            int defpointsLayer, const DimensionPartsByBlock& byBlock)
{
    auto block = std::make_shared<mmBlock>(dimension.blockName, blockId, 0.0, 0.0, 0.0, BlockTypeAnonymousDimension);
    const auto extensionLine = [&](const mmPolyline& part) {
        return &part == &dimension.extLine1 || &part == &dimension.extLine2;
    };
    // The order in which the dimension draws its parts.
    const auto addPolyline = [&](const mmPolyline& part) {
        if (!part.shown)
            return;
        auto copy = copyPolyline(part, dimension);
        // Ordinate and radial kinds use the extension lines as leaders.
        const bool extension = extensionLine(part) && dimension.kind != DimensionOrdinate &&
                               dimension.kind != DimensionRadius && dimension.kind != DimensionDiameter;
        takeByBlock(*copy, extension ? byBlock.extLineColor : byBlock.dimLineColor,
                    extension ? byBlock.extLineWeight : byBlock.dimLineWeight);
        block->addObject(copy);
    };
    const auto addPoint = [&](const mmPointObj& part) {
        if (!part.shown)
            return;
        auto point = copyPoint(part, dimension);
        if (defpointsLayer >= 0)
            point->layerId = defpointsLayer;
        block->addObject(point);
    };
    addPolyline(dimension.dimLine);
    addPolyline(dimension.leaderLine);
    addPolyline(dimension.extLine1);
    if (dimension.dimArc.shown) {
        auto arc = makePooledEntity<mmArc>();
        arc->assign(dimension.dimArc);
        takeDimensionLook(*arc, dimension.dimArc, dimension);
        takeByBlock(*arc, byBlock.dimLineColor, byBlock.dimLineWeight);
        block->addObject(arc);
    }
    for (const mmPolyline& line : dimension.centreLines)
        addPolyline(line);
    if (dimension.kind != DimensionOrdinate) {
        addPolyline(dimension.extLine2);
        for (const mmPolyline* arrow : {&dimension.arrow1, &dimension.arrow2}) {
            if (!arrow->shown)
                continue;
            if (dimension.arrowType == 0 && arrow->vertices.count >= 3) {
                auto head = filledArrow(*arrow, dimension);
                takeByBlock(*head, byBlock.dimLineColor, byBlock.dimLineWeight);
                block->addObject(head);
            } else {
                addPolyline(*arrow);
            }
        }
        addPoint(dimension.defMark2);
    }
    addPoint(dimension.defMark1);
    addPoint(dimension.defMark3);
    addPoint(dimension.defMark4);
    if (showsMultiLineCodes(dimension.dimText)) {
        auto text = multiLineText(dimension.dimText, dimension, glyphs);
        takeByBlock(*text, byBlock.textColor, false);
        block->addObject(text);
        return block;
    }
    auto text = makePooledEntity<mmText>();
    mmText::assign(*text, dimension.dimText, glyphs, 1.0f);
    takeDimensionLook(*text, dimension.dimText, dimension);
    takeByBlock(*text, byBlock.textColor, false);
    block->addObject(text);
    return block;
}

int buildDimensionBlocks(DrawingData& drawing, const GlyphTable* glyphs)
{
    std::vector<EntitySpace*> spaces{&drawing.model};
    for (int32_t i = 0; i < drawing.layoutCount(); ++i)
        spaces.push_back(drawing.layout(i));

    // The blocks of a former save show the dimensions as they were then.
    for (EntitySpace* space : spaces)
        std::erase_if(space->blocks, [](const auto& entry) {
            return entry.second && entry.second->blockType == BlockTypeAnonymousDimension;
        });

    std::vector<DimensionInSpace> dimensions;
    for (EntitySpace* space : spaces)
        collectDimensions(*space, dimensions);

    // Names compare ignoring case across every block map of the file.
    std::unordered_set<std::wstring> taken;
    for (const EntitySpace* space : spaces)
        for (const auto& [id, block] : space->blocks)
            if (block)
                taken.insert(dxfFoldName(block->name));

    int made = 0;
    for (const auto& [space, dimension] : dimensions) {
        std::wstring name = dimension->blockName;
        if (!isDimensionBlockName(name) || taken.count(dxfFoldName(name))) {
            do
                name = nextDimensionBlockName(drawing);
            while (taken.count(dxfFoldName(name)));
        }
        dimension->blockName = name;
        taken.insert(dxfFoldName(name));

        while (blockIdTaken(spaces, drawing.nextBlockId))
            ++drawing.nextBlockId;
        // Drawn anew once changed, as its style says, its definition points
        // on "Defpoints".
        const mmBlock* kept = unchangedFileBlock(*dimension);
        if (kept && !insertsOnlyBlocksWritten(*kept, *space, drawing))
            kept = nullptr;
        DimensionPartsByBlock byBlock;
        if (const auto style = drawing.dimStyles.find(dimension->styleId); style != drawing.dimStyles.end())
            byBlock = dimensionPartsByBlock(*dimension, style->second);
        const std::shared_ptr<mmBlock> block =
            kept ? copyFileBlock(*kept, *dimension, drawing.nextBlockId, glyphs)
                 : makeDimensionBlock(*dimension, drawing.nextBlockId, glyphs,
                                      showsAPoint(*dimension) ? defpointsLayer(drawing) : -1, byBlock);
        if (addBlock(*space, block)) {
            ++drawing.nextBlockId;
            ++made;
        }
    }
    return made;
}
