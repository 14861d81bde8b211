#include "dimension_file_block.h"

#include "dimension.h"

#include <utility>

DimensionLook DimensionLook::of(const mmDimension& d)
{
    DimensionLook look;
    std::size_t i = 0;
    for (const mmPoint* p : {&d.P0, &d.P1, &d.P2, &d.P3, &d.P4, &d.P5, &d.P6}) {
        look.points[i++] = p->x;
        look.points[i++] = p->y;
        look.points[i++] = p->z;
    }
    look.sizes = {d.arrowSize, d.extLineOffset, d.extLineExtension, d.textGap, d.textHeight, d.fileAngle};
    look.texts = {d.textOverride, d.dimText.text};
    for (const DimStyleVariable& v : d.styleOverrides) {
        look.texts.push_back(v.text);
        look.numbers.push_back(v.code);
        look.numbers.push_back(v.number);
    }
    look.settings = {d.kind,        d.ordinateType, d.userTextPosition, d.textPositionKept,
                     d.textAttachment, d.styleId,  d.arrowType,        d.layerId,
                     d.colorSetting, d.color,      d.lineWeightSetting, d.lineTypeSetting};
    return look;
}

void keepFileBlock(mmDimension& dimension, std::shared_ptr<const mmBlock> block)
{
    if (block)
        dimension.fileBlock =
            std::make_shared<const DimensionFileBlock>(DimensionFileBlock{std::move(block), DimensionLook::of(dimension)});
}

const mmBlock* unchangedFileBlock(const mmDimension& dimension)
{
    const auto& kept = dimension.fileBlock;
    if (!kept || !kept->block || !(DimensionLook::of(dimension) == kept->asRead))
        return nullptr;
    return kept->block.get();
}
