/*
 * Rebuilds the further paper space layouts of a file from their blocks. readDxfLayoutObject first
 * collects tab order and name of each LAYOUT under its block record handle; readDxfLayoutBlocks
 * then sorts the noted blocks by those tabs, fills the layouts after the first one and finally
 * moves the first to its own tab place. The LAYOUT objects must therefore be read before the
 * blocks are built. Building jumps the shared reader back to each block's entities, and its
 * position is restored at the end.
 */
#include "dxf_layout_blocks.h"

#include "drawing_data.h"
#include "dxf_pairs.h"
#include "dxf_records_to_entities.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

wchar_t asciiLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

int32_t indexOfLayout(const DrawingData& drawing, const LayoutSpace& layout)
{
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        if (drawing.layout(i) == &layout)
            return i;
    }
    return -1;
}

// Above any 32-bit tab number, so blocks without a tab sort last.
constexpr int64_t unordered = std::numeric_limits<int64_t>::max();

// The tab order of the layout of a block record; unordered when no LAYOUT
// names the record.
int64_t tabOf(const DxfLayouts& layouts, std::uint32_t record)
{
    const auto found = layouts.tabs.find(record);
    return record != 0 && found != layouts.tabs.end() ? found->second : unordered;
}

// The blocks in the order their layouts' tabs stand.
std::vector<const DxfLayoutBlock*> inTabOrder(const DxfLayouts& layouts)
{
    // The :: is needed: within its own initializer the plain name would mean this lambda.
    auto tabOf = [&](const DxfLayoutBlock* block) { return ::tabOf(layouts, block->recordHandle); };
    std::vector<const DxfLayoutBlock*> order;
    order.reserve(layouts.blocks.size());
    for (const DxfLayoutBlock& block : layouts.blocks)
        order.push_back(&block);
    // Stable, so blocks with equal tabs or none keep the order in which they were noted.
    std::stable_sort(order.begin(), order.end(),
                     [&](const DxfLayoutBlock* a, const DxfLayoutBlock* b) { return tabOf(a) < tabOf(b); });
    return order;
}

} // namespace

bool isDxfLayoutBlockName(const std::wstring& name)
{
    static constexpr std::wstring_view prefix = L"*paper_space";
    // A suffix is required: "*Paper_Space0" passes, plain "*Paper_Space" does not.
    if (name.size() <= prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(name[i]) != prefix[i])
            return false;
    }
    return true;
}

void readDxfLayoutObject(DxfFileContext& c, DxfLayouts& layouts)
{
    // The plot settings before the marker carry a 330 of their own (the
    // owner); the layout's block record and tab order come after it.
    bool layoutGroups = false;
    std::uint32_t record = 0;
    std::int32_t tab = 0;
    std::wstring name;
    // Stops with the code 0 pair of the next object already read into the context.
    while (dxfReadPair(c) && c.pairCode != 0) {
        if (c.pairCode == 100)
            layoutGroups = c.pairValue == "AcDbLayout";
        else if (layoutGroups && c.pairCode == 71)
            tab = dxfValueInt(c);
        else if (layoutGroups && c.pairCode == 1)
            dxfValueText(c, name);
        else if (layoutGroups && c.pairCode == 330)
            record = dxfValueHex(c);
    }
    // Without a block record nothing could be matched to the entry. emplace keeps the first LAYOUT
    // that names a record.
    if (record != 0) {
        layouts.tabs.emplace(record, tab);
        layouts.names.emplace(record, name);
    }
}

void readDxfLayoutBlocks(DxfFileContext& c, DrawingData& drawing, DxfHost& host, const LayoutSpace& first,
                         const DxfLayouts& layouts)
{
    if (layouts.blocks.empty())
        return;
    const DxfReadMark resume = DxfReadMark::of(c);

    // When first is not in the drawing this is -1: filling then begins at layout 0 and the move at
    // the end is skipped.
    const int32_t firstIndex = indexOfLayout(drawing, first);
    int32_t index = firstIndex;
    // The active layout stands among the others where its tab does; without
    // a tab of its own it stays in front.
    const int64_t activeTab = tabOf(layouts, layouts.activeRecord);
    int32_t before = 0;
    const std::vector<const DxfLayoutBlock*> ordered = inTabOrder(layouts);
    for (const DxfLayoutBlock* block : ordered) {
        // Counts the blocks whose tabs precede the active one. With block tabs 1 and 3 and active
        // tab 2, before is 1, and the first layout goes one place to the right.
        if (activeTab != unordered && tabOf(layouts, block->recordHandle) < activeTab)
            ++before;
    }
    for (const DxfLayoutBlock* block : ordered) {
        ++index;
        // Layouts already there are reused; new ones are added only until the index exists.
        while (drawing.layoutCount() <= index)
            drawing.addLayout();
        if (const auto named = layouts.names.find(block->recordHandle);
            block->recordHandle != 0 && named != layouts.names.end())
            drawing.layout(index)->name = named->second;
        // An empty block still takes its index and name, so the layouts after it keep their
        // places.
        if (!block->hasEntities)
            continue;
        // Puts the reader in the state it would have inside the BLOCKS section at this block's
        // first entity.
        c.position = block->firstEntity;
        c.markPosition = block->firstEntity;
        c.sectionKind = DxfSectionBlocks;
        c.inBlock = true;
        DxfEntityTarget target;
        target.layout = drawing.layout(index);
        target.layoutBlock = true;
        buildEntityFromDxf(c, drawing, host, target);
    }
    // Must come after the loop, which counts on the first layout staying at firstIndex with the
    // others behind it.
    if (firstIndex >= 0)
        drawing.moveLayout(firstIndex, firstIndex + before);

    resume.restore(c);
}
