/*
 * Keeps the block a file drew a dimension with beside a snapshot of the values that decide the
 * dimension's look. keepFileBlock fills both and places the block as a picture. Each request for
 * the block or its picture compares the dimension with the snapshot again, so an edit need not
 * announce itself, and putting the old values back makes the block count as unchanged again. Layer
 * properties reach the picture without that comparison.
 */
#include "dimension_file_block.h"

#include "block_ref.h"
#include "dimension.h"
#include "pooled_entity.h"

#include <utility>

namespace {

constexpr int LookColorByLayer = 256;

std::array<double, 21> pointsOf(const mmDimension& d)
{
    // Seven points of three coordinates fill the 21 slots exactly; another point needs a larger
    // array here and in DimensionLook.
    std::array<double, 21> points{};
    std::size_t i = 0;
    for (const mmPoint* p : {&d.P0, &d.P1, &d.P2, &d.P3, &d.P4, &d.P5, &d.P6}) {
        points[i++] = p->x;
        points[i++] = p->y;
        points[i++] = p->z;
    }
    return points;
}

std::array<double, 6> sizesOf(const mmDimension& d)
{
    return {d.arrowSize, d.extLineOffset, d.extLineExtension, d.textGap, d.textHeight, d.fileAngle};
}

// A colour by layer follows its layer, whose change leaves the picture right.
std::array<std::int32_t, 12> settingsOf(const mmDimension& d)
{
    // Width and line type count by their settings alone: lineWeight and lineType may change
    // without retiring the picture, which is given them anew before it draws.
    return {d.kind,         d.ordinateType, d.userTextPosition,
            d.textPositionKept, d.textAttachment, d.styleId,
            d.arrowType,    d.layerId,      d.colorSetting,
            d.colorSetting == LookColorByLayer ? 0 : d.color, d.lineWeightSetting, d.lineTypeSetting};
}

} // namespace

DimensionLook DimensionLook::of(const mmDimension& d)
{
    DimensionLook look;
    look.points = pointsOf(d);
    look.sizes = sizesOf(d);
    // matches reads these lists by position: override i has text 2 + i and numbers 2i (code) and
    // 2i + 1 (value), so three overrides make five texts and six numbers.
    look.texts = {d.textOverride, d.dimText.text};
    for (const DimStyleVariable& v : d.styleOverrides) {
        look.texts.push_back(v.text);
        look.numbers.push_back(v.code);
        look.numbers.push_back(v.number);
    }
    look.settings = settingsOf(d);
    return look;
}

bool DimensionLook::matches(const mmDimension& d) const
{
    if (points != pointsOf(d) || sizes != sizesOf(d) || settings != settingsOf(d))
        return false;
    const std::size_t overrides = d.styleOverrides.size();
    // The counts are checked first so that the indexing below stays in range after an override was
    // added or removed.
    if (texts.size() != 2 + overrides || numbers.size() != 2 * overrides)
        return false;
    if (texts[0] != d.textOverride || texts[1] != d.dimText.text)
        return false;
    for (std::size_t i = 0; i < overrides; ++i) {
        const DimStyleVariable& v = d.styleOverrides[i];
        if (texts[2 + i] != v.text || numbers[2 * i] != v.code || numbers[2 * i + 1] != v.number)
            return false;
    }
    return true;
}

void keepFileBlock(mmDimension& dimension, std::shared_ptr<const mmBlock> block, const mmPoint& insertion,
                   const GlyphTable* glyphs, float greyLevel)
{
    if (!block)
        return;
    // A dimension's block is inserted unscaled and unturned.
    auto picture = makePooledEntity<mmBlockRef>();
    picture->setBlock(block.get(), glyphs, greyLevel);
    picture->setInsertionPoint(insertion.x, insertion.y, insertion.z);
    picture->shown = true;
    picture->updateExtent(); // no grips: the dimension's own are its definition points
    // The snapshot is taken here, so the points, sizes, settings and shown text must already be
    // final: a later change to one of them retires the block.
    dimension.fileBlock = std::make_shared<const DimensionFileBlock>(
        DimensionFileBlock{std::move(block), DimensionLook::of(dimension), std::move(picture), insertion});
    // Comes after fileBlock is set, since the extents are to be the block's.
    dimension.updateExtent();
}

const mmBlock* unchangedFileBlock(const mmDimension& dimension)
{
    const auto& kept = dimension.fileBlock;
    if (!kept || !kept->block || !kept->asRead.matches(dimension))
        return nullptr;
    return kept->block.get();
}

mmBlockRef* unchangedFilePicture(const mmDimension& dimension)
{
    return unchangedFileBlock(dimension) ? dimension.fileBlock->picture.get() : nullptr;
}

void applyFileBlockLayers(const mmDimension& dimension, const DrawingData& drawing)
{
    if (!dimension.fileBlock || !dimension.fileBlock->picture)
        return;
    // Its parts by block and on layer "0" resolve against the dimension.
    mmBlockRef& picture = *dimension.fileBlock->picture;
    picture.layerId = dimension.layerId;
    picture.color = dimension.color;
    picture.colorSetting = dimension.colorSetting;
    picture.lineWeight = dimension.lineWeight;
    picture.lineWeightSetting = dimension.lineWeightSetting;
    picture.lineType = dimension.lineType;
    picture.lineTypeSetting = dimension.lineTypeSetting;
    // Comes after the copies above, which the parts by block resolve against.
    picture.applyLayerProperties(drawing);
}
