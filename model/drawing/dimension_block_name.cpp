/*
 * Picks a free dimension block name by trying counter values in turn against the blocks of model
 * space and of each layout.
 */
#include "dimension_block_name.h"

#include "block.h"
#include "drawing_data.h"

namespace {

bool nameTaken(DrawingData& drawing, const std::wstring& name)
{
    if (findBlockByName(drawing.model.blocks, name))
        return true;
    for (int32_t i = 0; i < drawing.layoutCount(); ++i)
        if (findBlockByName(drawing.layout(i)->blocks, name))
            return true;
    return false;
}

} // namespace

std::wstring nextDimensionBlockName(DrawingData& drawing)
{
    std::wstring name;
    // With the counter at 7 and *D7 taken, this returns *D8 and leaves the counter at 9.
    do
        name = L"*D" + std::to_wstring(drawing.nextDimensionBlockNumber++);
    while (nameTaken(drawing, name));
    return name;
}
